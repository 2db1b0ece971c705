/*
 * Copies a category with some fields replaced, and toggles one product id in the stored catalogue,
 * writing the result back to the local categories box.
 */
#include "features/custom_category/data/models/custom_category_model.h"

#include "storage/nusk/box_names.h"
#include "store/nusk.h"

#include <algorithm>
#include <stdexcept>

namespace zorv {

CustomCategoryModel CustomCategoryModel::copyWith(Changes changes) const
{
    // The image always comes from this record, since Changes has no image.
    return CustomCategoryModel(changes.id.value_or(id),
        changes.name ? std::move(*changes.name) : name,
        changes.productIds ? std::move(*changes.productIds) : productIds, image);
}

CustomCategoryModel CustomCategoryModel::updateProductIds(std::int64_t productId) const
{
    store::Box<CustomCategoryModel> box
        = store::Nusk().box<CustomCategoryModel>(std::string(nusk::BoxNames::localCategories));
    const std::optional<CustomCategoryModel> stored = box.get(id);
    if (!stored)
        throw std::out_of_range(
            "No custom category is stored under the id " + std::to_string(id) + ".");
    // The toggle starts from this record's ids, not the stored one's, and removes only the first
    // match: ids {4, 7, 4} toggled with 4 give {7, 4}.
    std::vector<std::int64_t> ids = productIds;
    if (auto it = std::find(ids.begin(), ids.end(), productId); it != ids.end())
        ids.erase(it);
    else
        ids.push_back(productId);
    // Under its key as its id, whatever id an earlier program stored.
    CustomCategoryModel changed = stored->copyWith({.id = id, .productIds = std::move(ids)});
    box.put(id, changed);
    return changed;
}

} // namespace zorv

#include "features/custom_category/data/models/custom_category_model.h"

#include "storage/nusk/box_names.h"
#include "store/nusk.h"

#include <algorithm>
#include <stdexcept>

namespace zorv {

CustomCategoryModel CustomCategoryModel::copyWith(std::optional<std::int64_t> newId,
    std::optional<std::string> newName,
    std::optional<std::vector<std::int64_t>> newProductIds) const
{
    return CustomCategoryModel(newId.value_or(id), newName ? std::move(*newName) : name,
        newProductIds ? std::move(*newProductIds) : productIds, image);
}

CustomCategoryModel CustomCategoryModel::updateProductIds(std::int64_t productId) const
{
    store::Box<CustomCategoryModel> box
        = store::Nusk().box<CustomCategoryModel>(std::string(nusk::BoxNames::localCategories));
    const std::optional<CustomCategoryModel> stored = box.get(id);
    if (!stored)
        throw std::out_of_range(
            "No custom category is stored under the id " + std::to_string(id) + ".");
    std::vector<std::int64_t> ids = productIds;
    if (auto it = std::find(ids.begin(), ids.end(), productId); it != ids.end())
        ids.erase(it);
    else
        ids.push_back(productId);
    CustomCategoryModel changed = stored->copyWith(std::nullopt, std::nullopt, std::move(ids));
    box.put(id, changed);
    return changed;
}

} // namespace zorv

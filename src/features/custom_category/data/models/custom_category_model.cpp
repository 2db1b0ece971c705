#include "features/custom_category/data/models/custom_category_model.h"

namespace zorv {

CustomCategoryModel CustomCategoryModel::copyWith(std::optional<std::int64_t> newId,
    std::optional<std::string> newName,
    std::optional<std::vector<std::int64_t>> newProductIds) const
{
    return CustomCategoryModel(newId.value_or(id), newName ? std::move(*newName) : name,
        newProductIds ? std::move(*newProductIds) : productIds, image);
}

} // namespace zorv

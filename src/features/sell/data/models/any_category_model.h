#pragma once

#include "features/custom_category/data/models/custom_category_model.h"
#include "features/sell/data/models/category_model.h"

#include <variant>

namespace zorv {

// A field of the base category kind: a category, a subcategory or a custom
// category, each stored by the adapter of its own kind. Two values are equal
// only when they hold the same kind with equal fields.
using AnyCategoryModel = std::variant<CategoryModel, SubCategoryModel, CustomCategoryModel>;

// The shared fields of whichever kind `category` holds.
inline const BaseCategoryModel& baseOf(const AnyCategoryModel& category)
{
    return std::visit([](const auto& c) -> const BaseCategoryModel& { return c; }, category);
}

} // namespace zorv

#pragma once

#include "features/common/data/models/json_read.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorv {

// The fields that categories, subcategories and custom categories share.
// Never made by itself: hold one of the three kinds through AnyCategoryModel.
struct BaseCategoryModel {
    // The record's key in its box (a subcategory's id is not a key).
    std::int64_t id = -1;
    std::string name;
    // The tile's picture address; null for none, which every record the till
    // makes has. Any stored value is kept as it was read.
    Json image;
    // Shown in parentheses after the name on the grid tile.
    std::int64_t count = 0;

protected:
    BaseCategoryModel() = default;
    BaseCategoryModel(std::int64_t id, std::string name, Json image, std::int64_t count)
        : id(id)
        , name(std::move(name))
        , image(std::move(image))
        , count(count)
    { }
};

// Compares by value over image, id and name; `count` is not compared.
struct SubCategoryModel : BaseCategoryModel {
    SubCategoryModel() = default;
    SubCategoryModel(
        std::int64_t id, std::string name, Json image = nullptr, std::int64_t count = 0)
        : BaseCategoryModel(id, std::move(name), std::move(image), count)
    { }

    bool operator==(const SubCategoryModel& other) const
    {
        return image == other.image && id == other.id && name == other.name;
    }
};

// A category of the catalogue; the record of the box "categories".
struct CategoryModel : BaseCategoryModel {
    // Empty sends the cashier straight to the products.
    std::vector<SubCategoryModel> subCategories;

    CategoryModel() = default;
    CategoryModel(std::int64_t id, std::string name, Json image, std::int64_t count,
        std::vector<SubCategoryModel> subCategories)
        : BaseCategoryModel(id, std::move(name), std::move(image), count)
        , subCategories(std::move(subCategories))
    { }

    bool operator==(const CategoryModel& other) const
    {
        return id == other.id && name == other.name && image == other.image
            && subCategories == other.subCategories && count == other.count;
    }

    // Id -1, no name, picture, count or subcategories; the sell screen's
    // current category while it shows all categories.
    static const CategoryModel& empty();

    std::string toString() const { return "Category"; }
    // A sample category; the receiver's fields play no part.
    CategoryModel getMock(std::optional<std::int64_t> index = std::nullopt) const;
};

} // namespace zorv

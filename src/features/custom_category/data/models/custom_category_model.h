#pragma once

#include "features/sell/data/models/category_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorv {

// A catalogue the cashier makes on the till: a name and product ids; the
// record of the box "local_categories", under its id. Its count is always 0.
// Compares by value over image, id, name and productIds.
struct CustomCategoryModel : BaseCategoryModel {
    // In the order they were added.
    std::vector<std::int64_t> productIds;

    CustomCategoryModel() = default;
    CustomCategoryModel(std::int64_t id, std::string name, std::vector<std::int64_t> productIds,
        Json image = nullptr)
        : BaseCategoryModel(id, std::move(name), std::move(image), 0)
        , productIds(std::move(productIds))
    { }

    bool operator==(const CustomCategoryModel& other) const
    {
        return image == other.image && id == other.id && name == other.name
            && productIds == other.productIds;
    }

    // The fields a copy replaces; a field left empty keeps its value. The image is kept.
    struct Changes {
        std::optional<std::int64_t> id = std::nullopt;
        std::optional<std::string> name = std::nullopt;
        std::optional<std::vector<std::int64_t>> productIds = std::nullopt;
    };
    CustomCategoryModel copyWith(Changes changes) const;

    // Toggles `productId` in the catalogue stored under this record's id: the
    // first occurrence in this record's ids is removed, or the id appended.
    // Puts the stored record's copy with the new ids and returns it once the
    // write is done. Throws std::out_of_range, writing nothing, when no
    // catalogue is stored under the id, and passes a failed write on (the
    // box having gone back to what it held).
    CustomCategoryModel updateProductIds(std::int64_t productId) const;
};

} // namespace zorv

#pragma once

#include "features/custom_category/data/models/custom_category_model.h"
#include "store/registry/type_adapter.h"

namespace zorv {

// 5 fields in the order 9 productIds (a list of integers), 1 id, 3 name,
// 5 image, 7 the count 0. Reading ignores field 7: the count is always 0.
class CustomCategoryModelAdapter final : public store::TypeAdapterOf<CustomCategoryModel> {
public:
    int typeId() const override;
    CustomCategoryModel readValue(store::BinaryReader& reader) const override;
    void writeValue(store::BinaryWriter& writer, const CustomCategoryModel& value) const override;
};

} // namespace zorv

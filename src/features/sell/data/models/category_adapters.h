#pragma once

#include "features/sell/data/models/brand_model.h"
#include "features/sell/data/models/category_model.h"
#include "store/registry/type_adapter.h"

// The stored forms of categories, subcategories and brands. Field 5, the
// image, takes whatever is stored under it (null for none); the others are
// required.
namespace zorv {

// 5 fields in the order 9 subCategories, 1 id, 3 name, 5 image, 7 count.
class CategoryModelAdapter final : public store::TypeAdapterOf<CategoryModel> {
public:
    int typeId() const override;
    CategoryModel readValue(store::BinaryReader& reader) const override;
    void writeValue(store::BinaryWriter& writer, const CategoryModel& value) const override;
};

// 4 fields: 1 id, 3 name, 5 image, 7 count.
class SubCategoryModelAdapter final : public store::TypeAdapterOf<SubCategoryModel> {
public:
    int typeId() const override;
    SubCategoryModel readValue(store::BinaryReader& reader) const override;
    void writeValue(store::BinaryWriter& writer, const SubCategoryModel& value) const override;
};

// 3 fields: 0 id, 1 name, 2 textA.
class BrandModelAdapter final : public store::TypeAdapterOf<BrandModel> {
public:
    int typeId() const override;
    BrandModel readValue(store::BinaryReader& reader) const override;
    void writeValue(store::BinaryWriter& writer, const BrandModel& value) const override;
};

} // namespace zorv

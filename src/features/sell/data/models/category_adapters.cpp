/*
 * Stores categories, subcategories and brands as numbered-field records. Writing announces the
 * field count and emits each field under its number. Reading loads the whole record and then asks
 * for each field by its number. Categories and subcategories use the odd numbers 1 to 9, with the
 * image optional; brands use 0 to 2.
 */
#include "features/sell/data/models/category_adapters.h"

#include "storage/nusk/stored_record.h"
#include "storage/nusk/type_ids.h"

namespace zorv {

using nusk::RecordFields;
using nusk::RecordWriter;

namespace {

// A record without field 5 reads as a null image, the same value the till gives its own records.
Json imageOf(const RecordFields& f)
{
    return f.optional<Json>(5).value_or(nullptr);
}

} // namespace

int CategoryModelAdapter::typeId() const
{
    return nusk::TypeIds::CategoryModel;
}

CategoryModel CategoryModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto f = RecordFields::read(reader);
    return CategoryModel(f.required<std::int64_t>(1), f.required<std::string>(3), imageOf(f),
        f.required<std::int64_t>(7), f.required<std::vector<SubCategoryModel>>(9));
}

void CategoryModelAdapter::writeValue(store::BinaryWriter& writer, const CategoryModel& value) const
{
    // Subcategories are written first, before field 1; reading fetches each field by its number,
    // so this order does not change what comes back.
    RecordWriter(writer, 5)
        .field(9, value.subCategories)
        .field(1, value.id)
        .field(3, value.name)
        .field(5, value.image)
        .field(7, value.count);
}

int SubCategoryModelAdapter::typeId() const
{
    return nusk::TypeIds::SubCategoryModel;
}

SubCategoryModel SubCategoryModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto f = RecordFields::read(reader);
    return SubCategoryModel(f.required<std::int64_t>(1), f.required<std::string>(3), imageOf(f),
        f.required<std::int64_t>(7));
}

void SubCategoryModelAdapter::writeValue(
    store::BinaryWriter& writer, const SubCategoryModel& value) const
{
    // The announced count, 4, is kept equal to the number of field calls that follow, as in the
    // other two writers.
    RecordWriter(writer, 4)
        .field(1, value.id)
        .field(3, value.name)
        .field(5, value.image)
        .field(7, value.count);
}

int BrandModelAdapter::typeId() const
{
    return nusk::TypeIds::BrandModel;
}

BrandModel BrandModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto f = RecordFields::read(reader);
    return {f.required<std::int64_t>(0), f.required<std::string>(1), f.required<std::string>(2)};
}

void BrandModelAdapter::writeValue(store::BinaryWriter& writer, const BrandModel& value) const
{
    RecordWriter(writer, 3).field(0, value.id).field(1, value.name).field(2, value.textA);
}

} // namespace zorv

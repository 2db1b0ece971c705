/*
 * Writes and reads CustomCategoryModel as a nusk record of numbered fields under its own type id.
 */
#include "features/custom_category/data/models/custom_category_adapter.h"

#include "storage/nusk/stored_record.h"
#include "storage/nusk/type_ids.h"

namespace zorv {

int CustomCategoryModelAdapter::typeId() const
{
    return nusk::TypeIds::CustomCategoryModel;
}

CustomCategoryModel CustomCategoryModelAdapter::readValue(store::BinaryReader& reader) const
{
    // Fields are looked up by number. An absent field 5 gives a null image, and field 7 is never
    // read.
    const auto f = nusk::RecordFields::read(reader);
    return CustomCategoryModel(f.required<std::int64_t>(1), f.required<std::string>(3),
        f.required<std::vector<std::int64_t>>(9), f.optional<Json>(5).value_or(nullptr));
}

void CustomCategoryModelAdapter::writeValue(
    store::BinaryWriter& writer, const CustomCategoryModel& value) const
{
    // The 5 is the number of fields that follow. Field 7 always holds 0, the category's count.
    nusk::RecordWriter(writer, 5)
        .field(9, value.productIds)
        .field(1, value.id)
        .field(3, value.name)
        .field(5, value.image)
        .field(7, std::int64_t {0});
}

} // namespace zorv

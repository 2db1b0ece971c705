/*
 * Binary store adapters for payment types and their icons. Each reports its type id and reads a
 * record of numbered fields, requiring every one. Each writes the same numbers back.
 */
#include "features/payment/data/models/payment_type_adapters.h"

#include "storage/nusk/stored_record.h"
#include "storage/nusk/type_ids.h"

namespace zorv {

using nusk::RecordFields;
using nusk::RecordWriter;

int PaymentTypeModelAdapter::typeId() const
{
    return nusk::TypeIds::PaymentTypeModel;
}

PaymentTypeModel PaymentTypeModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto f = RecordFields::read(reader);
    // Fields are found by number, and the braced list must follow the struct's order: id, name,
    // kind, icons.
    return {f.required<std::int64_t>(1), f.required<std::string>(2), f.required<ValueLabelModel>(3),
        f.required<IconModel>(4)};
}

void PaymentTypeModelAdapter::writeValue(
    store::BinaryWriter& writer, const PaymentTypeModel& value) const
{
    // The count given to RecordWriter equals the number of field calls that follow.
    RecordWriter(writer, 4)
        .field(1, value.id)
        .field(2, value.name)
        .field(3, value.kind)
        .field(4, value.icons);
}

int IconModelAdapter::typeId() const
{
    return nusk::TypeIds::IconModel;
}

IconModel IconModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto f = RecordFields::read(reader);
    // Numbers 1 and 3 must agree with writeValue; an icon record has no field 2.
    return {f.required<std::string>(1), f.required<std::string>(3)};
}

void IconModelAdapter::writeValue(store::BinaryWriter& writer, const IconModel& value) const
{
    RecordWriter(writer, 2).field(1, value.dark).field(3, value.light);
}

} // namespace zorv

/*
 * Writes a PrinterModel as a record of six numbered fields and reads it back, under the type id
 * nusk::TypeIds::PrinterModel. readValue and writeValue must use the same number for each field,
 * or a stored printer reads back with its values in the wrong members.
 */
#include "features/printing/data/models/printer_adapter.h"

#include "storage/nusk/stored_record.h"
#include "storage/nusk/type_ids.h"

namespace zorv {

int PrinterModelAdapter::typeId() const
{
    return nusk::TypeIds::PrinterModel;
}

PrinterModel PrinterModelAdapter::readValue(store::BinaryReader& reader) const
{
    // Fields are read by number into the constructor's argument order, so 5 is the only one read
    // as an integer.
    const auto f = nusk::RecordFields::read(reader);
    return PrinterModel(f.optional<std::string>(0), f.optional<std::string>(1),
        f.optional<std::string>(2), f.optional<std::string>(3), f.optional<std::string>(4),
        f.optional<std::int64_t>(5));
}

void PrinterModelAdapter::writeValue(store::BinaryWriter& writer, const PrinterModel& value) const
{
    // The 6 is the field count, which matches the six field calls that follow.
    nusk::RecordWriter(writer, 6)
        .field(0, value.name)
        .field(1, value.url)
        .field(2, value.model)
        .field(3, value.location)
        .field(4, value.comment)
        .field(5, value.paperSize);
}

} // namespace zorv

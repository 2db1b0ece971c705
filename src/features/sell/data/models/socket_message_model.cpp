/*
 * Reads and writes socket message records by the odd field numbers 1 to 11, so the two methods
 * must use the same numbers.
 */
#include "features/sell/data/models/socket_message_model.h"

#include "storage/nusk/stored_record.h"
#include "storage/nusk/type_ids.h"

namespace zorv {

int SocketMessageModelAdapter::typeId() const
{
    return nusk::TypeIds::SocketMessageModel;
}

SocketMessageModel SocketMessageModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto fields = nusk::RecordFields::read(reader);
    // Field 3 is looked up directly so that it can hold any kind. When it is absent, it reads as a
    // default-constructed Value.
    const store::Value* value = fields.find(3);
    return SocketMessageModel {
        .text = fields.required<std::string>(1),
        .value = value != nullptr ? *value : store::Value(),
        .extraText = fields.optional<std::string>(5),
        .flag = fields.optional<bool>(7),
        // Both stored date-time kinds read as a DateTime.
        .time = fields.optional<store::DateTime>(9),
        .number = fields.optional<std::int64_t>(11),
    };
}

void SocketMessageModelAdapter::writeValue(
    store::BinaryWriter& writer, const SocketMessageModel& value) const
{
    nusk::RecordWriter(writer, 6)
        .field(1, value.text)
        .field(3, value.value)
        .field(5, value.extraText)
        .field(7, value.flag)
        .field(9, value.time)
        .field(11, value.number);
}

} // namespace zorv

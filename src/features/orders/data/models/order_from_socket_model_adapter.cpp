/*
 * Converts OrderFromSocketModel to and from a stored record of three numbered fields, under its
 * own type id. readValue and writeValue must agree on the numbering: 0 for orderId, 1 for
 * extraNumber, 2 for title. Each field is read as required.
 */
#include "features/orders/data/models/order_from_socket_model_adapter.h"

#include "storage/nusk/stored_record.h"
#include "storage/nusk/type_ids.h"

namespace zorv {

int OrderFromSocketModelAdapter::typeId() const
{
    return nusk::TypeIds::OrderFromSocketModel;
}

OrderFromSocketModel OrderFromSocketModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto fields = nusk::RecordFields::read(reader);
    return OrderFromSocketModel {
        .orderId = fields.required<std::int64_t>(0),
        .extraNumber = fields.required<std::int64_t>(1),
        .title = fields.required<std::string>(2),
    };
}

void OrderFromSocketModelAdapter::writeValue(
    store::BinaryWriter& writer, const OrderFromSocketModel& value) const
{
    // The 3 is the field count and must match the number of field calls that follow.
    nusk::RecordWriter(writer, 3)
        .field(0, value.orderId)
        .field(1, value.extraNumber)
        .field(2, value.title);
}

} // namespace zorv

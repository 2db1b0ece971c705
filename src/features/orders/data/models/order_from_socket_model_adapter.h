/*
 * Declares the storage adapter for OrderFromSocketModel: its type id, and reading and writing its
 * three-field record.
 */
#pragma once

#include "features/orders/data/models/order_from_socket_model.h"
#include "store/registry/type_adapter.h"

namespace zorv {

// Count 3: 0 orderId, 1 extraNumber (integers), 2 title (text).
class OrderFromSocketModelAdapter final : public store::TypeAdapterOf<OrderFromSocketModel> {
public:
    int typeId() const override;
    OrderFromSocketModel readValue(store::BinaryReader& reader) const override;
    void writeValue(store::BinaryWriter& writer, const OrderFromSocketModel& value) const override;
};

} // namespace zorv

#pragma once

#include "features/payment/data/models/order_model.h"
#include "features/payment/data/models/order_parts.h"
#include "features/payment/data/models/order_status.h"
#include "store/registry/type_adapter.h"

// The stored forms of an order and its parts. The optional fields (comment,
// clientId, parentId, updatedBy, deletedBy of an order; howManyInBox and isPcs
// of a line) read back empty when absent; every other field is required.
namespace zorv {

// One byte: the position in the declaration order of OrderStatus.
class OrderStatusAdapter final : public store::TypeAdapterOf<OrderStatus> {
public:
    int typeId() const override;
    OrderStatus readValue(store::BinaryReader& reader) const override;
    void writeValue(store::BinaryWriter& writer, const OrderStatus& value) const override;
};

// 25 fields: 24 children first, then 1 to 23, then 25 comment.
class OrderModelAdapter final : public store::InPlaceTypeAdapterOf<OrderModel> {
public:
    int typeId() const override;
    void readInto(store::BinaryReader& reader, OrderModel& out) const override;
    void writeValue(store::BinaryWriter& writer, const OrderModel& value) const override;
};

// 24 fields: 1 to 23 as for an order, then 25 (always null, never read).
class OrderChildModelAdapter final : public store::InPlaceTypeAdapterOf<OrderChildModel> {
public:
    int typeId() const override;
    void readInto(store::BinaryReader& reader, OrderChildModel& out) const override;
    void writeValue(store::BinaryWriter& writer, const OrderChildModel& value) const override;
};

// 11 fields: 1 to 9, 11 howManyInBox, 13 isPcs.
class OrderItemModelAdapter final : public store::InPlaceTypeAdapterOf<OrderItemModel> {
public:
    int typeId() const override;
    void readInto(store::BinaryReader& reader, OrderItemModel& out) const override;
    void writeValue(store::BinaryWriter& writer, const OrderItemModel& value) const override;
};

// 4 fields: 0 paymentTypeId, 1 name, 2 type, 3 amount.
class OrderPaymentTypeModelAdapter final
    : public store::InPlaceTypeAdapterOf<OrderPaymentTypeModel> {
public:
    int typeId() const override;
    void readInto(store::BinaryReader& reader, OrderPaymentTypeModel& out) const override;
    void writeValue(store::BinaryWriter& writer, const OrderPaymentTypeModel& value) const override;
};

// 3 fields: 1 discountId, 2 price, 3 totalDiscount.
class DiscountModelAdapter final : public store::InPlaceTypeAdapterOf<DiscountModel> {
public:
    int typeId() const override;
    void readInto(store::BinaryReader& reader, DiscountModel& out) const override;
    void writeValue(store::BinaryWriter& writer, const DiscountModel& value) const override;
};

// 5 fields: 1 id, 2 name, 3 dateTime, 4 date, 5 time.
class CreatedByModelAdapter final : public store::InPlaceTypeAdapterOf<CreatedByModel> {
public:
    int typeId() const override;
    void readInto(store::BinaryReader& reader, CreatedByModel& out) const override;
    void writeValue(store::BinaryWriter& writer, const CreatedByModel& value) const override;
};

} // namespace zorv

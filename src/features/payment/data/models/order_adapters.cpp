#include "features/payment/data/models/order_adapters.h"

#include "storage/nusk/stored_record.h"
#include "storage/nusk/type_ids.h"

namespace zorv {

using nusk::RecordFields;
using nusk::RecordWriter;

namespace {
void writeSharedFields(RecordWriter& w, const BaseOrderModel& o)
{
    w.field(1, o.id)
        .field(2, o.store)
        .field(3, o.externalId)
        .field(4, o.cashier)
        .field(5, o.cashBox)
        .field(6, o.type)
        .field(7, o.status)
        .field(8, o.totalPrice)
        .field(9, o.totalDiscount)
        .field(10, o.startedAt)
        .field(11, o.finishedAt)
        .field(12, o.createdBy)
        .field(13, o.updatedBy)
        .field(14, o.deletedBy)
        .field(15, o.clientId)
        .field(16, o.parentId)
        .field(17, o.items)
        .field(18, o.payments)
        .field(19, o.changeAmount)
        .field(20, o.clientFullName)
        .field(21, o.createdAt)
        .field(22, o.isUploaded)
        .field(23, o.nuskId);
}

void readSharedFields(const RecordFields& f, BaseOrderModel& o)
{
    o.id = f.required<std::int64_t>(1);
    o.store = f.required<IdNameModel>(2);
    o.externalId = f.required<std::string>(3);
    o.cashier = f.required<IdNameModel>(4);
    o.cashBox = f.required<IdNameModel>(5);
    o.type = f.required<ValueLabelModel>(6);
    o.status = f.required<ValueLabelModel>(7);
    o.totalPrice = f.required<std::int64_t>(8);
    o.totalDiscount = f.required<std::int64_t>(9);
    o.startedAt = f.required<std::string>(10);
    o.finishedAt = f.required<std::string>(11);
    o.createdBy = f.required<CreatedByModel>(12);
    o.updatedBy = f.optional<Json>(13);
    o.deletedBy = f.optional<Json>(14);
    o.clientId = f.optional<std::int64_t>(15);
    o.parentId = f.optional<std::int64_t>(16);
    o.items = f.required<std::vector<OrderItemModel>>(17);
    o.payments = f.required<std::vector<OrderPaymentTypeModel>>(18);
    o.changeAmount = f.required<std::int64_t>(19);
    o.clientFullName = f.required<std::string>(20);
    o.createdAt = f.required<std::string>(21);
    o.isUploaded = f.required<bool>(22);
    o.nuskId = f.required<std::int64_t>(23);
}
} // namespace

int OrderStatusAdapter::typeId() const { return nusk::TypeIds::OrderStatus; }

OrderStatus OrderStatusAdapter::readValue(store::BinaryReader& reader) const
{
    return nusk::readEnum<OrderStatus>(reader, kOrderStatusCount);
}

void OrderStatusAdapter::writeValue(store::BinaryWriter& writer, const OrderStatus& value) const
{
    nusk::writeEnum(writer, value);
}

int OrderModelAdapter::typeId() const { return nusk::TypeIds::OrderModel; }

OrderModel OrderModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto f = RecordFields::read(reader);
    OrderModel o;
    o.children = f.required<std::vector<OrderChildModel>>(24);
    readSharedFields(f, o);
    o.comment = f.optional<std::string>(25);
    return o;
}

void OrderModelAdapter::writeValue(store::BinaryWriter& writer, const OrderModel& value) const
{
    RecordWriter w(writer, 25);
    w.field(24, value.children);
    writeSharedFields(w, value);
    w.field(25, value.comment);
}

int OrderChildModelAdapter::typeId() const { return nusk::TypeIds::OrderChildModel; }

OrderChildModel OrderChildModelAdapter::readValue(store::BinaryReader& reader) const
{
    OrderChildModel o;
    readSharedFields(RecordFields::read(reader), o);
    return o;
}

void OrderChildModelAdapter::writeValue(store::BinaryWriter& writer,
                                        const OrderChildModel& value) const
{
    RecordWriter w(writer, 24);
    writeSharedFields(w, value);
    w.field(25, std::optional<std::string>());
}

int OrderItemModelAdapter::typeId() const { return nusk::TypeIds::OrderItemModel; }

OrderItemModel OrderItemModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto f = RecordFields::read(reader);
    OrderItemModel item;
    item.productId = f.required<std::int64_t>(1);
    item.price = f.required<std::int64_t>(2);
    item.quantity = f.required<Number>(3);
    item.totalPrice = f.required<std::int64_t>(4);
    item.totalDiscount = f.required<std::int64_t>(5);
    item.discounts = f.required<std::vector<DiscountModel>>(6);
    item.productName = f.required<std::string>(7);
    item.taxValue = f.required<std::int64_t>(8);
    item.taxId = f.required<std::int64_t>(9);
    item.howManyInBox = f.optional<Number>(11);
    item.isPcs = f.optional<bool>(13);
    return item;
}

void OrderItemModelAdapter::writeValue(store::BinaryWriter& writer,
                                       const OrderItemModel& value) const
{
    RecordWriter(writer, 11)
        .field(1, value.productId)
        .field(2, value.price)
        .field(3, value.quantity)
        .field(4, value.totalPrice)
        .field(5, value.totalDiscount)
        .field(6, value.discounts)
        .field(7, value.productName)
        .field(8, value.taxValue)
        .field(9, value.taxId)
        .field(11, value.howManyInBox)
        .field(13, value.isPcs);
}

int OrderPaymentTypeModelAdapter::typeId() const { return nusk::TypeIds::OrderPaymentTypeModel; }

OrderPaymentTypeModel OrderPaymentTypeModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto f = RecordFields::read(reader);
    return {f.required<std::int64_t>(0), f.required<std::string>(1), f.required<std::string>(2),
            f.required<std::int64_t>(3)};
}

void OrderPaymentTypeModelAdapter::writeValue(store::BinaryWriter& writer,
                                              const OrderPaymentTypeModel& value) const
{
    RecordWriter(writer, 4)
        .field(0, value.paymentTypeId)
        .field(1, value.name)
        .field(2, value.type)
        .field(3, value.amount);
}

int DiscountModelAdapter::typeId() const { return nusk::TypeIds::DiscountModel; }

DiscountModel DiscountModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto f = RecordFields::read(reader);
    return {f.required<std::int64_t>(1), f.required<std::int64_t>(2),
            f.required<std::int64_t>(3)};
}

void DiscountModelAdapter::writeValue(store::BinaryWriter& writer,
                                      const DiscountModel& value) const
{
    RecordWriter(writer, 3)
        .field(1, value.discountId)
        .field(2, value.price)
        .field(3, value.totalDiscount);
}

int CreatedByModelAdapter::typeId() const { return nusk::TypeIds::CreatedByModel; }

CreatedByModel CreatedByModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto f = RecordFields::read(reader);
    return {f.required<std::int64_t>(1), f.required<std::string>(2), f.required<std::string>(3),
            f.required<std::string>(4), f.required<std::string>(5)};
}

void CreatedByModelAdapter::writeValue(store::BinaryWriter& writer,
                                       const CreatedByModel& value) const
{
    RecordWriter(writer, 5)
        .field(1, value.id)
        .field(2, value.name)
        .field(3, value.dateTime)
        .field(4, value.date)
        .field(5, value.time);
}

} // namespace zorv

/*
 * Reads and writes orders and their parts as records of numbered fields through RecordWriter and
 * RecordReader. Each writeValue gives its field count and writes the fields in a fixed order. Each
 * readInto walks the fields in whatever order they come, skips numbers it does not handle, and
 * ends with check or requireAll on the numbers it expects. An order and a child order share fields
 * 1 to 23 through writeSharedFields and readSharedField; the order adds 24 for children and 25 for
 * the comment.
 */
#include "features/payment/data/models/order_adapters.h"

#include "storage/nusk/stored_record.h"
#include "storage/nusk/type_ids.h"

namespace zorv {

using nusk::RecordReader;
using nusk::RecordWriter;

namespace {
void writeSharedFields(RecordWriter& w, const BaseOrderModel& o)
{
    // These numbers must match the cases in readSharedField and the lists passed to check. Readers
    // find a field by its number, not by its place in the record.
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

// The optional fields of both orders start empty: a body may lack them.
void clearOptionalFields(BaseOrderModel& o)
{
    // Only the optional fields are reset. The required ones are all listed in check, so a read
    // that passes check has set each of them.
    o.updatedBy.reset();
    o.deletedBy.reset();
    o.clientId.reset();
    o.parentId.reset();
    o.comment.reset();
}

// Reads the entry into the field of that number that both orders share;
// false when the number is not one of them.
bool readSharedField(RecordReader& f, BaseOrderModel& o)
{
    // One case per shared number. On false the caller skips the entry, so a number unknown to both
    // sides is passed over, not treated as an error.
    switch (f.number()) {
    case 1:
        f.read(o.id);
        return true;
    case 2:
        f.read(o.store);
        return true;
    case 3:
        f.read(o.externalId);
        return true;
    case 4:
        f.read(o.cashier);
        return true;
    case 5:
        f.read(o.cashBox);
        return true;
    case 6:
        f.read(o.type);
        return true;
    case 7:
        f.read(o.status);
        return true;
    case 8:
        f.read(o.totalPrice);
        return true;
    case 9:
        f.read(o.totalDiscount);
        return true;
    case 10:
        f.read(o.startedAt);
        return true;
    case 11:
        f.read(o.finishedAt);
        return true;
    case 12:
        f.read(o.createdBy);
        return true;
    case 13:
        f.read(o.updatedBy);
        return true;
    case 14:
        f.read(o.deletedBy);
        return true;
    case 15:
        f.read(o.clientId);
        return true;
    case 16:
        f.read(o.parentId);
        return true;
    case 17:
        f.read(o.items);
        return true;
    case 18:
        f.read(o.payments);
        return true;
    case 19:
        f.read(o.changeAmount);
        return true;
    case 20:
        f.read(o.clientFullName);
        return true;
    case 21:
        f.read(o.createdAt);
        return true;
    case 22:
        f.read(o.isUploaded);
        return true;
    case 23:
        f.read(o.nuskId);
        return true;
    default:
        return false;
    }
}
} // namespace

int OrderStatusAdapter::typeId() const
{
    return nusk::TypeIds::OrderStatus;
}

OrderStatus OrderStatusAdapter::readValue(store::BinaryReader& reader) const
{
    // kOrderStatusCount is passed to readEnum as the bound on the stored position.
    return nusk::readEnum<OrderStatus>(reader, kOrderStatusCount);
}

void OrderStatusAdapter::writeValue(store::BinaryWriter& writer, const OrderStatus& value) const
{
    nusk::writeEnum(writer, value);
}

int OrderModelAdapter::typeId() const
{
    return nusk::TypeIds::OrderModel;
}

void OrderModelAdapter::readInto(store::BinaryReader& reader, OrderModel& o) const
{
    RecordReader f(reader);
    // Reset before the loop because this reads into an existing object: an optional field the body
    // lacks must not keep an earlier value.
    clearOptionalFields(o);
    while (f.next()) {
        // Numbers 24 and 25 belong to an order only; every other number goes through the shared
        // reader. A field 26, for example, is skipped.
        if (f.number() == 24) {
            f.read(o.children);
        } else if (f.number() == 25) {
            f.read(o.comment);
        } else if (!readSharedField(f, o)) {
            f.skip();
        }
    }
    // The list follows the written order: 24 first, 1 to 23, then 25. Of these, 13 to 16 and 25
    // are optional.
    f.check({24, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, RecordReader::optional(13),
        RecordReader::optional(14), RecordReader::optional(15), RecordReader::optional(16), 17, 18,
        19, 20, 21, 22, 23, RecordReader::optional(25)});
}

void OrderModelAdapter::writeValue(store::BinaryWriter& writer, const OrderModel& value) const
{
    // 25 is the field count: 24 and 25 plus the 23 shared fields.
    RecordWriter w(writer, 25);
    // Children are written first, before the shared fields, matching the first number in check's
    // list.
    w.field(24, value.children);
    writeSharedFields(w, value);
    w.field(25, value.comment);
}

int OrderChildModelAdapter::typeId() const
{
    return nusk::TypeIds::OrderChildModel;
}

void OrderChildModelAdapter::readInto(store::BinaryReader& reader, OrderChildModel& o) const
{
    RecordReader f(reader);
    clearOptionalFields(o);
    while (f.next()) {
        // No order-only numbers here, so field 25, which every child record carries, falls through
        // to skip.
        if (!readSharedField(f, o)) {
            f.skip();
        }
    }
    f.check({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, RecordReader::optional(13),
        RecordReader::optional(14), RecordReader::optional(15), RecordReader::optional(16), 17, 18,
        19, 20, 21, 22, 23});
}

void OrderChildModelAdapter::writeValue(
    store::BinaryWriter& writer, const OrderChildModel& value) const
{
    // 24 fields: the 23 shared ones and an empty 25.
    RecordWriter w(writer, 24);
    writeSharedFields(w, value);
    // Always an empty optional string; a child has no comment of its own to store.
    w.field(25, std::optional<std::string>());
}

int OrderItemModelAdapter::typeId() const
{
    return nusk::TypeIds::OrderItemModel;
}

void OrderItemModelAdapter::readInto(store::BinaryReader& reader, OrderItemModel& item) const
{
    RecordReader f(reader);
    // Only the two optional fields are reset; check requires all the rest.
    item.howManyInBox.reset();
    item.isPcs.reset();
    while (f.next()) {
        // Numbers 10 and 12 have no case, so if present they are skipped.
        switch (f.number()) {
        case 1:
            f.read(item.productId);
            break;
        case 2:
            f.read(item.price);
            break;
        case 3:
            f.read(item.quantity);
            break;
        case 4:
            f.read(item.totalPrice);
            break;
        case 5:
            f.read(item.totalDiscount);
            break;
        case 6:
            f.read(item.discounts);
            break;
        case 7:
            f.read(item.productName);
            break;
        case 8:
            f.read(item.taxValue);
            break;
        case 9:
            f.read(item.taxId);
            break;
        case 11:
            f.read(item.howManyInBox);
            break;
        case 13:
            f.read(item.isPcs);
            break;
        default:
            f.skip();
            break;
        }
    }
    f.check({1, 2, 3, 4, 5, 6, 7, 8, 9, RecordReader::optional(11), RecordReader::optional(13)});
}

void OrderItemModelAdapter::writeValue(
    store::BinaryWriter& writer, const OrderItemModel& value) const
{
    // The count is 11 even though the highest number is 13, because 10 and 12 are not written.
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

int OrderPaymentTypeModelAdapter::typeId() const
{
    return nusk::TypeIds::OrderPaymentTypeModel;
}

void OrderPaymentTypeModelAdapter::readInto(
    store::BinaryReader& reader, OrderPaymentTypeModel& out) const
{
    RecordReader f(reader);
    while (f.next()) {
        switch (f.number()) {
        // This record numbers its fields from 0, unlike the others here, which start at 1.
        case 0:
            f.read(out.paymentTypeId);
            break;
        case 1:
            f.read(out.name);
            break;
        case 2:
            f.read(out.type);
            break;
        case 3:
            f.read(out.amount);
            break;
        default:
            f.skip();
            break;
        }
    }
    // Every field is required and none is reset before the loop, so each successful read
    // overwrites all four.
    f.requireAll({0, 1, 2, 3});
}

void OrderPaymentTypeModelAdapter::writeValue(
    store::BinaryWriter& writer, const OrderPaymentTypeModel& value) const
{
    // Four fields, 0 to 3, in the same order the reader lists them.
    RecordWriter(writer, 4)
        .field(0, value.paymentTypeId)
        .field(1, value.name)
        .field(2, value.type)
        .field(3, value.amount);
}

int DiscountModelAdapter::typeId() const
{
    return nusk::TypeIds::DiscountModel;
}

void DiscountModelAdapter::readInto(store::BinaryReader& reader, DiscountModel& out) const
{
    RecordReader f(reader);
    while (f.next()) {
        switch (f.number()) {
        case 1:
            f.read(out.discountId);
            break;
        case 2:
            f.read(out.price);
            break;
        case 3:
            f.read(out.totalDiscount);
            break;
        default:
            f.skip();
            break;
        }
    }
    // All three numbers are required; there is no optional field to clear first.
    f.requireAll({1, 2, 3});
}

void DiscountModelAdapter::writeValue(store::BinaryWriter& writer, const DiscountModel& value) const
{
    // Three fields, numbered 1 to 3.
    RecordWriter(writer, 3)
        .field(1, value.discountId)
        .field(2, value.price)
        .field(3, value.totalDiscount);
}

int CreatedByModelAdapter::typeId() const
{
    return nusk::TypeIds::CreatedByModel;
}

void CreatedByModelAdapter::readInto(store::BinaryReader& reader, CreatedByModel& out) const
{
    RecordReader f(reader);
    while (f.next()) {
        switch (f.number()) {
        case 1:
            f.read(out.id);
            break;
        case 2:
            f.read(out.name);
            break;
        case 3:
            f.read(out.dateTime);
            break;
        case 4:
            f.read(out.date);
            break;
        case 5:
            f.read(out.time);
            break;
        default:
            f.skip();
            break;
        }
    }
    // All five numbers are required; dateTime, date and time are stored as three separate fields.
    f.requireAll({1, 2, 3, 4, 5});
}

void CreatedByModelAdapter::writeValue(
    store::BinaryWriter& writer, const CreatedByModel& value) const
{
    // Five fields, 1 to 5, in the order requireAll lists them.
    RecordWriter(writer, 5)
        .field(1, value.id)
        .field(2, value.name)
        .field(3, value.dateTime)
        .field(4, value.date)
        .field(5, value.time);
}

} // namespace zorv

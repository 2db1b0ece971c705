/*
 * Compares, reads and copies order records. Both order kinds share one reader and one comparison
 * of the base fields, and OrderModel adds its comment and children on top. copyWith replaces only
 * the store key and the upload flag. The payment getters sum the payments of one kind.
 */
#include "features/payment/data/models/order_model.h"

#include "utils/format/num_extensions.h"

namespace zorv {

// Includes id and nuskId, so two records of the same sale stored under different keys compare
// unequal.
bool BaseOrderModel::sameSharedFields(const BaseOrderModel& o) const
{
    return clientId == o.clientId && cashier == o.cashier && parentId == o.parentId
        && type == o.type && status == o.status && totalPrice == o.totalPrice
        && totalDiscount == o.totalDiscount && items == o.items && payments == o.payments
        && changeAmount == o.changeAmount && cashBox == o.cashBox
        && clientFullName == o.clientFullName && externalId == o.externalId
        && createdAt == o.createdAt && isUploaded == o.isUploaded && nuskId == o.nuskId
        && startedAt == o.startedAt && store == o.store && id == o.id && finishedAt == o.finishedAt
        && createdBy == o.createdBy && updatedBy == o.updatedBy && deletedBy == o.deletedBy;
}

// A key missing from the object takes the default given in its call. That is -1 for parent_id,
// nusk_id and id, and the shared empty model for cashier, type, status, cash box, store and
// creator.
void BaseOrderModel::readSharedFields(const Json& j, BaseOrderModel& o)
{
    o.clientId = json::readOptionalInt(j, "client_id");
    o.cashier = json::readObject(j, "cashier", IdNameModel::fromJson, IdNameModel::empty());
    // An id: -1 when missing, as the orders dialog reads it (a sale of this till carries -1).
    o.parentId = json::readInt(j, "parent_id", -1);
    o.type = json::readObject(j, "type", ValueLabelModel::fromJson, ValueLabelModel::empty());
    o.status = json::readObject(j, "status", ValueLabelModel::fromJson, ValueLabelModel::empty());
    o.totalPrice = json::readInt(j, "total_price");
    o.totalDiscount = json::readInt(j, "total_discount");
    o.items = json::readList(j, "items", OrderItemModel::fromJson);
    o.payments = json::readList(j, "payments", OrderPaymentTypeModel::fromJson);
    o.changeAmount = json::readInt(j, "change_amount");
    o.cashBox = json::readObject(j, "cash_box", IdNameModel::fromJson, IdNameModel::empty());
    o.clientFullName = json::readString(j, "client_full_name");
    o.externalId = json::readString(j, "external_id");
    o.createdAt = json::readString(j, "created_at");
    o.isUploaded = json::readBool(j, "is_uploaded");
    o.nuskId = json::readInt(j, "nusk_id", -1);
    o.startedAt = json::readString(j, "started_at");
    o.store = json::readObject(j, "store", IdNameModel::fromJson, IdNameModel::empty());
    o.id = json::readInt(j, "id", -1);
    o.finishedAt = json::readString(j, "finished_at");
    o.createdBy
        = json::readObject(j, "created_by", CreatedByModel::fromJson, CreatedByModel::empty());
    // updated_by and deleted_by are kept as raw JSON, whatever shape they arrive in.
    o.updatedBy = json::readAny(j, "updated_by");
    o.deletedBy = json::readAny(j, "deleted_by");
}

OrderChildModel OrderChildModel::fromJson(const Json& object)
{
    OrderChildModel child;
    readSharedFields(object, child);
    return child;
}

OrderModel OrderModel::fromJson(const Json& object)
{
    OrderModel order;
    // The comment and children are read apart from readSharedFields, which touches neither. A
    // child has no children field, so nesting stops after one level.
    order.comment = json::readOptionalString(object, "comment");
    order.children = json::readList(object, "children", OrderChildModel::fromJson);
    readSharedFields(object, order);
    return order;
}

OrderModel OrderModel::copyWith(Changes changes) const
{
    // Every field is copied first, and then only the changes that are set overwrite. For example,
    // copyWith({.nuskId = 7}) gives nuskId 7 and keeps isUploaded as it was.
    OrderModel copy = *this;
    if (changes.nuskId) {
        copy.nuskId = *changes.nuskId;
    }
    if (changes.isUploaded) {
        copy.isUploaded = *changes.isUploaded;
    }
    return copy;
}

// Walks the payments in order and adds only those whose type text equals kind. For payments cash
// 1000 and card 300, "cash" gives 1000 and "cashback" gives 0.
std::int64_t OrderModel::amountOfKind(const std::string& kind) const
{
    std::int64_t sum = 0;
    for (const auto& payment : payments) {
        if (payment.type == kind) {
            sum = checkedAdd(sum, payment.amount);
        }
    }
    return sum;
}

std::int64_t OrderModel::getCashAmount() const
{
    // These kind texts must match the values the payment types carry; PaymentTypeModel::isCash
    // tests the same "cash".
    return amountOfKind("cash");
}
std::int64_t OrderModel::getCardAmount() const
{
    return amountOfKind("card");
}
std::int64_t OrderModel::getCashbackAmount() const
{
    return amountOfKind("cashback");
}

} // namespace zorv

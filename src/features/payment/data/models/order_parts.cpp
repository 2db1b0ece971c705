/*
 * Converts the order parts between JSON and structs. Each fromJson reads its keys with a per-key
 * default: -1 for ids and 0 or empty for the rest. The two toJson writers emit the same key names
 * that their fromJson reads.
 */
#include "features/payment/data/models/order_parts.h"

namespace zorv {

DiscountModel DiscountModel::fromJson(const Json& object)
{
    // The braced values follow the field order: discount_id (-1 when missing), price,
    // total_discount.
    return {json::readInt(object, "discount_id", -1), json::readInt(object, "price"),
        json::readInt(object, "total_discount")};
}

Json DiscountModel::toJson() const
{
    Json j = Json::object();
    j["discount_id"] = discountId;
    j["price"] = price;
    j["total_discount"] = totalDiscount;
    return j;
}

OrderItemModel OrderItemModel::fromJson(const Json& object)
{
    OrderItemModel item;
    item.productId = json::readInt(object, "product_id", -1);
    item.price = json::readInt(object, "price");
    // Quantity is a Number rather than an integer, and a missing key gives 0.
    item.quantity = json::readNumber(object, "quantity", 0);
    item.totalPrice = json::readInt(object, "total_price");
    item.totalDiscount = json::readInt(object, "total_discount");
    item.discounts = json::readList(object, "discounts", DiscountModel::fromJson);
    item.productName = json::readString(object, "product_name");
    item.taxValue = json::readInt(object, "tax_value");
    item.taxId = json::readInt(object, "tax_id", -1);
    // When absent, how_many_in_box and is_pcs stay empty, which is kept apart from 0 and false.
    item.howManyInBox = json::readOptionalNumber(object, "how_many_in_box");
    item.isPcs = json::readOptionalBool(object, "is_pcs");
    return item;
}

Json OrderItemModel::toJson() const
{
    Json j = Json::object();
    j["product_id"] = productId;
    j["price"] = price;
    j["quantity"] = json::toJson(quantity);
    j["total_price"] = totalPrice;
    j["total_discount"] = totalDiscount;
    Json list = Json::array();
    for (const auto& discount : discounts) {
        // Each discount goes through DiscountConverter, which only forwards to
        // DiscountModel::toJson.
        list.push_back(DiscountConverter::toJson(discount));
    }
    j["discounts"] = std::move(list);
    j["product_name"] = productName;
    j["tax_value"] = taxValue;
    j["tax_id"] = taxId;
    j["how_many_in_box"] = json::toJson(howManyInBox);
    // is_pcs is written explicitly as a bool or null, so the key is present either way.
    j["is_pcs"] = isPcs ? Json(*isPcs) : Json(nullptr);
    return j;
}

OrderPaymentTypeModel OrderPaymentTypeModel::fromJson(const Json& object)
{
    OrderPaymentTypeModel payment;
    payment.amount = json::readInt(object, "amount");
    payment.name = json::readString(object, "name");
    payment.type = json::readString(object, "type");
    // The payment type's id is read from the key "id"; toApi sends it under "payment_type_id".
    payment.paymentTypeId = json::readInt(object, "id", -1);
    return payment;
}

const CreatedByModel& CreatedByModel::empty()
{
    // Built once on the first call; the returned reference stays valid for the rest of the
    // program.
    static const CreatedByModel value {};
    return value;
}

CreatedByModel CreatedByModel::fromJson(const Json& object)
{
    // The values are positional: id (-1 when missing), name, date_time, date, time.
    return {json::readInt(object, "id", -1), json::readString(object, "name"),
        json::readString(object, "date_time"), json::readString(object, "date"),
        json::readString(object, "time")};
}

} // namespace zorv

#pragma once

#include "features/common/data/models/json_read.h"
#include "features/common/data/models/number.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The parts of an order: its discounts, lines, payments and creator. Money is
// int64_t hundredths.
namespace zorv {

struct DiscountModel {
    std::int64_t discountId = -1;
    std::int64_t price = 0;
    std::int64_t totalDiscount = 0;

    bool operator==(const DiscountModel&) const = default;

    static DiscountModel fromJson(const Json& object);
    // "discount_id", "price", "total_discount".
    Json toJson() const;
};

namespace DiscountConverter {
inline Json toJson(const DiscountModel& discount)
{
    return discount.toJson();
}
} // namespace DiscountConverter

// One line of an order.
struct OrderItemModel {
    std::int64_t productId = -1;
    std::int64_t price = 0;
    Number quantity = 0; // whole for a line made at this till
    std::int64_t totalPrice = 0;
    std::int64_t totalDiscount = 0;
    std::vector<DiscountModel> discounts;
    std::string productName;
    std::int64_t taxValue = 0; // whole percent
    std::int64_t taxId = -1;
    std::optional<Number> howManyInBox;
    std::optional<bool> isPcs;

    bool operator==(const OrderItemModel&) const = default;

    static OrderItemModel fromJson(const Json& object);
    // Keys in the order "product_id", "price", "quantity", "total_price",
    // "total_discount", "discounts", "product_name", "tax_value", "tax_id",
    // "how_many_in_box", "is_pcs"; an empty optional is written as null.
    Json toJson() const;
};

// One payment of an order.
struct OrderPaymentTypeModel {
    std::int64_t paymentTypeId = -1;
    std::string name;
    std::string type; // the payment type's kind: "cash", "card", "cashback"
    std::int64_t amount = 0;

    bool operator==(const OrderPaymentTypeModel&) const = default;

    static OrderPaymentTypeModel fromJson(const Json& object);
};

// Who created an order at the back office.
struct CreatedByModel {
    std::int64_t id = -1;
    std::string name;
    std::string dateTime;
    std::string date;
    std::string time;

    bool operator==(const CreatedByModel&) const = default;

    // The shared empty creator: id -1, four empty texts.
    static const CreatedByModel& empty();
    static CreatedByModel fromJson(const Json& object);
};

} // namespace zorv

/*
 * Builds sale records for tests: products and payment types are made by setting a few fields over
 * defaults, and a plain struct holds a basket as product and quantity pairs plus payments,
 * deriving the order lines and totals from those pairs on every call.
 */
#pragma once

// Sale records as a finished payment leaves them, for the receipt, printing and upload tests.

#include "features/client/data/models/client_model.h"
#include "features/payment/data/models/order_model.h"
#include "features/payment/data/models/payment_type_model.h"
#include "features/sell/data/models/product_model.h"

#include <QDateTime>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorv::test {

inline ProductModel product(
    std::int64_t id, const std::string& name, std::int64_t price, double taxPercent = 0)
{
    // Starts from the mock for this id, so every field not set below keeps the mock's value.
    ProductModel p = ProductModel::empty().getMock(id);
    p.name = name;
    p.productStore.price = price;
    p.tax = TaxModel {7, "", taxPercent};
    return p;
}

inline PaymentTypeModel paymentType(
    std::int64_t id, const std::string& name, const std::string& kind)
{
    PaymentTypeModel type;
    type.id = id;
    type.name = name;
    type.kind = ValueLabelModel {kind, kind};
    return type;
}

// What the order builder reads of the payment controller's state.
struct PaymentStateLike {
    std::optional<ClientModel> client;
    std::vector<std::pair<PaymentTypeModel, std::int64_t>> payments;
    std::string comment;
    std::vector<std::pair<ProductModel, Number>> products;

    std::int64_t getTotalAmount() const
    {
        // Sums the lines rebuilt by getOrderItems; an empty basket gives 0.
        std::int64_t total = 0;
        for (const auto& item : getOrderItems()) {
            total += item.totalPrice;
        }
        return total;
    }
    std::int64_t getMustPay() const
    {
        std::int64_t paid = 0;
        for (const auto& [type, amount] : payments) {
            paid += amount;
        }
        // Not clamped: a total of 40000 with payments of 30000 and 15000 gives -5000, the change
        // due.
        return getTotalAmount() - paid;
    }
    std::vector<OrderItemModel> getOrderItems() const
    {
        std::vector<OrderItemModel> items;
        for (const auto& [product, quantity] : products) {
            // The same product listed twice stays as two separate lines.
            items.push_back(product.toOrderItem(quantity));
        }
        return items;
    }
};

} // namespace zorv::test

/*
 * Builds the JSON object an order is uploaded with. The store id comes from the preferences, and
 * the header fields and the three reformatted date-times come from the order. Each line and each
 * payment becomes one object, and client_id is added only when a usable client is set.
 */
#include "features/payment/data/models/order_model.h"

#include "utils/format/time_string.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

namespace zorv {

Json OrderModel::toApi() const
{
    using AppFunctions::getFormattedDateTimeWithHours;
    Json j = Json::object();
    // The store id is read from the preference at each call; the order's own store field is not
    // sent.
    j["store_id"] = Pref::getInt(PrefKeys::current_store_id, PrefDefaults::current_store_id);
    j["cashier_id"] = cashier.id;
    j["external_id"] = externalId;
    j["type"] = type.value;
    j["status"] = status.value;
    j["total_price"] = totalPrice;
    j["total_discount"] = totalDiscount;
    j["created_at"] = getFormattedDateTimeWithHours(createdAt);
    j["started_at"] = getFormattedDateTimeWithHours(startedAt);
    j["finished_at"] = getFormattedDateTimeWithHours(finishedAt);
    Json lines = Json::array();
    for (const auto& item : items) {
        Json line = Json::object();
        line["product_id"] = item.productId;
        line["price"] = item.price;
        line["quantity"] = json::toJson(item.quantity);
        line["total_price"] = item.totalPrice;
        line["total_discount"] = item.totalDiscount;
        // Every line is sent with an empty discount list, whatever item.discounts holds. Its tax
        // goes out under the key tax_amount, while OrderItemModel::toJson writes the same value as
        // tax_value.
        line["discounts"] = Json::array();
        line["tax_amount"] = item.taxValue;
        line["tax_id"] = item.taxId;
        lines.push_back(std::move(line));
    }
    j["items"] = std::move(lines);
    Json paid = Json::array();
    for (const auto& payment : payments) {
        Json entry = Json::object();
        entry["payment_type_id"] = payment.paymentTypeId;
        entry["amount"] = payment.amount;
        paid.push_back(std::move(entry));
    }
    j["payments"] = std::move(paid);
    // client_id is left out both when there is no client and when it is -1, so the key is absent
    // rather than null.
    if (clientId && *clientId != -1) {
        j["client_id"] = *clientId;
    }
    return j;
}

} // namespace zorv

#pragma once

#include "features/common/data/models/value_label_model.h"
#include "features/payment/data/models/order_parts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorv {

// The icon addresses of a payment type; an empty text means no picture.
struct IconModel {
    std::string dark;
    std::string light;

    bool operator==(const IconModel&) const = default;
};

// A payment method of the cash box; the record of the box "payment_types",
// under its id.
struct PaymentTypeModel {
    std::int64_t id = -1;
    // On the payment button, the receipt and the order.
    std::string name;
    // Its value is "cash" for cash.
    ValueLabelModel kind;
    IconModel icons = {};

    bool operator==(const PaymentTypeModel&) const = default;

    static const PaymentTypeModel& empty();

    // The nine sample payment types, ids 0 to 8, the first one cash.
    std::vector<PaymentTypeModel> getMockList() const;

    bool isCash() const { return kind.value == "cash"; }
    // One payment of `amount` hundredths in this type.
    OrderPaymentTypeModel toOrderPayment(std::int64_t amount) const;
    // The icon address for the current theme (preference "is_dark_mode"), or
    // none when that address is empty.
    std::optional<std::string> getIcon() const;
};

} // namespace zorv

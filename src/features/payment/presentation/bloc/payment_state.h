#pragma once

#include "features/client/data/models/client_model.h"
#include "features/common/data/models/number.h"
#include "features/common/presentation/widgets/keypad/keypad_entry.h"
#include "features/payment/data/models/order_parts.h"
#include "features/payment/data/models/payment_type_model.h"
#include "features/sell/data/models/product_model.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorv {

// The three buttons under the payment list.
enum class PaymentListButtonType { delete_, down, up };

// The amount taken per payment type (hundredths), in the order the types were first used.
using PaymentMap = std::vector<std::pair<PaymentTypeModel, std::int64_t>>;

// The basket being paid: product and quantity, in basket order. Shared between the copies of
// the state (it never changes), compared by its lines.
class PaymentBasket {
public:
    using Lines = std::vector<std::pair<ProductModel, Number>>;

    PaymentBasket()
        : lines_(std::make_shared<const Lines>())
    { }
    explicit PaymentBasket(Lines lines)
        : lines_(std::make_shared<const Lines>(std::move(lines)))
    { }

    const Lines& lines() const { return *lines_; }
    bool operator==(const PaymentBasket& other) const
    {
        return lines_ == other.lines_ || *lines_ == *other.lines_;
    }

private:
    std::shared_ptr<const Lines> lines_;
};

struct PaymentState {
    std::optional<ClientModel> client;
    // The amount being typed, in whole units: digits only, at most kMaxDisplayDigits of them.
    std::string displayText = "0";
    PaymentMap payments;
    // The selected row of the payment list, -1 for none.
    int selectedPaymentIndex = -1;
    // Trimmed.
    std::string comment;
    PaymentBasket products;
    // From the first completion until the page closes (or storing fails): refuses a second
    // completion, leaving the page and the app-bar dialogs.
    bool completing = false;

    static constexpr std::size_t kMaxDisplayDigits = keypad_entry::kMaxAmountDigits;

    bool operator==(const PaymentState&) const = default;

    // The fields a copy replaces; a field left empty keeps its value; a client set to an
    // empty optional is cleared.
    struct Changes {
        std::optional<std::optional<ClientModel>> client = std::nullopt;
        std::optional<std::string> comment = std::nullopt;
        std::optional<std::string> displayText = std::nullopt;
        std::optional<PaymentMap> payments = std::nullopt;
        std::optional<int> selectedPaymentIndex = std::nullopt;
        std::optional<bool> completing = std::nullopt;
    };
    PaymentState copyWith(Changes changes) const;

    // The sum of the basket's line totals (money.h): the order's total_price.
    std::int64_t getTotalAmount() const;
    std::int64_t getPaidAmount() const;
    // Above 0 while something is left to pay; below 0 when change is due.
    std::int64_t getMustPay() const;
    // Every payment that is not cash.
    std::int64_t getCardAmount() const;
    // The typed amount in hundredths (0 when unreadable).
    std::int64_t getDisplayTextInInt() const;
    bool getEnabledToComplete() const { return getMustPay() <= 0; }
    // One order line per basket entry.
    std::vector<OrderItemModel> getOrderItems() const;
    // The amount of one type, none when it is not in the map.
    std::optional<std::int64_t> amountOf(const PaymentTypeModel& type) const;
};

} // namespace zorv

/*
 * Implements PaymentState's copy-with-changes and its money queries, all amounts in hundredths
 * held in int64.
 */
#include "features/payment/presentation/bloc/payment_state.h"

#include "utils/format/num_extensions.h"

#include <charconv>

namespace zorv {

// Each field set in changes is moved into a copy of this state; the copy keeps this state's value
// for every unset field.
PaymentState PaymentState::copyWith(Changes changes) const
{
    PaymentState next = *this;
    if (changes.client)
        next.client = std::move(*changes.client);
    if (changes.comment)
        next.comment = std::move(*changes.comment);
    if (changes.displayText)
        next.displayText = std::move(*changes.displayText);
    if (changes.payments)
        next.payments = std::move(*changes.payments);
    if (changes.selectedPaymentIndex)
        next.selectedPaymentIndex = *changes.selectedPaymentIndex;
    if (changes.completing)
        next.completing = *changes.completing;
    return next;
}

// checkedAdd guards every step of the sum; _paymentTypePressed relies on its overflow_error to
// refuse sums that cannot be held.
std::int64_t PaymentState::getPaidAmount() const
{
    std::int64_t sum = 0;
    for (const auto& [type, amount] : payments)
        sum = checkedAdd(sum, amount);
    return sum;
}

std::int64_t PaymentState::getMustPay() const
{
    // Negative when more is paid than owed: a total of 10000 with cash 12000 gives -2000, the
    // change due.
    return getTotalAmount() - getPaidAmount();
}

// Sums the amounts of every payment type whose isCash() is false.
std::int64_t PaymentState::getCardAmount() const
{
    std::int64_t sum = 0;
    for (const auto& [type, amount] : payments) {
        if (!type.isCash())
            sum = checkedAdd(sum, amount);
    }
    return sum;
}

std::int64_t PaymentState::getDisplayTextInInt() const
{
    std::int64_t whole = 0;
    const auto* begin = displayText.data();
    const auto* end = begin + displayText.size();
    const auto [at, error] = std::from_chars(begin, end, whole);
    // Text that from_chars cannot read, text with trailing characters, or a negative number all
    // count as 0; "25" gives 2500.
    if (error != std::errc() || at != end || whole < 0)
        return 0;
    // At most kMaxDisplayDigits digits: × 100 stays an integer the store keeps exactly.
    return whole * 100;
}

std::vector<OrderItemModel> PaymentState::getOrderItems() const
{
    std::vector<OrderItemModel> items;
    items.reserve(products.lines().size());
    for (const auto& [product, quantity] : products.lines())
        items.push_back(product.toOrderItem(quantity));
    return items;
}

std::optional<std::int64_t> PaymentState::amountOf(const PaymentTypeModel& type) const
{
    // The first entry of the type wins; _paymentTypePressed never adds a type twice.
    for (const auto& [t, amount] : payments) {
        if (t == type)
            return amount;
    }
    return std::nullopt;
}

} // namespace zorv

#pragma once

#include "features/client/data/models/client_model.h"
#include "features/payment/data/models/order_model.h"
#include "store/binary/value.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorv {

// What a finished payment contributes to its order; the rest comes from the preferences of
// the sign-in and the clock.
struct OrderDraft {
    QDateTime startedAt; // the order tab's creation time
    std::optional<ClientModel> client;
    std::int64_t totalPrice = 0; // hundredths
    std::int64_t mustPay = 0; // below 0 when change is due
    std::vector<OrderItemModel> items;
    std::vector<OrderPaymentTypeModel> payments; // in the order the types were first used
    std::string comment; // already trimmed
};

// Builds, numbers and stores the sale record of a finished payment.
class PaymentHelper {
public:
    // The order of the payment state `state`: it needs the members client (optional
    // ClientModel), payments (PaymentTypeModel -> hundredths, in insertion order) and
    // comment, and getTotalAmount(), getMustPay() and getOrderItems().
    template <class PaymentStateT>
    static OrderModel getOrder(const QDateTime& startTime, const PaymentStateT& state)
    {
        OrderDraft draft;
        draft.startedAt = startTime;
        if (state.client) {
            draft.client = *state.client;
        }
        draft.totalPrice = state.getTotalAmount();
        draft.mustPay = state.getMustPay();
        draft.items = state.getOrderItems();
        for (const auto& [type, amount] : state.payments) {
            draft.payments.push_back(type.toOrderPayment(amount));
        }
        draft.comment = state.comment;
        return getOrder(draft);
    }

    // Reads the next order number, the sign-in preferences and the clock. The record has id -1,
    // nusk_id -1 and is_uploaded false.
    static OrderModel getOrder(const OrderDraft& draft);

    // The next order number, "0001" to "0999", then "1000" and on without limit; it starts
    // again at "0001" when it reaches the preference orderNoLimit. It follows the highest of
    // check_no, the last number given out (last_given_check_no) and the number of the latest
    // sale in the box "orders", so a check_no lost to damage never gives a number again, also
    // after a shift close emptied the box. Reading it uses up nothing: a number is used only by
    // a stored sale (addToOrders), so a sale that could not be stored leaves no gap.
    static std::string getOrderNo();

    // Stores the order in the box "orders" in one write, under the key the box hands out next,
    // with that key as its nusk_id; returns the stored record. Throws the write's failure,
    // having stored nothing. Then check_no and last_given_check_no take the order's number;
    // should that write fail, the stored sale still holds it, and the sale counts all the same.
    static OrderModel addToOrders(const OrderModel& order);

    // The preferences that bring check_no and last_given_check_no up to the latest stored sale,
    // for the write that goes before the stored sales are emptied; none while they are up to
    // date.
    static std::vector<std::pair<std::string, store::Value>> orderNumberToKeep();
    // Writes them when there are any; throws what the write throws.
    static void keepOrderNumber();
};

} // namespace zorv

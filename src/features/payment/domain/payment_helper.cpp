#include "features/payment/domain/payment_helper.h"

#include "storage/nusk/nusk_boxes.h"
#include "utils/format/local_date_time.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "utils/time/clock.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace zorv {

namespace {

Q_LOGGING_CATEGORY(lcPayment, "zorv.payment", QtInfoMsg)

LocalDateTime localDateTimeOf(const QDateTime& moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    return LocalDateTime {date.year(), date.month(), date.day(), time.hour(), time.minute(),
        time.second(), time.msec() * 1000};
}

// The number a receipt number carries ("ZV-0042" gives 42), or none.
std::optional<std::int64_t> numberOf(const std::string& externalId)
{
    if (!externalId.starts_with("ZV-") || externalId.size() == 3) {
        return std::nullopt;
    }
    const std::string digits = externalId.substr(3);
    if (digits.size() > 15 || !std::all_of(digits.begin(), digits.end(), [](char c) {
            return c >= '0' && c <= '9';
        })) {
        return std::nullopt;
    }
    return std::stoll(digits);
}

// The number of the latest sale still stored, or 0. Sales are stored under ascending keys, so
// the latest is the one under the highest key that carries a number.
std::int64_t latestStoredOrderNumber()
{
    auto orders = NuskBoxes::getOrders();
    const std::vector<store::Key> keys = orders.keys();
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        const auto order = orders.get(*key);
        if (const auto number = order ? numberOf(order->externalId) : std::nullopt) {
            return *number;
        }
    }
    return 0;
}

std::int64_t recordedOrderNumber()
{
    return std::max(Pref::getInt(PrefKeys::check_no, PrefDefaults::check_no),
        Pref::getInt(PrefKeys::last_given_check_no, PrefDefaults::check_no));
}

// One write: check_no goes last, so a write cut short at the end of the file still leaves the
// other.
std::vector<std::pair<std::string, store::Value>> numberEntries(std::int64_t number)
{
    return {{PrefKeys::last_given_check_no, store::Value(number)},
        {PrefKeys::check_no, store::Value(number)}};
}

} // namespace

std::string PaymentHelper::getOrderNo()
{
    // Three places remember the last number, and damage rarely takes them all: check_no, the
    // last number given out (its own frame of the preferences, so the shift close, which
    // empties the sales, leaves it) and the latest stored sale. The highest of them counts.
    std::int64_t next = std::max(recordedOrderNumber(), latestStoredOrderNumber()) + 1;
    const std::int64_t limit = Pref::getInt(PrefKeys::orderNoLimit, PrefDefaults::orderNoLimit);
    if (next == limit) {
        next = 1;
    }
    char digits[24];
    std::snprintf(digits, sizeof digits, "%04lld", static_cast<long long>(next));
    return digits;
}

std::vector<std::pair<std::string, store::Value>> PaymentHelper::orderNumberToKeep()
{
    const std::int64_t latest = latestStoredOrderNumber();
    if (latest == 0 || latest == recordedOrderNumber()) {
        return {};
    }
    return numberEntries(latest);
}

void PaymentHelper::keepOrderNumber()
{
    auto entries = orderNumberToKeep();
    if (!entries.empty()) {
        Pref::setAll(std::move(entries));
    }
}

OrderModel PaymentHelper::getOrder(const OrderDraft& draft)
{
    const LocalDateTime now = localDateTimeOf(Clock::current().now());

    OrderModel order;
    order.id = -1;
    order.store
        = IdNameModel {Pref::getInt(PrefKeys::current_store_id, PrefDefaults::current_store_id),
            Pref::getString(PrefKeys::current_store_name, PrefDefaults::current_store_nameInOrder)};
    order.cashBox = IdNameModel::getCashBox();
    order.createdAt = now.toString();
    order.type = ValueLabelModel {"sale", ""};
    order.status = ValueLabelModel {"finished", "finished"};
    order.externalId = "ZV-" + getOrderNo();
    order.cashier = IdNameModel::getCashier();
    if (draft.client) {
        order.clientFullName = draft.client->name;
        order.clientId = draft.client->id;
    }
    order.totalPrice = draft.totalPrice;
    order.items = draft.items;
    order.payments = draft.payments;
    order.startedAt = localDateTimeOf(draft.startedAt).toIso8601String();
    order.finishedAt = now.toIso8601String();
    order.totalDiscount = 0;
    order.createdBy = CreatedByModel::empty();
    order.parentId = -1;
    order.changeAmount = draft.mustPay < 0 ? -draft.mustPay : 0;
    order.isUploaded = false;
    order.nuskId = -1;
    if (!draft.comment.empty()) {
        order.comment = draft.comment;
    }
    return order;
}

OrderModel PaymentHelper::addToOrders(const OrderModel& order)
{
    auto orders = NuskBoxes::getOrders();
    // The key add() would hand out, taken first so that the record is written once, already
    // knowing its key: a sale is never stored without it.
    const std::int64_t key = orders.impl().keystore().autoIncrement();
    OrderModel stored = order.copyWith({.nuskId = key});
    orders.put(key, stored);
    // The stored sale holds its number from now on; the counter follows it for the time the
    // sales are emptied, and the shift's close and opening bring it up to date should this
    // write fail.
    if (const auto number = numberOf(stored.externalId)) {
        try {
            Pref::setAll(numberEntries(*number));
        } catch (const std::exception& e) {
            qCWarning(lcPayment, "The receipt counter follows the stored sales: %s", e.what());
        }
    }
    return stored;
}

} // namespace zorv

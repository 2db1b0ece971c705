#include "features/payment/domain/payment_helper.h"

#include "storage/nusk/nusk_boxes.h"
#include "utils/format/local_date_time.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "utils/time/clock.h"

#include <cstdio>

namespace zorv {

namespace {

LocalDateTime localDateTimeOf(const QDateTime& moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    return LocalDateTime {date.year(), date.month(), date.day(), time.hour(), time.minute(),
        time.second(), time.msec() * 1000};
}

} // namespace

std::string PaymentHelper::getOrderNo()
{
    const std::int64_t next = Pref::getInt(PrefKeys::check_no, PrefDefaults::check_no) + 1;
    const std::int64_t limit = Pref::getInt(PrefKeys::orderNoLimit, PrefDefaults::orderNoLimit);
    if (next == limit) {
        Pref::setInt(PrefKeys::check_no, 1);
        return "0001";
    }
    Pref::setInt(PrefKeys::check_no, next);
    char digits[24];
    std::snprintf(digits, sizeof digits, "%04lld", static_cast<long long>(next));
    return digits;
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
    OrderModel stored = order.copyWith(key);
    orders.put(key, stored);
    return stored;
}

} // namespace zorv

#include "features/orders/domain/orders_use_case.h"

#include "app/api/api_provider.h"
#include "app/async/async_error_hook.h"
#include "app/async/spawn.h"
#include "app/navigation/app_navigation.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "l10n/storage_error_text.h"
#include "l10n/texts/orders.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

namespace zorv {

namespace {

struct UnsentOrder {
    store::Key key;
    OrderModel order;
};

// What this run of the till knows beyond the stored data.
struct UploadMemory {
    bool running = false;
    // The last clear of the preference failed: a true there is this run's own leftover, not
    // an upload that runs.
    bool flagLeftSet = false;
    // Accepted by the back office, their marks not stored yet (the orders as marked).
    std::vector<UnsentOrder> accepted;
    // The stored data these belong to: a clearing, or the box closed (as at a stop), forgets
    // them.
    std::uint64_t clearCount = 0;
    std::optional<store::Box<OrderModel>> orders;
};

UploadMemory& memory()
{
    static UploadMemory m;
    if (m.clearCount != NuskBoxes::clearCount() || !m.orders || !m.orders->isOpen()) {
        m.accepted.clear();
        m.clearCount = NuskBoxes::clearCount();
        m.orders = NuskBoxes::getOrders();
    }
    return m;
}

// The keys of the unsent orders in key order, the orders read in place.
std::vector<store::Key> unsentKeys()
{
    std::vector<store::Key> keys;
    const auto values = NuskBoxes::getOrders().values();
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (!it->isUploaded) {
            keys.push_back(it.key());
        }
    }
    return keys;
}

// The orders stored when an upload begins: the integer keys from the box's first up to its
// last handed out (the sales are stored under ascending integer keys).
struct PendingKeys {
    std::int64_t next = 0;
    std::int64_t last = -1;
};

PendingKeys pendingKeys()
{
    auto orders = NuskBoxes::getOrders();
    const auto values = orders.values();
    const auto first = values.begin();
    if (first == values.end() || !first.key().isInt()) {
        return {};
    }
    return {first.key().asInt(), orders.impl().keystore().lastAutoIncrement()};
}

// The next batch of at most batchSize unsent orders among the pending keys, read in place: an
// upload copies only the batch it posts, however many wait. A shift close or the marks of
// earlier acceptances may have changed the box meanwhile.
std::vector<UnsentOrder> nextBatch(PendingKeys& pending)
{
    std::vector<UnsentOrder> batch;
    auto orders = NuskBoxes::getOrders();
    while (pending.next <= pending.last && batch.size() < OrdersUseCase::batchSize) {
        const store::Key key(pending.next++);
        if (const store::Value* value = orders.impl().find(key)) {
            const OrderModel& order = store::Box<OrderModel>::unwrap(*value);
            if (!order.isUploaded) {
                batch.push_back({key, order});
            }
        }
    }
    return batch;
}

bool holds(const std::vector<UnsentOrder>& orders, const store::Key& key)
{
    return std::any_of(
        orders.begin(), orders.end(), [&](const UnsentOrder& order) { return order.key == key; });
}

// The order marked uploaded, under the entry's own key (which an order written by an older
// program may not hold in nusk_id).
UnsentOrder marked(const UnsentOrder& order)
{
    const std::int64_t nuskId = order.key.isInt() ? order.key.asInt() : order.order.nuskId;
    return {order.key, order.order.copyWith({.nuskId = nuskId, .isUploaded = true})};
}

// Adds to the run's memory the accepted orders the preference names that are still unsent.
void recallStoredAcceptances(UploadMemory& m)
{
    const std::string text = Pref::getString(PrefKeys::uploaded_orders_not_marked, "");
    if (text.empty()) {
        return;
    }
    const Json noted = Json::parse(text, nullptr, false);
    if (!noted.is_array()) {
        return;
    }
    auto orders = NuskBoxes::getOrders();
    for (const store::Key& key : unsentKeys()) {
        if (!key.isInt() || holds(m.accepted, key)) {
            continue;
        }
        const auto order = orders.get(key);
        for (const Json& entry : noted) {
            if (order && entry.is_object() && entry.value("key", Json()) == Json(key.asInt())
                && entry.value("external_id", Json()) == Json(order->externalId)) {
                m.accepted.push_back(marked({key, *order}));
                break;
            }
        }
    }
}

// Writes the run's accepted orders to the preference (an empty text when none is left).
void noteAcceptances(const UploadMemory& m)
{
    Json noted = Json::array();
    for (const UnsentOrder& order : m.accepted) {
        if (order.key.isInt()) {
            noted.push_back({{"key", order.key.asInt()}, {"external_id", order.order.externalId}});
        }
    }
    Pref::setString(PrefKeys::uploaded_orders_not_marked, noted.empty() ? "" : noted.dump());
}

// Stores the marks of the accepted orders still in the box; throws what the write threw, the
// orders then still remembered.
void storeMarks(UploadMemory& m)
{
    if (m.accepted.empty()) {
        return;
    }
    auto orders = NuskBoxes::getOrders();
    std::vector<std::pair<store::Key, OrderModel>> marks;
    for (const UnsentOrder& order : m.accepted) {
        // Skips entries removed meanwhile (a shift close empties the box).
        if (orders.containsKey(order.key)) {
            marks.emplace_back(order.key, order.order);
        }
    }
    orders.putAll(std::move(marks));
    m.accepted.clear();
}

// The upload's steps after the flag is set; returns what the cashier must be told, if any.
QCoro::Task<std::optional<QString>> uploadBatches(UploadReport* report)
{
    UploadMemory& m = memory();
    recallStoredAcceptances(m);
    // Orders the back office has already: their marks first, and they are never posted again.
    if (!m.accepted.empty()) {
        try {
            storeMarks(m);
        } catch (const std::exception& e) {
            co_return texts::ordersSentNotMarked(storageErrorText(e));
        }
    }
    if (!Pref::getString(PrefKeys::uploaded_orders_not_marked, "").empty()) {
        try {
            noteAcceptances(m);
        } catch (const std::exception&) {
            // Stale entries name orders now marked: they are skipped when read.
        }
    }
    // Fixed now: a sale stored while the upload runs waits for the next one.
    PendingKeys pending = pendingKeys();
    for (std::vector<UnsentOrder> batch = nextBatch(pending); !batch.empty();
         batch = nextBatch(pending)) {
        Json body = Json::array();
        for (const UnsentOrder& order : batch) {
            body.push_back(order.order.toApi());
        }
        // A named task: GCC 12 destroys temporaries of a co_await expression twice.
        QCoro::Task<ResponseModel> post
            = ApiProvider::postResponse(OrdersUseCase::uploadPath, std::move(body));
        const ResponseModel reply = co_await std::move(post);
        if (!reply.success) {
            if (report != nullptr) {
                report->refused = reply;
            }
            co_return std::nullopt;
        }
        if (report != nullptr) {
            report->sent += batch.size();
        }
        UploadMemory& after = memory();
        for (const UnsentOrder& order : batch) {
            after.accepted.push_back(marked(order));
        }
        try {
            storeMarks(after);
        } catch (const std::exception& e) {
            try {
                noteAcceptances(after);
            } catch (const std::exception&) {
                // Kept for this run only: told below.
            }
            // No further post while the marks cannot be stored.
            co_return texts::ordersSentNotMarked(storageErrorText(e));
        }
    }
    co_return std::nullopt;
}

} // namespace

std::vector<OrderModel> OrdersUseCase::unsentOrders()
{
    std::vector<OrderModel> orders;
    for (const OrderModel& order : NuskBoxes::getOrders().values()) {
        if (!order.isUploaded) {
            orders.push_back(order);
        }
    }
    return orders;
}

QCoro::Task<> OrdersUseCase::sendUnsentOrders(UploadReport* report)
{
    // Read and set before the first wait: of two uploads started back to back only the first
    // runs.
    UploadMemory& m = memory();
    if (m.running || (Pref::getBool(PrefKeys::isSendOrdersInProgress) && !m.flagLeftSet)) {
        if (report != nullptr) {
            report->alreadyRunning = true;
        }
        co_return;
    }
    try {
        Pref::setBool(PrefKeys::isSendOrdersInProgress, true);
    } catch (const std::exception& e) {
        // Nothing is posted that the till might not be able to mark.
        throw OrderUploadNotStored(e, texts::ordersNotSent(storageErrorText(e)));
    }
    m.running = true;
    m.flagLeftSet = false;
    std::exception_ptr failure;
    std::optional<QString> told;
    try {
        QCoro::Task<std::optional<QString>> upload = uploadBatches(report);
        told = co_await std::move(upload);
    } catch (...) {
        failure = std::current_exception();
    }
    UploadMemory& done = memory();
    done.running = false;
    // On every way out, a failed post or mark included.
    try {
        Pref::setBool(PrefKeys::isSendOrdersInProgress, false);
    } catch (const std::exception&) {
        // The run's flag says no upload runs; start-up clears the stored one.
        done.flagLeftSet = true;
        reportAsyncError(std::current_exception());
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (told) {
        throw OrderUploadNotStored(std::runtime_error("the upload's marks were not stored"), *told);
    }
}

std::size_t OrdersUseCase::unsentCount()
{
    std::size_t count = 0;
    for (const OrderModel& order : NuskBoxes::getOrders().values()) {
        count += order.isUploaded ? 0 : 1;
    }
    return count;
}

void OrdersUseCase::startUpload()
{
    spawn([]() -> QCoro::Task<> {
        try {
            QCoro::Task<> upload = sendUnsentOrders();
            co_await std::move(upload);
        } catch (const OrderUploadNotStored& e) {
            if (AppNavigation::hasNavigator()) {
                spawn(appShowDialog(new AppInfoDialog(e.told)));
            } else {
                throw;
            }
        }
    }());
}

} // namespace zorv

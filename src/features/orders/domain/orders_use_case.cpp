#include "features/orders/domain/orders_use_case.h"

#include "app/api/api_provider.h"
#include "app/async/async_error_hook.h"
#include "app/async/spawn.h"
#include "app/navigation/app_navigation.h"
#include "features/common/data/models/json_read.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/orders/domain/orders_search.h"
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

// The orders as the preference notes them: {"key", "external_id"} each.
Json noted(const std::vector<UnsentOrder>& orders)
{
    Json entries = Json::array();
    for (const UnsentOrder& order : orders) {
        if (order.key.isInt()) {
            entries.push_back(
                {{"key", order.key.asInt()}, {"external_id", order.order.externalId}});
        }
    }
    return entries;
}

// Writes the run's accepted orders to the preference (an empty text when none is left).
void noteAcceptances(const UploadMemory& m)
{
    const Json entries = noted(m.accepted);
    Pref::setString(PrefKeys::uploaded_orders_not_marked, entries.empty() ? "" : entries.dump());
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

// The unsent orders that an earlier post may have brought to the back office: those the
// preference orders_being_posted names (by key and receipt number), not already remembered as
// accepted.
std::vector<UnsentOrder> maybePosted(const UploadMemory& m)
{
    std::vector<UnsentOrder> out;
    const Json entries
        = Json::parse(Pref::getString(PrefKeys::orders_being_posted, ""), nullptr, false);
    if (!entries.is_array()) {
        return out;
    }
    auto orders = NuskBoxes::getOrders();
    for (const Json& entry : entries) {
        if (!entry.is_object() || !entry.value("key", Json()).is_number_integer()) {
            continue;
        }
        const store::Key key(entry["key"].get<std::int64_t>());
        const auto order = orders.get(key);
        if (order && !order->isUploaded && entry.value("external_id", Json()) == order->externalId
            && !holds(m.accepted, key) && !holds(out, key)) {
            out.push_back({key, *order});
        }
    }
    return out;
}

// Whether the back office's search answer holds the order: its receipt number and its total.
bool foundIn(const ResponseModel& reply, const OrderModel& order)
{
    const Json* found = json::find(reply.data, "orders");
    if (found == nullptr || !found->is_array()) {
        return false;
    }
    for (const Json& other : *found) {
        if (other.is_object() && other.value("external_id", Json()) == order.externalId
            && other.value("total_price", Json()).is_number()
            && other["total_price"].get<double>() == static_cast<double>(order.totalPrice)) {
            return true;
        }
    }
    return false;
}

// What the cashier reads when a write before a post is refused: how many went out before it.
QString notSentText(const UploadReport* report, const std::exception& e)
{
    const std::size_t sent = report != nullptr ? report->sent : 0;
    if (sent == 0) {
        return texts::ordersNotSent(storageErrorText(e));
    }
    return texts::ordersPartlySent(static_cast<qsizetype>(sent),
        static_cast<qsizetype>(OrdersUseCase::unsentCount()), storageErrorText(e));
}

// How the upload ended, for the writes on its way out.
struct UploadEnd {
    // The preference orders_being_posted names sales still to be looked up.
    bool postsUnresolved = false;
    // What the cashier must be told, if anything.
    std::optional<QString> told;
};

// The upload's steps once the run's flag is set; sets the stored flag with the first post.
QCoro::Task<UploadEnd> uploadBatches(UploadReport* report)
{
    UploadEnd end;
    UploadMemory& m = memory();
    recallStoredAcceptances(m);
    // Orders the back office has already: their marks first, and they are never posted again.
    if (!m.accepted.empty()) {
        try {
            storeMarks(m);
        } catch (const std::exception& e) {
            end.told = texts::ordersSentNotMarked(storageErrorText(e));
            co_return end;
        }
    }
    if (!Pref::getString(PrefKeys::uploaded_orders_not_marked, "").empty()) {
        try {
            noteAcceptances(m);
        } catch (const std::exception&) {
            // Stale entries name orders now marked: they are skipped when read.
        }
    }
    // A post whose answer was not stored (refused writes, no answer, a stop): each of its sales
    // is looked up by its receipt number; the back office's own is marked, the rest go again.
    std::vector<UnsentOrder> unresolved = maybePosted(m);
    end.postsUnresolved = !unresolved.empty();
    for (const UnsentOrder& order : unresolved) {
        QCoro::Task<ResponseModel> search = OrdersSearch::searchOrders(order.order.externalId);
        const ResponseModel reply = co_await std::move(search);
        if (!reply.success) {
            if (report != nullptr) {
                report->refused = reply;
            }
            co_return end;
        }
        if (foundIn(reply, order.order)) {
            memory().accepted.push_back(marked(order));
        }
    }
    UploadMemory& looked = memory();
    if (!looked.accepted.empty()) {
        try {
            storeMarks(looked);
        } catch (const std::exception& e) {
            end.told = texts::ordersSentNotMarked(storageErrorText(e));
            co_return end;
        }
    }
    // Fixed now: a sale stored while the upload runs waits for the next one.
    PendingKeys pending = pendingKeys();
    bool first = true;
    for (std::vector<UnsentOrder> batch = nextBatch(pending); !batch.empty();
         batch = nextBatch(pending)) {
        // What is about to be posted is stored first, with the flag for the first post: a
        // refused write posts nothing, and once it is stored no answer can go unrecorded.
        try {
            std::vector<std::pair<std::string, store::Value>> entries {
                {PrefKeys::orders_being_posted, noted(batch).dump()}};
            if (first) {
                entries.emplace_back(PrefKeys::isSendOrdersInProgress, true);
            }
            Pref::setAll(std::move(entries));
        } catch (const std::exception& e) {
            end.told = notSentText(report, e);
            co_return end;
        }
        first = false;
        end.postsUnresolved = true;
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
            co_return end;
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
                // The sales stay noted as posted: after a restart they are looked up.
            }
            // No further post while the marks cannot be stored.
            end.told = texts::ordersSentNotMarked(storageErrorText(e));
            co_return end;
        }
        end.postsUnresolved = false;
    }
    co_return end;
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
    m.running = true;
    m.flagLeftSet = false;
    std::exception_ptr failure;
    UploadEnd end;
    try {
        QCoro::Task<UploadEnd> upload = uploadBatches(report);
        end = co_await std::move(upload);
    } catch (...) {
        failure = std::current_exception();
        // A post may have gone without its answer: its sales stay noted, to be looked up.
        end.postsUnresolved = true;
    }
    UploadMemory& done = memory();
    done.running = false;
    // On every way out, a failed post or mark included: the flag cleared, and the posted sales'
    // note once each of them is marked.
    std::vector<std::pair<std::string, store::Value>> entries;
    if (Pref::getBool(PrefKeys::isSendOrdersInProgress)) {
        entries.emplace_back(PrefKeys::isSendOrdersInProgress, false);
    }
    if (!end.postsUnresolved && !Pref::getString(PrefKeys::orders_being_posted, "").empty()) {
        entries.emplace_back(PrefKeys::orders_being_posted, std::string());
    }
    if (!entries.empty()) {
        try {
            Pref::setAll(std::move(entries));
        } catch (const std::exception&) {
            // The run's flag says no upload runs; start-up clears the stored one. A note left
            // names sales now marked, or to be looked up: either way none is posted blind.
            done.flagLeftSet = Pref::getBool(PrefKeys::isSendOrdersInProgress);
            reportAsyncError(std::current_exception());
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (end.told) {
        throw OrderUploadNotStored(
            std::runtime_error("the upload's writes were not stored"), *end.told);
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

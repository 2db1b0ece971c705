/*
 * Drives the sync as a chain of events. Prepare builds one entry per kind, start queues the first
 * kind, and each queue event runs that kind's step and then adds the next kind, until after
 * products the check decides the outcome. Every step works on the shared state: it marks its entry
 * in progress, then done or failed, and stops once publish reports the controller closed.
 * Single-record kinds keep one record in the preferences. Listed kinds fetch page 1, store records
 * in their box and then write their last-sync time.
 */
#include "features/sync/presentation/bloc/sync_bloc.h"

#include "app/async/async_error_hook.h"
#include "app/async/pending_wait.h"
#include "app/navigation/app_navigation.h"
#include "features/access_level/data/models/employee_model.h"
#include "features/authentication/data/models/cash_box_model.h"
#include "features/authentication/data/models/organization_model.h"
#include "features/authentication/data/models/store_model.h"
#include "features/client/data/models/client_model.h"
#include "features/sell/data/models/brand_model.h"
#include "features/sell/data/models/category_model.h"
#include "features/sell/data/models/product_model.h"
#include "features/sync/domain/sync_use_case.h"
#include "features/sync/domain/wait_a_while.h"
#include "l10n/storage_error_text.h"
#include "l10n/texts/sync.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/format/local_date_time.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "utils/time/clock.h"

#include <map>
#include <stdexcept>

namespace zorv {

namespace {

// Thirty records of every listed kind, as the back office's first page would hold.
constexpr std::int64_t kSampleCount = 30;

// Splits the program clock's current time into date and time fields; the last field receives
// milliseconds times 1000, so 12:30:05.250 gives 250000.
LocalDateTime localNow()
{
    const QDateTime now = Clock::current().now();
    const QDate d = now.date();
    const QTime t = now.time();
    return LocalDateTime {
        d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec() * 1000};
}

// Steps through SyncFor by its numeric value, so the queue order is the enumeration order and
// products must stay last. From brands it yields categories, then products, then nothing, which
// ends the queue.
std::optional<SyncFor> nextKind(SyncFor kind)
{
    if (kind == SyncFor::products) {
        return std::nullopt;
    }
    return static_cast<SyncFor>(static_cast<int>(kind) + 1);
}

// Collapses the records to one per id, the last in the input winning, and returns them sorted by
// id because std::map orders its keys. For example, ids 5, 3, 5 give entries for 3 and for the
// second 5. The map only holds pointers into records, which are copied out before returning.
template <class T> std::vector<std::pair<store::Key, T>> byId(const std::vector<T>& records)
{
    std::map<std::int64_t, const T*> latest;
    for (const T& record : records) {
        latest[record.id] = &record; // a later record with the same id wins
    }
    std::vector<std::pair<store::Key, T>> entries;
    entries.reserve(latest.size());
    for (const auto& [id, record] : latest) {
        entries.emplace_back(id, *record);
    }
    return entries;
}

// Converts each id to a store key, keeping order and duplicates.
std::vector<store::Key> keysOf(const std::vector<std::int64_t>& ids)
{
    return std::vector<store::Key>(ids.begin(), ids.end());
}

// Employees, clients, brands and categories drop the removed ids first.
template <class T>
void removeThenPut(
    store::Box<T> box, const std::vector<T>& records, const std::vector<std::int64_t>& removed)
{
    // An empty removed list skips deleteAll, so a step that passes {} only puts.
    if (!removed.empty()) {
        box.deleteAll(keysOf(removed));
    }
    // Putting after deleting means an id that is both removed and sent ends up stored; products
    // reverse the order, so there the same id ends up deleted.
    box.putAll(byId(records));
}

void putThenRemoveProducts(
    const std::vector<ProductModel>& records, const std::vector<std::int64_t>& removed)
{
    // The products box is fetched only when this store operation runs, which is after a successful
    // reply.
    auto box = NuskBoxes::getProducts();
    // Put first, delete second: an id present in both lists is gone afterwards, unlike the other
    // listed kinds.
    box.putAll(byId(records));
    if (!removed.empty()) {
        box.deleteAll(keysOf(removed));
    }
}

// Returns a deferred write: the time is read when the function runs, after the kind's records are
// stored, not when the step is built. Only the pointer is captured, so the key text must outlive
// the returned function.
std::function<void()> writeSyncTime(const char* key)
{
    return [key] { Pref::setString(key, syncTimeNow()); };
}

// What the cashier is told of a write that failed: its cause in the screen's language. The
// error itself goes to the error reports.
std::string failureText(const std::exception_ptr& error)
{
    // Rethrowing is how the stored exception is inspected: std::exception types get the localized
    // storage cause, and anything else falls back to describeError.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return texts::syncNotSaved(storageErrorText(e)).toStdString();
    } catch (...) {
        return describeError(error);
    }
}

} // namespace

// Same clock reading as localNow, in ISO 8601 form; get_last_update is written with toString
// instead, not in this form.
std::string syncTimeNow()
{
    return localNow().toIso8601String();
}

// Registers one handler per event type. Queue and check events are added only from inside these
// handlers; the page adds the others.
SyncBloc::SyncBloc(std::function<void()> closeDialog)
    : Bloc(SyncState {})
    , closeDialog_(std::move(closeDialog))
{
    on<SyncPrepareEvent>(&SyncBloc::_prepare);
    on<SyncStartEvent>(&SyncBloc::_start);
    on<SyncQueueEvent>(&SyncBloc::_queue);
    on<SyncCheckEvent>(&SyncBloc::_check);
    on<SyncEnterIntentEvent>(&SyncBloc::_enterIntent);
    on<SyncShowSingleErrorEvent>(&SyncBloc::_showSingleError);
    on<SyncCallSomeFailSomeSuccessEvent>(&SyncBloc::_callSomeFailSomeSuccess);
    on<SyncGetEmployeesEvent>(&SyncBloc::_getEmployees);
}

// Every state change of a run goes through here. A false return tells the caller the controller is
// closed, and it must stop before writing anything more.
bool SyncBloc::publish(SyncState next)
{
    if (isClosed()) {
        return false;
    }
    emitState(std::move(next));
    return true;
}

// Takes repos by value and returns the edited copy, so callers pass state().repos without changing
// the current state. The error defaults to none, so marking a kind in progress or done drops an
// earlier failure's text.
SyncRepos SyncBloc::_getEditedRepos(
    CompletionStatus status, SyncRepos repos, SyncFor kind, std::optional<std::string> error)
{
    repos[kind] = SyncRepo {kind, status, std::move(error)};
    return repos;
}

// Also points syncFor at the failed kind. Status is left as it was, usually loading; only the
// check turns failures into someFailSomeSuccess.
void SyncBloc::markFailed(SyncFor kind, std::string error)
{
    publish(state().copyWith(
        {.repos = _getEditedRepos(CompletionStatus::failed, state().repos, kind, std::move(error)),
            .syncFor = kind}));
}

QCoro::Task<> SyncBloc::_prepare(const SyncPrepareEvent& e)
{
    // Kept so that a later start event, including a retry, knows where the queue begins.
    syncType_ = e.type;
    SyncRepos repos;
    // A partial run covers brands, categories and products; every other type covers every kind
    // from organization through products.
    const SyncFor first = e.type == SyncType::partially ? SyncFor::brands : SyncFor::organization;
    for (std::optional<SyncFor> kind = first; kind; kind = nextKind(*kind)) {
        repos[*kind] = SyncRepo {*kind, CompletionStatus::initial, std::nullopt};
    }
    // Replaces the whole map, so entries of an earlier run disappear, while status and the other
    // fields stay.
    publish(state().copyWith({.repos = std::move(repos)}));
    // Only getData starts by itself; other types wait for a start event, for example from Enter.
    if (e.type == SyncType::getData) {
        add(SyncStartEvent {});
    }
    co_return;
}

QCoro::Task<> SyncBloc::_start(const SyncStartEvent&)
{
    // Without a prepare there is no first kind to choose; this includes Enter pressed in the
    // initial state before any prepare.
    if (!syncType_) {
        throw std::logic_error("a sync was started before it was prepared");
    }
    // A retry starts again from the first kind. Old failed entries stay until their kind is
    // reached and marked in progress.
    add(SyncQueueEvent {
        *syncType_ == SyncType::partially ? SyncFor::brands : SyncFor::organization});
    co_return;
}

QCoro::Task<> SyncBloc::_queue(const SyncQueueEvent& e)
{
    std::optional<std::string> failure;
    try {
        // Failed replies are handled inside the step; only exceptions, such as a throwing write,
        // reach the handlers below.
        co_await runStep(e.syncFor);
    } catch (const WaitEnded&) {
        throw; // the window closed: the run goes with it
    } catch (...) {
        // A write that fails fails its kind, and the cashier is told; the rest of the run
        // still goes.
        failure = failureText(std::current_exception());
        reportAsyncError(std::current_exception());
    }
    // After a close nothing is marked or queued, so the chain of queue events stops here.
    if (isClosed()) {
        co_return;
    }
    if (failure) {
        // Applied after the closed check, so a closed controller gets no further state; it
        // overrides whatever entry the step left for this kind.
        markFailed(e.syncFor, *failure);
    }
    // Each kind queues the next as a new event, so the run advances one event at a time and the
    // check runs only after products.
    if (const auto next = nextKind(e.syncFor)) {
        add(SyncQueueEvent {*next});
    } else {
        add(SyncCheckEvent {});
    }
}

// Not a coroutine: each case hands back its step's task, whose frame holds the step's
// arguments, so nothing of this frame has to live across the step's waits.
QCoro::Task<> SyncBloc::runStep(SyncFor kind)
{
    switch (kind) {
    case SyncFor::organization:
        // The id is read from the preferences when the step is built, and the request task is
        // created before singleResult publishes the in-progress state.
        return singleResult<OrganizationModel>(
            SyncUseCase::getOrganizationById(Pref::getInt(
                PrefKeys::current_organization_id, PrefDefaults::current_organization_id)),
            kind, [](const Json&) { return OrganizationModel {}.getMock(); },
            [](const OrganizationModel& m) { m.toPref(); });
    case SyncFor::store:
        return singleResult<StoreModel>(
            SyncUseCase::getStore(
                Pref::getInt(PrefKeys::current_store_id, PrefDefaults::current_store_id)),
            kind, [](const Json&) { return StoreModel {}.getMock(); },
            [](const StoreModel& m) { m.toPref(); });
    case SyncFor::cashBox:
        return singleResult<CashBoxModel>(
            SyncUseCase::getCashBoxById(Pref::getInt(PrefKeys::cashBoxId, PrefDefaults::cashBoxId)),
            kind, [](const Json&) { return CashBoxModel {}.getMock(0); },
            [](const CashBoxModel& m) { m.toPref(); });
    case SyncFor::employee:
        return sinceLastSync<EmployeeModel>(kind, PrefKeys::lastSyncTimeOfUsers,
            &SyncUseCase::getEmployees, &NuskBoxes::getEmployees);
    case SyncFor::clients:
        return sinceLastSync<ClientModel>(kind, PrefKeys::lastSyncTimeOfClients,
            &SyncUseCase::getClients, &NuskBoxes::getClients);
    case SyncFor::brands:
        return sinceLastSync<BrandModel>(
            kind, PrefKeys::lastSyncTimeOfBrands, &SyncUseCase::getBrands, &NuskBoxes::getBrands);
    case SyncFor::categories:
        return sinceLastSync<CategoryModel>(kind, PrefKeys::lastSyncTimeOfCategories,
            &SyncUseCase::getCategories, &NuskBoxes::getCategories);
    // Products bypass sinceLastSync: they send only the page number, use the put-then-remove
    // order, and write their own sync time.
    case SyncFor::products:
        return paginationResult<ProductModel>(
            kind, [](std::int64_t i) { return ProductModel {}.getMock(i); },
            [](int page) { return SyncUseCase::getProducts(page); }, putThenRemoveProducts,
            writeSyncTime(PrefKeys::lastSyncTimeOfProducts));
    }
    // Reached only for a value outside the listed kinds, since every case returns.
    throw std::logic_error("no step for the kind " + enumName(kind));
}

template <class T>
QCoro::Task<> SyncBloc::sinceLastSync(SyncFor kind, const char* syncTimeKey, ListFetch fetch,
    store::Box<T> (*box)(), bool fromTheStart)
{
    // When starting from the start, an empty text is sent. Otherwise the kept time is sent, with
    // an empty default when none is stored yet, so a first sync sends the same text as
    // fromTheStart.
    std::string last = fromTheStart ? std::string {} : Pref::getString(syncTimeKey, "");
    // last is moved into the fetch lambda so it lives on in the task after this plain function
    // returns; the box getter is called only when storing.
    return paginationResult<T>(
        kind, [](std::int64_t i) { return T {}.getMock(i); },
        [last = std::move(last), fetch](int page) { return fetch(last, page); },
        [box](const std::vector<T>& records, const std::vector<std::int64_t>& removed) {
            removeThenPut(box(), records, removed);
        },
        writeSyncTime(syncTimeKey));
}

template <class T>
QCoro::Task<> SyncBloc::singleResult(QCoro::Task<ResponseModel> request, SyncFor kind,
    std::function<T(const Json&)> maker, std::function<void(const T&)> store)
{
    // Stops before awaiting the request when the controller is already closed.
    if (!publish(state().copyWith(
            {.repos = _getEditedRepos(CompletionStatus::inProgress, state().repos, kind),
                .status = StateStatus::loading,
                .syncFor = kind}))) {
        co_return;
    }
    const ResponseModel reply = co_await std::move(request);
    if (!reply.success) {
        // A failed reply ends this kind with the reply's message; nothing is stored and no
        // exception reaches the queue.
        markFailed(kind, reply.error.message);
        co_return;
    }
    co_await waitAWhile();
    // The stored record comes from maker given an empty JSON object, not from the reply. Each
    // maker passed by runStep ignores its argument and returns the kind's sample.
    store(maker(Json::object()));
    publish(state().copyWith(
        {.repos = _getEditedRepos(CompletionStatus::done, state().repos, kind), .syncFor = kind}));
}

template <class T>
QCoro::Task<> SyncBloc::paginationResult(SyncFor kind, std::function<T(std::int64_t)> maker,
    std::function<QCoro::Task<ResponseModel>(int)> fetcher,
    std::function<void(const std::vector<T>&, const std::vector<std::int64_t>&)> store,
    std::function<void()> closing)
{
    if (!publish(state().copyWith(
            {.repos = _getEditedRepos(CompletionStatus::inProgress, state().repos, kind),
                .status = StateStatus::loading,
                .syncFor = kind}))) {
        co_return;
    }
    // Only page 1 is requested; no further page is fetched.
    const ResponseModel reply = co_await fetcher(1);
    if (!reply.success) {
        markFailed(kind, reply.error.message);
        co_return;
    }
    co_await waitAWhile();
    std::vector<T> records;
    records.reserve(kSampleCount);
    // Builds records 0 to 29, each index passed to maker, which passes it to the kind's getMock.
    for (std::int64_t i = 0; i < kSampleCount; ++i) {
        records.push_back(maker(i));
    }
    // No removed ids are passed, so both store operations skip their deletes.
    store(records, {});
    // The percentage goes straight from 0 to 100 at the first listed kind; later kinds set 100
    // again, which leaves it unchanged.
    if (!publish(state().copyWith({.loadedPercentage = 100.0}))) {
        co_return;
    }
    if (!publish(
            state().copyWith({.repos = _getEditedRepos(CompletionStatus::done, state().repos, kind),
                .syncFor = kind}))) {
        co_return;
    }
    // The last-sync time is written only after both publishes succeed, so a run closed midway
    // keeps the old time.
    closing();
}

QCoro::Task<> SyncBloc::_check(const SyncCheckEvent&)
{
    // Any failed entry ends the run as someFailSomeSuccess without writing get_last_update;
    // copyWith also empties any earlier message.
    if (!state().getFailedRepos().empty()) {
        publish(state().copyWith({.status = StateStatus::someFailSomeSuccess}));
        co_return;
    }
    try {
        Pref::setString(PrefKeys::get_last_update, localNow().toString());
    } catch (...) {
        // The run's own last write failed: it ends as failed with that error, the kinds' rows
        // as they are, and a retry runs it again.
        reportAsyncError(std::current_exception());
        // The message is set after copyWith because copyWith always empties it.
        SyncState failed = state().copyWith({.status = StateStatus::someFailSomeSuccess});
        failed.message = failureText(std::current_exception());
        publish(std::move(failed));
        co_return;
    }
    publish(state().copyWith({.status = StateStatus::completed}));
}

QCoro::Task<> SyncBloc::_enterIntent(const SyncEnterIntentEvent&)
{
    // Enter starts from initial or someFailSomeSuccess, closes once completed, and is ignored
    // while loading or while a single error is shown.
    switch (state().status) {
    case StateStatus::initial:
    case StateStatus::someFailSomeSuccess:
        add(SyncStartEvent {});
        break;
    case StateStatus::completed:
        if (closeDialog_) {
            closeDialog_();
        } else {
            AppNavigation::pop();
        }
        break;
    case StateStatus::loading:
    case StateStatus::fail:
        break;
    }
    co_return;
}

QCoro::Task<> SyncBloc::_showSingleError(const SyncShowSingleErrorEvent& e)
{
    // failedRepo stays set after this view is left, because copyWith cannot clear an optional
    // field; only the next shown entry replaces it.
    publish(state().copyWith({.failedRepo = e.repo, .status = StateStatus::fail}));
    co_return;
}

QCoro::Task<> SyncBloc::_callSomeFailSomeSuccess(const SyncCallSomeFailSomeSuccessEvent&)
{
    // Returns from the single-error view to the list; the failed entries are unchanged.
    publish(state().copyWith({.status = StateStatus::someFailSomeSuccess}));
    co_return;
}

// Runs only the employee step, with no prepare or start, so it needs no sync type and leaves the
// other kinds' entries alone.
QCoro::Task<> SyncBloc::_getEmployees(const SyncGetEmployeesEvent&)
{
    std::optional<std::string> failure;
    try {
        // Without the last-updated key: every employee is read again.
        auto step = sinceLastSync<EmployeeModel>(SyncFor::employee, PrefKeys::lastSyncTimeOfUsers,
            &SyncUseCase::getEmployees, &NuskBoxes::getEmployees, true);
        co_await std::move(step);
    } catch (const WaitEnded&) {
        throw; // the window closed: the run goes with it
    } catch (...) {
        failure = failureText(std::current_exception());
        reportAsyncError(std::current_exception());
    }
    if (isClosed()) {
        co_return;
    }
    if (failure) {
        markFailed(SyncFor::employee, *failure);
    }
    // Completed is published even when the step failed. The failed entry stays in repos, and the
    // page then decides by whether any employee is stored.
    publish(state().copyWith({.status = StateStatus::completed}));
}

} // namespace zorv

#pragma once

#include "app/bloc/bloc.h"
#include "features/common/data/models/response_model.h"
#include "features/sync/presentation/bloc/sync_events.h"
#include "features/sync/presentation/bloc/sync_state.h"
#include "store/box/box.h"

#include <functional>
#include <optional>
#include <string>

namespace zorv {

// The sync: a queue of record kinds run one after another, each refreshed from the back
// office and written to its box or to the preferences.
//
//   SyncPrepareEvent(type)       builds one initial entry per kind of the run; getData starts
//   SyncStartEvent               queues the run's first kind (brands for partially)
//   SyncQueueEvent(kind)         runs the kind's step, then queues the next kind or the check
//   SyncCheckEvent               someFailSomeSuccess when a kind failed, else writes
//                                "get_last-update" and ends completed; when that write fails,
//                                someFailSomeSuccess with its cause as the state's message
//   SyncEnterIntentEvent         starts (initial, someFailSomeSuccess) or closes (completed)
//   SyncShowSingleErrorEvent     shows one failed entry (fail)
//   SyncCallSomeFailSomeSuccessEvent   back from it to the list of failed kinds
//   SyncGetEmployeesEvent        reads the employees alone, then ends completed
//
// A kind fails when its reply has no success flag (the reply's message) or when its write
// throws (its cause in the screen's language; the error itself goes to the asynchronous error
// hook); either way the queue goes on. Closing the controller ends a run at its next state
// change: nothing further is queued or written after it.
class SyncBloc final : public Bloc<SyncState, SyncPrepareEvent, SyncStartEvent, SyncQueueEvent,
                           SyncCheckEvent, SyncEnterIntentEvent, SyncShowSingleErrorEvent,
                           SyncCallSomeFailSomeSuccessEvent, SyncGetEmployeesEvent> {
public:
    // closeDialog runs for Enter once the run has completed; without one the topmost route
    // is popped.
    explicit SyncBloc(std::function<void()> closeDialog = {});

    std::optional<SyncType> syncType() const { return syncType_; }

private:
    QCoro::Task<> _prepare(const SyncPrepareEvent& e);
    QCoro::Task<> _start(const SyncStartEvent& e);
    QCoro::Task<> _queue(const SyncQueueEvent& e);
    QCoro::Task<> _check(const SyncCheckEvent& e);
    QCoro::Task<> _enterIntent(const SyncEnterIntentEvent& e);
    QCoro::Task<> _showSingleError(const SyncShowSingleErrorEvent& e);
    QCoro::Task<> _callSomeFailSomeSuccess(const SyncCallSomeFailSomeSuccessEvent& e);
    QCoro::Task<> _getEmployees(const SyncGetEmployeesEvent& e);

    // Runs the kind's step; throws what its writes throw.
    QCoro::Task<> runStep(SyncFor kind);
    // A listed kind asked for what changed since its last sync time: the removed ids are
    // dropped before the records are put, and the time is written last. From the start, the
    // kept time is not sent, so every record comes again.
    using ListFetch = QCoro::Task<ResponseModel> (*)(std::string lastSync, int page);
    template <class T>
    QCoro::Task<> sinceLastSync(SyncFor kind, const char* syncTimeKey, ListFetch fetch,
        store::Box<T> (*box)(), bool fromTheStart = false);

    // One record (the sample record of the kind) kept by its store operation.
    template <class T>
    QCoro::Task<> singleResult(QCoro::Task<ResponseModel> request, SyncFor kind,
        std::function<T(const Json&)> maker, std::function<void(const T&)> store);
    // Page 1 of a listed kind: thirty sample records, the store operation, then the closing
    // operation (the kind's last-sync time).
    template <class T>
    QCoro::Task<> paginationResult(SyncFor kind, std::function<T(std::int64_t)> maker,
        std::function<QCoro::Task<ResponseModel>(int)> fetcher,
        std::function<void(const std::vector<T>&, const std::vector<std::int64_t>&)> store,
        std::function<void()> closing);

    // Emits the state; false when the controller is closed, so the run must end.
    bool publish(SyncState next);
    void markFailed(SyncFor kind, std::string error);

    static SyncRepos _getEditedRepos(CompletionStatus status, SyncRepos repos, SyncFor kind,
        std::optional<std::string> error = std::nullopt);

    std::optional<SyncType> syncType_;
    std::function<void()> closeDialog_;
};

// The local time now, as the last-sync preferences keep it: ISO 8601 without zone.
std::string syncTimeNow();

} // namespace zorv

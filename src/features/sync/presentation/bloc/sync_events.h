/*
 * Events the sync controller handles; each struct carries only what its handler reads: a sync
 * type, a kind to run, or the entry to show.
 */
#pragma once

#include "features/sync/domain/sync_for.h"
#include "features/sync/domain/sync_type.h"

namespace zorv {

struct SyncPrepareEvent {
    SyncType type;
};
struct SyncStartEvent { };
struct SyncQueueEvent {
    SyncFor syncFor;
};
struct SyncCheckEvent { };
struct SyncEnterIntentEvent { };
struct SyncShowSingleErrorEvent {
    SyncRepo repo;
};
struct SyncCallSomeFailSomeSuccessEvent { };
struct SyncGetEmployeesEvent { };

} // namespace zorv

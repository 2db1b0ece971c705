#pragma once

#include "features/sync/domain/sync_for.h"
#include "utils/format/shared_enums.h"

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zorv {

// One entry per kind of the run; SyncFor's order is the queue order, so the map keeps it.
using SyncRepos = std::map<SyncFor, SyncRepo>;

struct SyncState {
    SyncRepos repos;
    SyncFor syncFor = SyncFor::organization;
    StateStatus status = StateStatus::initial;
    // Empty, but for a run whose last write ("get_last-update") failed: its cause in the
    // screen's language, shown with the list of failed kinds.
    std::string message;
    std::optional<SyncRepo> failedRepo;
    // What the first-download page shows: 0 until the first listed kind succeeds, then 100.
    double loadedPercentage = 0.0;

    bool operator==(const SyncState&) const = default;

    // The fields a copy replaces; a field left empty keeps its value. The message is always
    // reset to the empty text: a new step or view drops it.
    struct Changes {
        std::optional<SyncRepo> failedRepo = std::nullopt;
        std::optional<double> loadedPercentage = std::nullopt;
        std::optional<SyncRepos> repos = std::nullopt;
        std::optional<StateStatus> status = std::nullopt;
        std::optional<SyncFor> syncFor = std::nullopt;
    };
    SyncState copyWith(Changes changes) const;

    // The failed entries, in queue order.
    std::vector<SyncRepo> getFailedRepos() const;
    // The name of the kind under way, for the first-download page's status line.
    QString getStatusMessage() const;
};

// The kind's title in the sync dialog's rows.
QString syncForTitle(SyncFor kind);
// The kind's name in the lists of failed kinds: its enumeration name capitalised ("Cashbox").
QString syncForFailedName(SyncFor kind);

} // namespace zorv

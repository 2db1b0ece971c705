#pragma once

#include <optional>
#include <string>

namespace zorv {

// The record kinds of a sync, in queue order.
enum class SyncFor {
    organization,
    store,
    cashBox,
    employee,
    clients,
    brands,
    categories,
    products
};

// The progress of one kind.
enum class CompletionStatus { done, inProgress, failed, initial };

// The progress entry of one kind of a run.
struct SyncRepo {
    SyncFor syncFor = SyncFor::organization;
    CompletionStatus status = CompletionStatus::initial;
    // The failed reply's (or the failed write's) message; none unless failed.
    std::optional<std::string> error;

    bool operator==(const SyncRepo&) const = default;
};

// The kind's enumeration name: "organization", "cashBox", ...
std::string enumName(SyncFor kind);

} // namespace zorv

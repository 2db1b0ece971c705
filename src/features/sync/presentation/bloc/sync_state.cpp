/*
 * Builds new sync states from old ones and turns the state's kinds into the texts that the sync
 * views show.
 */
#include "features/sync/presentation/bloc/sync_state.h"

#include "l10n/texts/common.h"
#include "l10n/texts/sync.h"
#include "utils/format/text_extensions.h"

namespace zorv {

// Copies the whole state, then overwrites only the fields that are given. Because an empty
// optional means keep, failedRepo can be replaced but never cleared here. For example,
// copyWith({.status = completed}) keeps repos and syncFor and empties message.
SyncState SyncState::copyWith(Changes changes) const
{
    SyncState next = *this;
    if (changes.failedRepo) {
        next.failedRepo = std::move(changes.failedRepo);
    }
    if (changes.loadedPercentage) {
        next.loadedPercentage = *changes.loadedPercentage;
    }
    if (changes.repos) {
        next.repos = std::move(*changes.repos);
    }
    if (changes.status) {
        next.status = *changes.status;
    }
    if (changes.syncFor) {
        next.syncFor = *changes.syncFor;
    }
    next.message.clear();
    return next;
}

std::vector<SyncRepo> SyncState::getFailedRepos() const
{
    std::vector<SyncRepo> failed;
    // Walks the map in key order, so the failures come out in queue order.
    for (const auto& [kind, repo] : repos) {
        if (repo.status == CompletionStatus::failed) {
            failed.push_back(repo);
        }
    }
    return failed;
}

QString SyncState::getStatusMessage() const
{
    // The cash box and employee kinds use their own words on the progress line; every other kind
    // reuses its row title.
    switch (syncFor) {
    case SyncFor::cashBox:
        return QStringLiteral("Kassa");
    case SyncFor::employee:
        return localized(texts::kUsers);
    default:
        return syncForTitle(syncFor);
    }
}

QString syncForTitle(SyncFor kind)
{
    switch (kind) {
    case SyncFor::organization:
        return localized(texts::kOrganisation);
    case SyncFor::store:
        return localized(texts::kBranch);
    case SyncFor::cashBox:
        return localized(texts::kSyncCashBox);
    case SyncFor::employee:
        return localized(texts::kEmployees);
    case SyncFor::clients:
        return localized(texts::kClients);
    case SyncFor::brands:
        return localized(texts::kBrands);
    case SyncFor::categories:
        return localized(texts::kCategories);
    case SyncFor::products:
        return localized(texts::kProducts);
    }
    // Reached only for a value outside the listed kinds.
    return {};
}

QString syncForFailedName(SyncFor kind)
{
    return QString::fromStdString(capitalize(enumName(kind)));
}

} // namespace zorv

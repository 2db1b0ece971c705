/*
 * Maps a storage exception to the cashier's cause text in the current language.
 * nusk::classifyStorageFailure sorts the error into a kind, the exception's what() text is logged
 * as a warning under zorv.storage, and the kind picks one texts:: pair.
 */
#include "l10n/storage_error_text.h"

#include "l10n/texts/storage.h"
#include "storage/nusk/storage_failure.h"

#include <QLoggingCategory>

namespace zorv {

namespace {

Q_LOGGING_CATEGORY(lcStorage, "zorv.storage", QtInfoMsg)

} // namespace

QString storageErrorText(const std::exception& error)
{
    const nusk::StorageFailure failure = nusk::classifyStorageFailure(error);
    qCWarning(lcStorage, "The stored data could not be read or written: %s", error.what());
    switch (failure) {
    case nusk::StorageFailure::noSpace:
        return localized(texts::kStorageNoSpace);
    case nusk::StorageFailure::noPermission:
        return localized(texts::kStorageNoPermission);
    case nusk::StorageFailure::damaged:
        return localized(texts::kStorageDamaged);
    case nusk::StorageFailure::inTheWay:
        return localized(texts::kStorageInTheWay);
    case nusk::StorageFailure::inUse:
        return localized(texts::kStorageInUse);
    // other, and any kind that no case names, falls out of the switch to kStorageOther.
    case nusk::StorageFailure::other:
        break;
    }
    return localized(texts::kStorageOther);
}

} // namespace zorv

#pragma once

#include "storage/nusk/storage_failure.h"
#include "store/nusk.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace zorv::nusk {

// A box of the data folder that could not be opened: its lock is held by
// another running copy of the program, its folder cannot be made, or its
// file holds a frame that cannot be decoded. No box file is changed by it.
class BoxOpenError : public std::runtime_error {
public:
    BoxOpenError(std::string boxName, const std::string& cause,
                 StorageFailure failure = StorageFailure::other);

    const std::string& boxName() const noexcept { return boxName_; }
    StorageFailure failure() const noexcept { return failure_; }

private:
    std::string boxName_;
    StorageFailure failure_;
};

// Readies the root and registers the adapter of every stored kind, in
// ascending type id. Once per root: a second call fails with NuskError.
void nuskRegisterAdapters(store::NuskImpl& root = store::Nusk());

// Opens the fourteen boxes, each in its own folder under `dataFolder`, one
// after the other in the order of kBoxPlaces; boxes already open are kept.
// A box whose lock another running copy holds ends the opening at once: the
// boxes this call opened are closed again (two copies started together must
// not each keep some of the locks, or neither could start). Otherwise every
// box is tried and the boxes that opened stay open. The first failure is
// thrown as a BoxOpenError.
void nuskOpen(const std::filesystem::path& dataFolder, store::NuskImpl& root = store::Nusk());

// Start-up: registers the adapters, then opens the boxes. Change events go
// through the root's post: set it (store::Nusk().setPost) before calling.
void initNusk(const std::filesystem::path& dataFolder, store::NuskImpl& root = store::Nusk());
// The same under the platform's data folder (defaultDataFolder()).
void initNusk();

} // namespace zorv::nusk

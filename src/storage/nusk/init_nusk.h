#pragma once

#include "storage/nusk/storage_failure.h"
#include "store/nusk.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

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

// Opens the one box of that name of kBoxPlaces under `dataFolder` (kept when already open);
// its failure is thrown as a BoxOpenError.
void nuskOpenBox(const std::filesystem::path& dataFolder, std::string_view name,
    store::NuskImpl& root = store::Nusk());

// The boxes of kBoxPlaces not yet open in the root, opened on a thread of their own while the
// root's thread goes on, in the order of kBoxPlaces. None of them can be fetched from the
// root before finish(), and the root's thread must not open or close boxes meanwhile. The
// first box that fails ends the opening: the ones it opened are closed again on that thread
// at once, so their locks are let go before finish() is called.
class NuskOpening {
public:
    // Starts the thread; `ended` is called on it when it has ended (to wake the root's thread).
    // Call initForUi() (or nuskRegisterAdapters) on the root first.
    NuskOpening(const std::filesystem::path& dataFolder, store::NuskImpl& root,
        std::function<void()> ended = {});
    // Waits for the thread when finish() did not; the boxes it opened are closed.
    ~NuskOpening();
    NuskOpening(const NuskOpening&) = delete;
    NuskOpening& operator=(const NuskOpening&) = delete;

    // On the root's thread: waits for the thread to end, then makes every box it opened known
    // to the root, or throws the first failure as a BoxOpenError, no box of it left open.
    void finish();

private:
    void run(const std::filesystem::path& dataFolder, std::vector<std::size_t> places);
    void closePrepared() noexcept;

    store::NuskImpl& root_;
    std::function<void()> ended_;
    // Written by the thread alone until it is joined, then read by the root's thread.
    std::vector<std::shared_ptr<store::BoxBaseImpl>> prepared_;
    std::optional<BoxOpenError> failure_;
    std::thread thread_;
};

// Start-up: registers the adapters, then opens the boxes. Change events go
// through the root's post: set it (store::Nusk().setPost) before calling.
void initNusk(const std::filesystem::path& dataFolder, store::NuskImpl& root = store::Nusk());
// The same under the platform's data folder (defaultDataFolder()).
void initNusk();

} // namespace zorv::nusk

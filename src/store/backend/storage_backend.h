#pragma once

#include "store/backend/box_repair.h"
#include "store/box/keystore.h"
#include "store/io/file.h"
#include "store/registry/type_registry.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zorv::store {

// The files of one open box: the box file of frames, the lock file it holds
// and, while compacting, the compaction file. Every call does its file work
// synchronously; a write returns once its bytes are on the storage device.
// The one exception is a background compaction: a worker thread copies the
// live frames to the compaction file while writes go on appending to the box
// file; finishCompaction() then carries those writes over and swaps the files
// in on the caller's thread, so the box's file tasks keep their order.
class StorageBackendVm {
public:
    // Takes over `lock`, the locked lock file.
    StorageBackendVm(std::shared_ptr<FileSystem> fileSystem, std::string name,
        std::filesystem::path boxFile, std::filesystem::path lockPath, std::unique_ptr<File> lock,
        ConsoleSink console);
    ~StorageBackendVm();
    StorageBackendVm(const StorageBackendVm&) = delete;
    StorageBackendVm& operator=(const StorageBackendVm&) = delete;

    const std::filesystem::path& path() const noexcept { return boxFile_; }
    std::filesystem::path compactionPath() const;
    std::uint64_t writeOffset() const noexcept { return writeOffset_; }

    // Opens the box file; the next frame goes to its end.
    void open();
    // Replays the box file into `keystore`. Damaged bytes are first saved to
    // a side file; then a torn tail is cut away, and damage elsewhere is
    // dropped by writing the box file back with the frames that were read.
    void initialize(const TypeRegistryImpl& registry, Keystore& keystore);
    // What initialize() repaired; empty when the box file was sound.
    const std::optional<BoxRepair>& repair() const noexcept { return repair_; }
    // Writes the frames at the end of the valid part and syncs them. On
    // failure the partial bytes are cut away again; if even that fails, the
    // backend refuses every later write.
    void writeFrames(const std::vector<FramePtr>& frames);
    // Rewrites the box file with only the frames of the index, in offset
    // order, and gives the index their new places. Does nothing while a
    // compaction is pending (one failed before).
    void compact(Keystore& keystore);
    bool compactionPending() const noexcept { return compactionPending_; }

    // Starts copying the frames at these places (the live ones) to the
    // compaction file on a worker; `onCopied` is called on the worker when
    // the copy has ended, well or badly. False (nothing started) while a
    // compaction is pending.
    bool startCompaction(std::vector<FramePlace> places, std::function<void()> onCopied);
    bool compactionRunning() const noexcept { return running_ != nullptr; }
    // The worker of the running compaction has ended.
    bool compactionCopied() const noexcept;
    // Waits for the worker, appends what was written since it started, swaps
    // the compaction file in and gives the entries of `keystore` (the box's
    // current ones) their places in the new file. On failure the box file is
    // intact and kept open, the compaction stays pending, and the error is
    // thrown.
    void finishCompaction(Keystore& keystore);
    // Waits for the worker and throws its work away (the box is being
    // cleared or closed).
    void abandonCompaction() noexcept;

    void clear();
    // Releases the handles and the lock and deletes the lock file.
    void close();

private:
    struct BackgroundCompaction;

    void checkWritable() const;
    void retire(std::unique_ptr<File> replaced);
    void saveDamagedBytes(const ReplayResult& replayed, BoxRepair& repair);

    std::shared_ptr<FileSystem> fs_;
    std::string name_;
    std::filesystem::path boxFile_;
    std::filesystem::path lockPath_;
    std::unique_ptr<File> lock_;
    std::unique_ptr<File> file_;
    ConsoleSink console_;
    const TypeRegistryImpl* registry_ = nullptr;
    std::uint64_t writeOffset_ = 0;
    bool compactionPending_ = false;
    std::string brokenReason_;
    std::optional<BoxRepair> repair_;
    std::unique_ptr<BackgroundCompaction> running_;
    // Closes the box file that a compaction replaced: freeing the blocks of a
    // large file takes the file system a while, which no write should wait for.
    std::thread retiring_;
};

// Creates the backends of boxes: finds and tidies a box's files under its lock.
class BackendManager {
public:
    explicit BackendManager(std::shared_ptr<FileSystem> fileSystem = osFileSystem(),
        ConsoleSink console = standardConsole());

    static BackendManager select() { return BackendManager(); }

    // Creates the folder, takes the lock, tidies the box's files and opens
    // the backend. Fails at once when another holder has the lock, leaving
    // its lock file in place.
    std::unique_ptr<StorageBackendVm> open(
        const std::string& name, const std::filesystem::path& folder);
    // The box file after tidying: a left-over compaction file is removed
    // when the box file exists, restored when it does not.
    std::filesystem::path findNuskFileAndCleanUp(
        const std::string& name, const std::filesystem::path& folder);

    FileSystem& fileSystem() noexcept { return *fs_; }

private:
    std::shared_ptr<FileSystem> fs_;
    ConsoleSink console_;
};

} // namespace zorv::store

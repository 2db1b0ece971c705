#pragma once

#include "store/box/keystore.h"
#include "store/io/file.h"
#include "store/registry/type_registry.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zorv::store {

// The files of one open box: the box file of frames, the lock file it holds
// and, while compacting, the compaction file. Every call does its file work
// synchronously; a write returns once its bytes are on the storage device.
class StorageBackendVm {
public:
    // Takes over `lock`, the locked lock file.
    StorageBackendVm(std::shared_ptr<FileSystem> fileSystem, std::string name,
                     std::filesystem::path boxFile, std::filesystem::path lockPath,
                     std::unique_ptr<File> lock, ConsoleSink console);
    ~StorageBackendVm();
    StorageBackendVm(const StorageBackendVm&) = delete;
    StorageBackendVm& operator=(const StorageBackendVm&) = delete;

    const std::filesystem::path& path() const noexcept { return boxFile_; }
    std::filesystem::path compactionPath() const;
    std::uint64_t writeOffset() const noexcept { return writeOffset_; }

    // Opens the box file; the next frame goes to its end.
    void open();
    // Replays the box file into `keystore`; cuts it at the first invalid
    // frame after saving the cut-off bytes to a side file.
    void initialize(const TypeRegistryImpl& registry, Keystore& keystore);
    // Writes the frames at the end of the valid part and syncs them. On
    // failure the partial bytes are cut away again; if even that fails, the
    // backend refuses every later write.
    void writeFrames(const std::vector<FramePtr>& frames);
    // Rewrites the box file with only these frames, in offset order, and
    // renumbers their offsets. Does nothing while a compaction is pending
    // (one failed before).
    void compact(std::vector<FramePtr> frames);
    bool compactionPending() const noexcept { return compactionPending_; }
    void clear();
    // Releases the handles and the lock and deletes the lock file.
    void close();

private:
    void checkWritable() const;
    void saveCutOffBytes(std::int64_t from);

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
    std::unique_ptr<StorageBackendVm> open(const std::string& name,
                                           const std::filesystem::path& folder);
    // The box file after tidying: a left-over compaction file is removed
    // when the box file exists, restored when it does not.
    std::filesystem::path findNuskFileAndCleanUp(const std::string& name,
                                                 const std::filesystem::path& folder);

    FileSystem& fileSystem() noexcept { return *fs_; }

private:
    std::shared_ptr<FileSystem> fs_;
    ConsoleSink console_;
};

} // namespace zorv::store

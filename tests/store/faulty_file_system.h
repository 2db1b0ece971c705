#pragma once

#include "store/io/file.h"

#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace zorv::store::test {

// The operating system's files, with failures on demand: a `fail` count of n
// makes the n-th next matching call throw (once); every call is logged as
// "op file-name" so tests can check the order of writes, syncs and renames.
// Safe to call from a compaction worker too; `onCall` (when set) runs before
// each logged call, outside the lock, so a test can hold a worker at a step.
// `failWrite` (when set) fails every write it answers true for, by the file and
// the bytes written: a test can fail the write of one record of one box.
class FaultyFileSystem final : public FileSystem {
public:
    struct Faults {
        int write = 0;
        int partialWrite = 0; // writes half of the bytes, then throws
        int sync = 0;
        int truncate = 0;
        int rename = 0;
        int syncDirectory = 0;
        int open = 0;
    };

    Faults fail;
    // The error every injected failure reports (a full disk: std::errc::no_space_on_device).
    std::errc failWith = std::errc::io_error;
    std::vector<std::string> log;
    std::function<void(const std::string& call)> onCall;
    std::function<bool(const std::filesystem::path& file, std::span<const std::uint8_t> bytes)>
        failWrite;

    std::vector<std::string> logCopy()
    {
        std::lock_guard lock(mutex_);
        return log;
    }
    void clearLog()
    {
        std::lock_guard lock(mutex_);
        log.clear();
    }

    std::unique_ptr<File> open(const std::filesystem::path& path, OpenMode mode) override
    {
        note("open", path);
        if (due(fail.open)) {
            throw failure("open");
        }
        return std::make_unique<FaultyFile>(*this, os_->open(path, mode), path);
    }
    std::unique_ptr<File> lockFile(const std::filesystem::path& path) override
    {
        note("lock", path);
        return std::make_unique<FaultyFile>(*this, os_->lockFile(path), path);
    }
    bool exists(const std::filesystem::path& path) override { return os_->exists(path); }
    void rename(const std::filesystem::path& from, const std::filesystem::path& to) override
    {
        note("rename", from);
        if (due(fail.rename)) {
            throw failure("rename");
        }
        os_->rename(from, to);
    }
    void remove(const std::filesystem::path& path) override
    {
        note("remove", path);
        os_->remove(path);
    }
    void createDirectories(const std::filesystem::path& path) override
    {
        os_->createDirectories(path);
    }
    void syncDirectory(const std::filesystem::path& path) override
    {
        note("syncdir", path);
        if (due(fail.syncDirectory)) {
            throw failure("sync folder");
        }
        os_->syncDirectory(path);
    }

private:
    class FaultyFile final : public File {
    public:
        FaultyFile(FaultyFileSystem& fs, std::unique_ptr<File> inner, std::filesystem::path path)
            : fs_(fs)
            , inner_(std::move(inner))
            , path_(std::move(path))
        { }
        std::uint64_t size() override { return inner_->size(); }
        std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) override
        {
            return inner_->readAt(offset, out);
        }
        void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override
        {
            fs_.note("write", path_);
            if (due(fs_.fail.partialWrite)) {
                inner_->writeAt(offset, bytes.first(bytes.size() / 2));
                throw fs_.failure("write");
            }
            if (due(fs_.fail.write) || (fs_.failWrite && fs_.failWrite(path_, bytes))) {
                throw fs_.failure("write");
            }
            inner_->writeAt(offset, bytes);
        }
        void truncate(std::uint64_t size) override
        {
            fs_.note("truncate", path_);
            if (due(fs_.fail.truncate)) {
                throw fs_.failure("truncate");
            }
            inner_->truncate(size);
        }
        void sync() override
        {
            fs_.note("sync", path_);
            if (due(fs_.fail.sync)) {
                throw fs_.failure("sync");
            }
            inner_->sync();
        }
        void close() override { inner_->close(); }

    private:
        FaultyFileSystem& fs_;
        std::unique_ptr<File> inner_;
        std::filesystem::path path_;
    };

    // Counts a matching call down; true when it is the one to fail.
    static bool due(int& countdown)
    {
        static std::mutex countdowns;
        std::lock_guard lock(countdowns);
        return countdown > 0 && --countdown == 0;
    }

    std::system_error failure(const std::string& what) const
    {
        return std::system_error(std::make_error_code(failWith), "injected " + what);
    }
    void note(const std::string& op, const std::filesystem::path& path)
    {
        const std::string call = op + " " + path.filename().string();
        if (onCall) {
            onCall(call);
        }
        std::lock_guard lock(mutex_);
        log.push_back(call);
    }

    std::mutex mutex_;

    std::shared_ptr<FileSystem> os_ = osFileSystem();
};

} // namespace zorv::store::test

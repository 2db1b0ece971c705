#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace zorv::store {

// One open file. Every failure is a std::system_error (or a test's own
// exception); nothing is retried behind the caller's back.
class File {
public:
    virtual ~File() = default;

    virtual std::uint64_t size() = 0;
    // Reads up to out.size() bytes at `offset`; fewer only at the end of the file.
    virtual std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
    // Writes all of `bytes` at `offset`, or throws.
    virtual void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
    virtual void truncate(std::uint64_t size) = 0;
    // Returns when the file's data is on the storage device.
    virtual void sync() = 0;
    virtual void close() = 0;
};

enum class OpenMode {
    // Create when missing, keep the content otherwise.
    Create,
    // Create when missing, empty it otherwise.
    Truncate,
};

// The file operations of the engine, injectable so that tests can fail any of
// them on purpose.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual std::unique_ptr<File> open(const std::filesystem::path& path, OpenMode mode) = 0;
    // Opens (creating) `path` and takes an exclusive lock on the whole file
    // without waiting; std::system_error when another holder has it. The lock
    // lasts until the returned file is closed.
    virtual std::unique_ptr<File> lockFile(const std::filesystem::path& path) = 0;
    virtual bool exists(const std::filesystem::path& path) = 0;
    virtual void rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual void remove(const std::filesystem::path& path) = 0;
    virtual void createDirectories(const std::filesystem::path& path) = 0;
    // Makes the folder's entries (created, renamed, removed files) durable.
    virtual void syncDirectory(const std::filesystem::path& path) = 0;
};

// The operating system's files.
std::shared_ptr<FileSystem> osFileSystem();

// Whether a file may be renamed over another that is still open (POSIX), the
// open handle then keeping the replaced file's contents until it is closed.
bool renameReplacesOpenFiles() noexcept;

} // namespace zorv::store

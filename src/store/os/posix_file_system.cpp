// POSIX files: positioned I/O, fdatasync, flock.
#ifndef _WIN32

#include "store/io/file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace zorv::store {
namespace {

// errno is read here at the throw, so no call that can change errno may run in between;
// syncDirectory saves and restores it for that reason.
[[noreturn]] void throwErrno(const std::string& what, const std::filesystem::path& path)
{
    throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

class PosixFile final : public File {
public:
    PosixFile(int fd, std::filesystem::path path)
        : fd_(fd)
        , path_(std::move(path))
    { }
    ~PosixFile() override
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    std::uint64_t size() override
    {
        struct stat st { };
        if (::fstat(fd_, &st) != 0) {
            throwErrno("Cannot stat", path_);
        }
        return static_cast<std::uint64_t>(st.st_size);
    }

    // pread may return fewer bytes than asked, so this loops, and EINTR retries the same chunk.
    // The count is short only at end of file: asking 100 bytes at offset 950 of a 1000-byte file
    // gives 50.
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) override
    {
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::pread(
                fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throwErrno("Cannot read", path_);
            }
            if (n == 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

    // There is no zero-return case: chunks are written until all bytes are done or an error other
    // than EINTR throws. Writing past the end extends the file.
    void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pwrite(
                fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throwErrno("Cannot write", path_);
            }
            done += static_cast<std::size_t>(n);
        }
    }

    void truncate(std::uint64_t size) override
    {
        // ftruncate can extend as well as shorten the file; a call interrupted by a signal is
        // retried.
        while (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
            if (errno != EINTR) {
                throwErrno("Cannot truncate", path_);
            }
        }
    }

    void sync() override
    {
#if defined(__APPLE__)
        // On Apple systems fsync does not force data to the storage device and F_FULLFSYNC does;
        // elsewhere fdatasync flushes the data and only the metadata needed to read it back.
        const int rc = ::fcntl(fd_, F_FULLFSYNC);
#else
        const int rc = ::fdatasync(fd_);
#endif
        if (rc != 0) {
            throwErrno("Cannot sync", path_);
        }
    }

    void close() override
    {
        if (fd_ >= 0) {
            const int fd = fd_;
            // The descriptor is cleared before closing, so the destructor never closes it again,
            // even if this throws.
            fd_ = -1;
            // An interrupted close is not retried and does not throw, since the descriptor may
            // already be released.
            if (::close(fd) != 0 && errno != EINTR) {
                throwErrno("Cannot close", path_);
            }
        }
    }

private:
    int fd_;
    std::filesystem::path path_;
};

int openFd(const std::filesystem::path& path, int flags)
{
    int fd;
    do {
        // O_CLOEXEC keeps the descriptor out of programs started with exec; mode 0644 applies only
        // when O_CREAT creates the file.
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        throwErrno("Cannot open", path);
    }
    return fd;
}

class PosixFileSystem final : public FileSystem {
public:
    std::unique_ptr<File> open(const std::filesystem::path& path, OpenMode mode) override
    {
        // Always read-write and created when absent; Truncate also empties an existing file.
        const int flags = O_RDWR | O_CREAT | (mode == OpenMode::Truncate ? O_TRUNC : 0);
        return std::make_unique<PosixFile>(openFd(path, flags), path);
    }

    std::unique_ptr<File> lockFile(const std::filesystem::path& path) override
    {
        // Loops until the locked descriptor still names the file at the path; the PosixFile of
        // each failed round is destroyed, which closes its descriptor and drops its lock.
        for (;;) {
            const int fd = openFd(path, O_RDWR | O_CREAT);
            auto file = std::make_unique<PosixFile>(fd, path);
            int rc;
            do {
                rc = ::flock(fd, LOCK_EX | LOCK_NB);
            } while (rc != 0 && errno == EINTR);
            // LOCK_NB makes a lock held by another open file fail at once instead of waiting.
            if (rc != 0) {
                throwErrno("Cannot lock", path);
            }
            // The holder may have deleted the file between our open and our
            // lock; a lock on a file no longer at the path guards nothing.
            struct stat held { };
            struct stat current { };
            // Compares device and inode of the open file with those of the path; if the path is
            // gone or now names another file, the loop opens again.
            if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &current) == 0
                && held.st_dev == current.st_dev && held.st_ino == current.st_ino) {
                return file;
            }
        }
    }

    bool exists(const std::filesystem::path& path) override
    {
        std::error_code ec;
        const bool found = std::filesystem::exists(path, ec);
        if (ec) {
            throw std::system_error(ec, "Cannot test " + path.string());
        }
        return found;
    }

    void rename(const std::filesystem::path& from, const std::filesystem::path& to) override
    {
        if (::rename(from.c_str(), to.c_str()) != 0) {
            throwErrno("Cannot rename " + from.string() + " to", to);
        }
    }

    void remove(const std::filesystem::path& path) override
    {
        // A missing file counts as removed, so removing twice does not throw.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            throwErrno("Cannot delete", path);
        }
    }

    void createDirectories(const std::filesystem::path& path) override
    {
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        if (ec) {
            throw std::system_error(ec, "Cannot create folder " + path.string());
        }
    }

    void syncDirectory(const std::filesystem::path& path) override
    {
        const int fd = openFd(path, O_RDONLY | O_DIRECTORY);
        const int rc = ::fsync(fd);
        // errno is saved before close, which may overwrite it, and restored for throwErrno.
        const int err = errno;
        ::close(fd);
        if (rc != 0) {
            errno = err;
            throwErrno("Cannot sync folder", path);
        }
    }
};

} // namespace

bool renameReplacesOpenFiles() noexcept
{
    // On POSIX, rename replaces the target even while it is open.
    return true;
}

std::shared_ptr<FileSystem> osFileSystem()
{
    // One instance shared by all callers, created on first call; initialising a function-local
    // static is thread-safe.
    static const std::shared_ptr<FileSystem> fs = std::make_shared<PosixFileSystem>();
    return fs;
}

} // namespace zorv::store

#endif // !_WIN32

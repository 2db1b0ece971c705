// Windows files: positioned I/O through OVERLAPPED offsets, FlushFileBuffers,
// LockFileEx without waiting. Compiled only on Windows.
#ifdef _WIN32

#include "store/io/file.h"

#include <system_error>
#include <windows.h>

namespace zorv::store {
namespace {

// The code comes from GetLastError, so nothing that sets the last error may run between the
// failing call and this.
[[noreturn]] void throwLastError(const std::string& what, const std::filesystem::path& path)
{
    throw std::system_error(
        static_cast<int>(::GetLastError()), std::system_category(), what + " " + path.string());
}

// Splits a 64-bit offset into the two 32-bit halves OVERLAPPED takes: offset 0x100000010 gives
// Offset 0x10 and OffsetHigh 1.
OVERLAPPED at(std::uint64_t offset)
{
    OVERLAPPED o {};
    o.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFULL);
    o.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return o;
}

class WindowsFile final : public File {
public:
    WindowsFile(HANDLE h, std::filesystem::path path)
        : h_(h)
        , path_(std::move(path))
    { }
    ~WindowsFile() override
    {
        if (h_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(h_);
        }
    }
    WindowsFile(const WindowsFile&) = delete;
    WindowsFile& operator=(const WindowsFile&) = delete;

    std::uint64_t size() override
    {
        LARGE_INTEGER size {};
        if (!::GetFileSizeEx(h_, &size)) {
            throwLastError("Cannot get the size of", path_);
        }
        return static_cast<std::uint64_t>(size.QuadPart);
    }

    // The handle is opened without FILE_FLAG_OVERLAPPED, so the OVERLAPPED only supplies the
    // offset and each call completes before returning.
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) override
    {
        std::size_t done = 0;
        while (done < out.size()) {
            OVERLAPPED o = at(offset + done);
            DWORD n = 0;
            // Chunks are capped at 1 GiB, so each size fits the DWORD that ReadFile takes.
            const DWORD want
                = static_cast<DWORD>(std::min<std::size_t>(out.size() - done, 1U << 30));
            if (!::ReadFile(h_, out.data() + done, want, &n, &o)) {
                // A positioned read at or past the end fails with ERROR_HANDLE_EOF; like a
                // zero-byte read, it ends the loop with a short count.
                if (::GetLastError() == ERROR_HANDLE_EOF) {
                    break;
                }
                throwLastError("Cannot read", path_);
            }
            if (n == 0) {
                break;
            }
            done += n;
        }
        return done;
    }

    // Same chunking and positioning as readAt; any failure throws.
    void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            OVERLAPPED o = at(offset + done);
            DWORD n = 0;
            const DWORD want
                = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1U << 30));
            if (!::WriteFile(h_, bytes.data() + done, want, &n, &o)) {
                throwLastError("Cannot write", path_);
            }
            done += n;
        }
    }

    void truncate(std::uint64_t size) override
    {
        FILE_END_OF_FILE_INFO info {};
        info.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
        // Sets the end of file through the handle, which extends or shortens the file without
        // moving a file pointer.
        if (!::SetFileInformationByHandle(h_, FileEndOfFileInfo, &info, sizeof info)) {
            throwLastError("Cannot truncate", path_);
        }
    }

    void sync() override
    {
        // Writes buffered file data and metadata to the device.
        if (!::FlushFileBuffers(h_)) {
            throwLastError("Cannot sync", path_);
        }
    }

    void close() override
    {
        if (h_ != INVALID_HANDLE_VALUE) {
            HANDLE h = h_;
            // Cleared before closing, so the destructor does not close the handle a second time if
            // this throws.
            h_ = INVALID_HANDLE_VALUE;
            if (!::CloseHandle(h)) {
                throwLastError("Cannot close", path_);
            }
        }
    }

    HANDLE handle() const noexcept { return h_; }

private:
    HANDLE h_;
    std::filesystem::path path_;
};

HANDLE openHandle(const std::filesystem::path& path, DWORD disposition)
{
    // The share flags let other handles read, write, delete or rename the file while it is open;
    // exclusion between users comes from lockFile, not from sharing.
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        throwLastError("Cannot open", path);
    }
    return h;
}

class WindowsFileSystem final : public FileSystem {
public:
    std::unique_ptr<File> open(const std::filesystem::path& path, OpenMode mode) override
    {
        // CREATE_ALWAYS empties an existing file or creates one; OPEN_ALWAYS opens or creates it
        // and keeps its contents.
        return std::make_unique<WindowsFile>(
            openHandle(path, mode == OpenMode::Truncate ? CREATE_ALWAYS : OPEN_ALWAYS), path);
    }

    std::unique_ptr<File> lockFile(const std::filesystem::path& path) override
    {
        auto file = std::make_unique<WindowsFile>(openHandle(path, OPEN_ALWAYS), path);
        OVERLAPPED o {};
        // Locks the largest possible range from offset 0 (both length halves MAXDWORD);
        // LOCKFILE_FAIL_IMMEDIATELY makes a lock held elsewhere fail at once. The lock lasts as
        // long as the returned handle.
        if (!::LockFileEx(file->handle(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                MAXDWORD, MAXDWORD, &o)) {
            throwLastError("Cannot lock", path);
        }
        return file;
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
        // MOVEFILE_REPLACE_EXISTING lets the rename overwrite an existing target.
        if (!::MoveFileExW(
                from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            throwLastError("Cannot rename " + from.string() + " to", to);
        }
    }

    void remove(const std::filesystem::path& path) override
    {
        // A missing file counts as already removed, so removing twice does not throw.
        if (!::DeleteFileW(path.c_str()) && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
            throwLastError("Cannot delete", path);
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

    // MOVEFILE_WRITE_THROUGH already makes the rename durable; folders cannot
    // be flushed on Windows.
    void syncDirectory(const std::filesystem::path&) override { }
};

} // namespace

bool renameReplacesOpenFiles() noexcept
{
    // Renaming over a file that another handle holds open cannot be relied on here.
    return false;
}

std::shared_ptr<FileSystem> osFileSystem()
{
    // One instance shared by all callers, created on first call; initialising a function-local
    // static is thread-safe.
    static const std::shared_ptr<FileSystem> fs = std::make_shared<WindowsFileSystem>();
    return fs;
}

} // namespace zorv::store

#endif // _WIN32

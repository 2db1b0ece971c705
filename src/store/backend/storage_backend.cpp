#include "store/backend/storage_backend.h"

#include "store/backend/frame_io.h"
#include "store/binary/binary_writer.h"
#include "store/binary/errors.h"
#include "store/binary/format.h"
#include "store/io/buffered_file_reader.h"
#include "store/io/buffered_file_writer.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <numeric>
#include <sstream>

namespace zorv::store {
namespace {

// "20261215T081300.123Z": sorts by time, safe in file names everywhere.
std::string timeStamp()
{
    const auto now = std::chrono::system_clock::now();
    const auto ms
        = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count()
        % 1000;
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm {};
#ifdef _WIN32
    gmtime_s(&tm, &t);
#else
    gmtime_r(&t, &tm);
#endif
    std::ostringstream out;
    out << std::put_time(&tm, "%Y%m%dT%H%M%S") << '.' << std::setw(3) << std::setfill('0') << ms
        << 'Z';
    return out.str();
}

} // namespace

StorageBackendVm::StorageBackendVm(std::shared_ptr<FileSystem> fileSystem, std::string name,
    std::filesystem::path boxFile, std::filesystem::path lockPath, std::unique_ptr<File> lock,
    ConsoleSink console)
    : fs_(std::move(fileSystem))
    , name_(std::move(name))
    , boxFile_(std::move(boxFile))
    , lockPath_(std::move(lockPath))
    , lock_(std::move(lock))
    , console_(std::move(console))
{ }

StorageBackendVm::~StorageBackendVm()
{
    try {
        close();
    } catch (...) { // NOLINT(bugprone-empty-catch): nothing to report to from a destructor
    }
}

std::filesystem::path StorageBackendVm::compactionPath() const
{
    std::filesystem::path p = boxFile_;
    p.replace_extension(format::kCompactionFileExtension);
    return p;
}

void StorageBackendVm::open()
{
    file_ = fs_->open(boxFile_, OpenMode::Create);
    writeOffset_ = file_->size();
}

void StorageBackendVm::initialize(const TypeRegistryImpl& registry, Keystore& keystore)
{
    registry_ = &registry;
    checkWritable();
    const std::string where = "Box \"" + name_ + "\" in " + boxFile_.string();
    const ReplayResult replayed = FrameIoHelper::framesFromFile(*file_, keystore, registry, where);
    if (replayed.clean()) {
        return;
    }
    if (console_) {
        console_("Recovering corrupted box.");
    }
    BoxRepair repair;
    repair.box = name_;
    repair.boxFile = boxFile_;
    repair.damaged = replayed.damaged;
    repair.tornTail = replayed.tornTailOnly();
    // The damaged bytes are safe in the side file before the box file loses them.
    saveDamagedBytes(replayed, repair);
    if (repair.tornTail) {
        const std::uint64_t cut = replayed.damaged.front().offset;
        file_->truncate(cut);
        file_->sync();
        writeOffset_ = cut;
    } else {
        // Written back without the damage, so the next open reads none: the
        // frames the index holds, as a compaction writes them.
        try {
            compact(keystore);
            keystore.resetDeletedEntries();
        } catch (const std::exception& e) {
            repair.writeBackError = e.what();
        }
    }
    repair.recordsKept = keystore.length();
    repair_ = std::move(repair);
}

void StorageBackendVm::saveDamagedBytes(const ReplayResult& replayed, BoxRepair& repair)
{
    repair.sideFile = boxFile_.parent_path() / (name_ + ".nusk.cutoff-" + timeStamp());
    auto out = fs_->open(repair.sideFile, OpenMode::Truncate);
    std::vector<std::uint8_t> chunk(1 << 20);
    std::uint64_t written = 0;
    for (const DamagedStretch& stretch : replayed.damaged) {
        for (std::uint64_t in = stretch.offset; in < stretch.end();) {
            const auto want = static_cast<std::size_t>(
                std::min<std::uint64_t>(stretch.end() - in, chunk.size()));
            const std::size_t n = file_->readAt(in, std::span(chunk).first(want));
            if (n == 0) {
                throw NuskError(
                    "Box \"" + name_ + "\": the box file became shorter while it was repaired.");
            }
            out->writeAt(written, std::span(chunk).first(n));
            in += n;
            written += n;
        }
    }
    repair.recordsSetAside = replayed.framesSetAside;
    repair.setAsideExact = replayed.setAsideExact;
    repair.bytesSetAside = written;
    out->sync();
    out->close();
    fs_->syncDirectory(boxFile_.parent_path());
}

void StorageBackendVm::checkWritable() const
{
    if (!brokenReason_.empty()) {
        throw NuskError("Box \"" + name_ + "\" refuses writes: " + brokenReason_);
    }
    if (!file_) {
        throw NuskError("Box \"" + name_ + "\" has no open box file.");
    }
}

void StorageBackendVm::writeFrames(const std::vector<FramePtr>& frames)
{
    checkWritable();
    BinaryWriter writer(*registry_);
    for (const FramePtr& frame : frames) {
        frame->length = writer.writeFrame(*frame);
    }
    try {
        file_->writeAt(writeOffset_, writer.toBytes());
        file_->sync();
    } catch (const std::exception& writeError) {
        try {
            file_->truncate(writeOffset_);
        } catch (const std::exception& cutError) {
            brokenReason_
                = std::string("a failed write could not be cut away (") + cutError.what() + ").";
        }
        throw;
    }
    for (const FramePtr& frame : frames) {
        frame->offset = static_cast<std::int64_t>(writeOffset_);
        writeOffset_ += *frame->length;
    }
}

// One compaction: where the live frames lay in the box file when it started,
// and the compaction file they are copied to.
struct StorageBackendVm::BackgroundCompaction {
    // Taken in key order; the worker sorts them by offset, so that the write
    // that starts a compaction of a large box does not.
    std::vector<FramePlace> places;
    // Written by the worker, read after it has been joined: the offset of
    // each of `places` in the compaction file, and the bytes copied.
    std::vector<std::uint64_t> moved;
    std::uint64_t copied = 0;
    std::uint64_t snapshotEnd = 0; // the box file's length when it started
    std::unique_ptr<File> out;
    std::exception_ptr error;
    std::atomic<bool> done {false};
    std::thread worker;
};

namespace {

// Copies the frames at `places` (in offset order) of `in` back to back to
// `out` from offset 0, and syncs `out`; `moved` receives where each one went.
// Returns the bytes written.
std::uint64_t copyFrames(
    File& in, File& out, const std::vector<FramePlace>& places, std::vector<std::uint64_t>& moved)
{
    BufferedFileReader reader(in);
    BufferedFileWriter writer(out);
    moved.reserve(places.size());
    for (const FramePlace& place : places) {
        if (place.offset != reader.offset()) {
            if (place.offset < reader.offset()) {
                throw NuskError("Could not compact box: frames overlap.");
            }
            const auto gap = static_cast<std::size_t>(place.offset - reader.offset());
            if (reader.remainingInBuffer() < gap && reader.loadBytes(gap) < gap) {
                throw NuskError("Could not compact box: Unexpected EOF.");
            }
            reader.skipBytes(gap);
        }
        if (reader.remainingInBuffer() < place.length
            && reader.loadBytes(place.length) < place.length) {
            throw NuskError("Could not compact box: Unexpected EOF.");
        }
        moved.push_back(writer.position());
        writer.add(reader.viewBytes(place.length));
    }
    writer.flush();
    // The new file must be durable before it replaces the old one.
    out.sync();
    return writer.position();
}

// Appends the bytes [from, to) of `in` to `out` at `at`.
void copyRange(File& in, std::uint64_t from, std::uint64_t to, File& out, std::uint64_t at)
{
    std::vector<std::uint8_t> chunk(std::min<std::uint64_t>(to - from, 1 << 20));
    while (from < to) {
        const auto want
            = static_cast<std::size_t>(std::min<std::uint64_t>(to - from, chunk.size()));
        const std::size_t n = in.readAt(from, std::span(chunk).first(want));
        if (n < want) {
            throw NuskError("Could not compact box: Unexpected EOF.");
        }
        out.writeAt(at, std::span(chunk).first(n));
        from += n;
        at += n;
    }
}

} // namespace

bool StorageBackendVm::startCompaction(
    std::vector<FramePlace> places, std::function<void()> onCopied)
{
    if (compactionPending_) {
        return false;
    }
    compactionPending_ = true;
    checkWritable();

    auto job = std::make_unique<BackgroundCompaction>();
    job->places = std::move(places);
    job->snapshotEnd = writeOffset_;
    job->out = fs_->open(compactionPath(), OpenMode::Truncate);

    BackgroundCompaction* state = job.get();
    File* in = file_.get();
    auto copy = [state, in] {
        try {
            std::sort(state->places.begin(), state->places.end(),
                [](const FramePlace& a, const FramePlace& b) { return a.offset < b.offset; });
            state->copied = copyFrames(*in, *state->out, state->places, state->moved);
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
    };
    if (onCopied) {
        job->worker = std::thread([copy, onCopied = std::move(onCopied)] {
            copy();
            onCopied();
        });
    } else {
        copy();
    }
    running_ = std::move(job);
    return true;
}

bool StorageBackendVm::compactionCopied() const noexcept
{
    return running_ != nullptr && running_->done.load();
}

void StorageBackendVm::compact(Keystore& keystore)
{
    if (startCompaction(keystore.places(), {})) {
        finishCompaction(keystore);
    }
}

namespace {

// The offset each entry of `keystore` has in the compaction file, in key
// order: a frame that was live when the copy started went where `moved`
// says, one written since then follows the copied ones as it followed the
// snapshot. Every frame of the index is one or the other; one that is
// neither fails the compaction before anything is replaced.
std::vector<std::int64_t> placesAfterCompaction(const Keystore& keystore,
    const std::vector<FramePlace>& copied, const std::vector<std::uint64_t>& moved,
    std::uint64_t snapshotEnd, std::uint64_t copiedBytes)
{
    std::vector<std::int64_t> out;
    out.reserve(keystore.length());
    for (auto it = keystore.begin(); it; ++it) {
        const std::int64_t offset = it.value().offset;
        if (offset < 0) {
            out.push_back(offset);
            continue;
        }
        const auto at = static_cast<std::uint64_t>(offset);
        if (at >= snapshotEnd) {
            out.push_back(static_cast<std::int64_t>(at - snapshotEnd + copiedBytes));
            continue;
        }
        const auto found = std::lower_bound(copied.begin(), copied.end(), at,
            [](const FramePlace& p, std::uint64_t o) { return p.offset < o; });
        if (found == copied.end() || found->offset != at) {
            throw NuskError("Could not compact box: the frame at offset " + std::to_string(at)
                + " was not copied.");
        }
        out.push_back(
            static_cast<std::int64_t>(moved[static_cast<std::size_t>(found - copied.begin())]));
    }
    return out;
}

} // namespace

void StorageBackendVm::finishCompaction(Keystore& keystore)
{
    if (!running_) {
        return;
    }
    std::unique_ptr<BackgroundCompaction> job = std::move(running_);
    if (job->worker.joinable()) {
        job->worker.join();
    }
    const std::filesystem::path compactPath = compactionPath();
    auto dropCompactionFile = [&] {
        try {
            job->out->close();
        } catch (...) { // NOLINT(bugprone-empty-catch): the first error is the one reported
        }
        try {
            fs_->remove(compactPath);
        } catch (...) { // NOLINT(bugprone-empty-catch): the next open removes it anyway
        }
    };
    if (job->error) {
        dropCompactionFile();
        std::rethrow_exception(job->error);
    }
    // The frames written while the worker copied go over as they are: later
    // frames of a key replace earlier ones when the file is replayed.
    std::vector<std::int64_t> renumbered;
    try {
        renumbered = placesAfterCompaction(
            keystore, job->places, job->moved, job->snapshotEnd, job->copied);
        if (writeOffset_ > job->snapshotEnd) {
            copyRange(*file_, job->snapshotEnd, writeOffset_, *job->out, job->copied);
            job->out->sync();
        }
        job->out->close();
    } catch (...) {
        dropCompactionFile();
        throw;
    }

    // Where the system allows it the old file stays open across the rename,
    // so that the rename does not free its blocks: its last close does, on
    // another thread (retire).
    std::unique_ptr<File> replaced = std::move(file_);
    if (!renameReplacesOpenFiles()) {
        replaced->close();
        replaced.reset();
    }
    try {
        fs_->rename(compactPath, boxFile_);
    } catch (...) {
        // The old box file is intact: keep working on it.
        if (replaced) {
            file_ = std::move(replaced);
        } else {
            open();
        }
        throw;
    }

    std::size_t i = 0;
    for (auto it = keystore.begin(); it; ++it) {
        it.value().offset = renumbered[i++];
    }

    std::exception_ptr dirError;
    try {
        fs_->syncDirectory(boxFile_.parent_path());
    } catch (...) {
        dirError = std::current_exception();
    }
    open();
    retire(std::move(replaced));
    // The new file is in place whether or not the folder's sync took, so the compaction is
    // over: the next one, which a later write sets off, syncs the folder again.
    compactionPending_ = false;
    if (dirError) {
        std::rethrow_exception(dirError);
    }
}

void StorageBackendVm::retire(std::unique_ptr<File> replaced)
{
    if (!replaced) {
        return;
    }
    if (retiring_.joinable()) {
        retiring_.join();
    }
    retiring_ = std::thread([file = std::move(replaced)]() mutable {
        try {
            file->close();
        } catch (...) { // NOLINT(bugprone-empty-catch): its contents are no longer needed
        }
        file.reset();
    });
}

void StorageBackendVm::abandonCompaction() noexcept
{
    if (!running_) {
        return;
    }
    std::unique_ptr<BackgroundCompaction> job = std::move(running_);
    if (job->worker.joinable()) {
        job->worker.join();
    }
    try {
        job->out->close();
    } catch (...) { // NOLINT(bugprone-empty-catch): the work is being thrown away
    }
    try {
        fs_->remove(compactionPath());
    } catch (...) { // NOLINT(bugprone-empty-catch): the next open removes it anyway
    }
    compactionPending_ = false;
}

void StorageBackendVm::clear()
{
    abandonCompaction();
    checkWritable();
    file_->truncate(0);
    file_->sync();
    writeOffset_ = 0;
}

void StorageBackendVm::close()
{
    std::exception_ptr first;
    auto attempt = [&first](auto&& step) {
        try {
            step();
        } catch (...) {
            if (!first) {
                first = std::current_exception();
            }
        }
    };
    abandonCompaction();
    if (retiring_.joinable()) {
        retiring_.join();
    }
    if (file_) {
        attempt([this] { file_->close(); });
        file_.reset();
    }
    if (lock_) {
        // Delete while still holding the lock, so the file never goes away
        // under a new holder.
        attempt([this] { fs_->remove(lockPath_); });
        attempt([this] { lock_->close(); });
        lock_.reset();
    }
    if (first) {
        std::rethrow_exception(first);
    }
}

BackendManager::BackendManager(std::shared_ptr<FileSystem> fileSystem, ConsoleSink console)
    : fs_(std::move(fileSystem))
    , console_(std::move(console))
{ }

std::filesystem::path BackendManager::findNuskFileAndCleanUp(
    const std::string& name, const std::filesystem::path& folder)
{
    const std::filesystem::path boxFile = folder / (name + format::kBoxFileExtension);
    const std::filesystem::path compactFile = folder / (name + format::kCompactionFileExtension);
    if (fs_->exists(boxFile)) {
        if (fs_->exists(compactFile)) {
            fs_->remove(compactFile);
        }
        return boxFile;
    }
    if (fs_->exists(compactFile)) {
        if (console_) {
            console_("Restoring compacted file.");
        }
        fs_->rename(compactFile, boxFile);
        fs_->syncDirectory(folder);
        return boxFile;
    }
    fs_->open(boxFile, OpenMode::Create)->close();
    return boxFile;
}

std::unique_ptr<StorageBackendVm> BackendManager::open(
    const std::string& name, const std::filesystem::path& folder)
{
    fs_->createDirectories(folder);
    const std::filesystem::path lockPath = folder / (name + format::kLockFileExtension);
    std::unique_ptr<File> lock = fs_->lockFile(lockPath);
    try {
        lock->truncate(0);
        const std::filesystem::path boxFile = findNuskFileAndCleanUp(name, folder);
        auto backend = std::make_unique<StorageBackendVm>(
            fs_, name, boxFile, lockPath, std::move(lock), console_);
        backend->open();
        return backend;
    } catch (...) {
        if (lock) {
            try {
                fs_->remove(lockPath);
                lock->close();
            } catch (...) { // NOLINT(bugprone-empty-catch): the first error is the one reported
            }
        }
        throw;
    }
}

} // namespace zorv::store

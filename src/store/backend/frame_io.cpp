#include "store/backend/frame_io.h"

#include "store/binary/binary_reader.h"
#include "store/binary/crc32.h"
#include "store/binary/errors.h"
#include "store/binary/format.h"
#include "store/box/keystore.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zorv::store {
namespace {

// Bytes held in memory: the whole of them is always there.
class MemoryWindow {
public:
    explicit MemoryWindow(std::span<const std::uint8_t> bytes)
        : bytes_(bytes)
    { }
    std::uint64_t size() const noexcept { return bytes_.size(); }
    std::span<const std::uint8_t> bytes(std::uint64_t at, std::size_t n)
    {
        return bytes_.subspan(static_cast<std::size_t>(at), n);
    }

private:
    std::span<const std::uint8_t> bytes_;
};

// A file read through a buffer that slides forward: it holds 1 MiB at a time,
// or one frame when that is larger.
class FileWindow {
public:
    static constexpr std::size_t kChunk = 1 << 20;

    explicit FileWindow(File& file)
        : file_(file)
        , size_(file.size())
    { }
    std::uint64_t size() const noexcept { return size_; }

    // The bytes [at, at + n), which the caller has checked lie inside the
    // file; valid until the next call. `at` moves backwards when the replay
    // comes back from looking past damage, which reads those bytes again.
    std::span<const std::uint8_t> bytes(std::uint64_t at, std::size_t n)
    {
        if (at < start_ || at + n > start_ + held_) {
            load(at, n);
        }
        return {buffer_.get() + (at - start_), n};
    }

private:
    void load(std::uint64_t at, std::size_t n)
    {
        // Keep what is held from `at` on, then read on from its end.
        std::size_t keep = 0;
        if (at >= start_ && at < start_ + held_) {
            keep = static_cast<std::size_t>(start_ + held_ - at);
            std::memmove(buffer_.get(), buffer_.get() + (at - start_), keep);
        }
        if (n > capacity_ || !buffer_) {
            const std::size_t capacity = std::max(kChunk, n);
            auto bigger = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
            if (keep > 0) {
                std::memcpy(bigger.get(), buffer_.get(), keep);
            }
            buffer_ = std::move(bigger);
            capacity_ = capacity;
        }
        start_ = at;
        held_ = keep;
        while (held_ < n) {
            const std::size_t read
                = file_.readAt(start_ + held_, {buffer_.get() + held_, capacity_ - held_});
            if (read == 0) {
                throw NuskError("The box file became shorter while it was read.");
            }
            held_ += read;
        }
    }

    File& file_;
    std::uint64_t size_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t capacity_ = 0;
    std::uint64_t start_ = 0;
    std::size_t held_ = 0;
};

std::uint32_t loadLength(const std::uint8_t* p) noexcept
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
        | std::uint32_t(p[3]) << 24;
}

// The length field at `at`, whatever it holds; none when fewer than its 4 bytes are left.
template <class Window> std::optional<std::uint32_t> lengthField(Window& window, std::uint64_t at)
{
    if (window.size() - at < format::kFrameLengthSize) {
        return std::nullopt;
    }
    return loadLength(window.bytes(at, format::kFrameLengthSize).data());
}

// The length a frame at `at` claims for itself, when it lies within the bytes; none when its
// length field cannot be a frame's.
template <class Window> std::optional<std::uint32_t> claimedLength(Window& window, std::uint64_t at)
{
    const std::optional<std::uint32_t> length = lengthField(window, at);
    if (!length || *length < format::kMinFrameLength || *length > window.size() - at) {
        return std::nullopt;
    }
    return length;
}

// Reads the frame at `at` and applies it; its length, or none when no frame that passes its
// checksum starts there. One that passes its checksum but does not decode throws.
template <class Window>
std::optional<std::uint32_t> applyFrameAt(Window& window, std::uint64_t at, Keystore& keystore,
    const TypeRegistryImpl& registry, const std::string& where)
{
    const std::optional<std::uint32_t> claimed = claimedLength(window, at);
    if (!claimed) {
        return std::nullopt;
    }
    BinaryReader reader(window.bytes(at, *claimed), registry);
    reader.useArena(keystore.arena());
    std::optional<Frame> frame;
    try {
        frame = reader.readFrame(static_cast<std::int64_t>(at));
    } catch (const std::exception& e) {
        throw NuskError(where + ": the frame at offset " + std::to_string(at)
            + " cannot be decoded: " + e.what());
    }
    if (!frame) {
        return std::nullopt;
    }
    keystore.replay(std::move(*frame));
    return claimed;
}

// Where the replay goes on after a damaged frame, and how many frames the bytes it passes
// over held.
struct Resumption {
    std::uint64_t at = 0;
    std::size_t frames = 1;
    bool exact = false;
};

// What the bytes after a damaged frame show about where the frames the box wrote go on.
//
// A frame that passes its checksum proves only that its bytes were once written together: a
// stored text (a name from the back office, a printer's location) can hold the bytes of whole
// frames, and so can a last write that a power cut tore off just after one. A damaged frame's
// length field may be the damage itself, leading into its own text, onto a later frame or onto
// the end of the file. The replay goes on at the first of these that holds:
//  1. the first place where a chain of sound frames starts that runs exactly to the end of the
//     file, or the end itself, when the damaged frame's bytes up to there pass its checksum
//     and decode exactly once its length field is set to their count: only its length was
//     damaged, and one frame is set aside;
//  2. where the damaged frame's own length leads, when a sound frame starts there whose chain
//     ends at a second damage that is borne out in turn (`borneOut`);
//  3. that first chain to the end, unless the damaged frame claims more bytes than the file
//     has: a torn last write, inside whose text a chain can run to the end as well;
//  4. the end of the file.
// A chain inside a text stops within the frame that holds it, at the bytes that follow it
// there. Where the evidence cannot tell, the bytes are set aside: a frame adopted that was
// never written would be a record that never existed, kept for good.
template <class Window> class Evidence {
public:
    Evidence(Window& window, const TypeRegistryImpl& registry)
        : window_(window)
        , registry_(registry)
        , size_(window.size())
    { }

    Resumption after(std::uint64_t damaged)
    {
        const std::optional<std::uint64_t> anchored = firstAnchored(damaged);
        if (anchored && onlyLengthDamaged(damaged, *anchored)) {
            return {*anchored, 1, true};
        }
        if (onlyLengthDamaged(damaged, size_)) {
            return {size_, 1, true};
        }
        const std::optional<std::uint32_t> field = lengthField(window_, damaged);
        const bool claimsPastTheEnd = !field || *field > size_ - damaged;
        if (const std::optional<std::uint32_t> claimed = claimedLength(window_, damaged)) {
            const std::uint64_t next = damaged + *claimed;
            if (next < size_ && (!anchored || next < *anchored) && startsSoundFrame(next)) {
                const std::uint64_t end = chainEnd(next);
                if (end < size_ && borneOut(end)) {
                    return counted(damaged, next);
                }
            }
        }
        if (anchored && !claimsPastTheEnd) {
            return counted(damaged, *anchored);
        }
        return counted(damaged, size_);
    }

private:
    // The frames in [from, to) by their length fields: exact when they lead from one to the
    // other; otherwise at least one (every byte of a box file was written as part of a frame).
    Resumption counted(std::uint64_t from, std::uint64_t to)
    {
        std::size_t frames = 0;
        std::uint64_t at = from;
        while (at < to) {
            const std::optional<std::uint32_t> field = lengthField(window_, at);
            if (!field || *field < format::kMinFrameLength || *field > to - at) {
                break;
            }
            ++frames;
            at += *field;
        }
        if (at == to && frames > 0) {
            return {to, frames, true};
        }
        return {to, 1, false};
    }

    // A frame that passes its checksum and decodes starts at `at`.
    bool startsSoundFrame(std::uint64_t at) { return checksumLength(at) && decodes(at); }

    std::optional<std::uint32_t> checksumLength(std::uint64_t at)
    {
        const std::optional<std::uint32_t> length = claimedLength(window_, at);
        if (!length) {
            return std::nullopt;
        }
        // Most positions inside damaged bytes fail here, before their claimed length is read
        // in and checksummed.
        const std::uint8_t kind = window_.bytes(at, format::kFrameLengthSize + 1).back();
        if (kind != format::kKeyKindInt && kind != format::kKeyKindString) {
            return std::nullopt;
        }
        const std::span<const std::uint8_t> bytes = window_.bytes(at, *length);
        const std::size_t crcAt = *length - format::kCrcSize;
        if (loadLength(bytes.data() + crcAt) != Crc32::compute(bytes, 0, crcAt)) {
            return std::nullopt;
        }
        return length;
    }

    bool decodes(std::uint64_t at)
    {
        const std::optional<std::uint32_t> length = claimedLength(window_, at);
        if (!length) {
            return false;
        }
        BinaryReader reader(window_.bytes(at, *length), registry_);
        try {
            return reader.readFrame(static_cast<std::int64_t>(at)).has_value();
        } catch (const std::exception&) {
            return false;
        }
    }

    // Where the chain of frames that pass their checksum, one after another from `at`, ends:
    // the first place where none starts, or the end of the file.
    std::uint64_t chainEnd(std::uint64_t at)
    {
        std::vector<std::uint64_t> path;
        std::uint64_t end = at;
        while (end < size_) {
            if (const auto known = chainEnds_.find(end); known != chainEnds_.end()) {
                end = known->second;
                break;
            }
            const std::optional<std::uint32_t> length = checksumLength(end);
            if (!length) {
                break;
            }
            path.push_back(end);
            end += *length;
        }
        for (const std::uint64_t on : path) {
            chainEnds_[on] = end;
        }
        return end;
    }

    // The first place after `after` where a frame that decodes starts a chain that runs
    // exactly to the end of the file.
    std::optional<std::uint64_t> firstAnchored(std::uint64_t after)
    {
        if (searchedFrom_ && *searchedFrom_ <= after && (!found_ || *found_ > after)) {
            return found_;
        }
        std::optional<std::uint64_t> found;
        for (std::uint64_t at = after + 1; at + format::kMinFrameLength <= size_; ++at) {
            if (chainEnd(at) == size_ && decodes(at)) {
                found = at;
                break;
            }
        }
        searchedFrom_ = after;
        found_ = found;
        return found;
    }

    // The bytes [from, to) are one frame whose length field alone was damaged: with that field
    // set to their count they pass the checksum, and the key and value fill them exactly.
    bool onlyLengthDamaged(std::uint64_t from, std::uint64_t to)
    {
        const std::uint64_t count = to - from;
        if (count < format::kMinFrameLength || count > std::numeric_limits<std::uint32_t>::max()
            || lengthField(window_, from) == count) {
            return false;
        }
        const std::span<const std::uint8_t> held
            = window_.bytes(from, static_cast<std::size_t>(count));
        std::vector<std::uint8_t> bytes(held.begin(), held.end());
        for (std::size_t i = 0; i < format::kFrameLengthSize; ++i) {
            bytes[i] = static_cast<std::uint8_t>(count >> (8 * i));
        }
        const std::size_t crcAt = bytes.size() - format::kCrcSize;
        if (loadLength(bytes.data() + crcAt) != Crc32::compute(bytes, 0, crcAt)) {
            return false;
        }
        BinaryReader reader(bytes, registry_);
        try {
            reader.skip(format::kFrameLengthSize);
            reader.limitAvailableBytes(bytes.size() - format::kMinFrameLength);
            reader.readKey();
            if (reader.offset() != reader.limit()) {
                reader.read();
            }
            return reader.offset() == reader.limit();
        } catch (const std::exception&) {
            return false;
        }
    }

    // A second damage at `at`, which follows a chain of sound frames, is itself borne out:
    // its own length leads to the end of the file or on to a sound chain (itself borne out),
    // or only its length was damaged, or it is the end of the file: zeros, or a frame that
    // claims more bytes than are left and starts as frames do, with no chain to the end after
    // it.
    bool borneOut(std::uint64_t at)
    {
        for (;;) {
            const std::optional<std::uint32_t> field = lengthField(window_, at);
            if (const std::optional<std::uint32_t> claimed = claimedLength(window_, at)) {
                const std::uint64_t next = at + *claimed;
                if (next == size_) {
                    return true;
                }
                if (startsSoundFrame(next)) {
                    const std::uint64_t end = chainEnd(next);
                    if (end == size_) {
                        return true;
                    }
                    at = end;
                    continue;
                }
            }
            if (zerosToTheEnd(at)) {
                return true;
            }
            const std::optional<std::uint64_t> anchored = firstAnchored(at);
            if (field && *field > size_ - at && size_ - at > format::kFrameLengthSize
                && !anchored) {
                const std::uint8_t kind = window_.bytes(at, format::kFrameLengthSize + 1).back();
                if (kind == format::kKeyKindInt || kind == format::kKeyKindString) {
                    return true;
                }
            }
            return (anchored && onlyLengthDamaged(at, *anchored)) || onlyLengthDamaged(at, size_);
        }
    }

    bool zerosToTheEnd(std::uint64_t at)
    {
        while (at < size_) {
            const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(size_ - at, 1 << 16));
            const std::span<const std::uint8_t> bytes = window_.bytes(at, n);
            if (!std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; })) {
                return false;
            }
            at += n;
        }
        return true;
    }

    Window& window_;
    const TypeRegistryImpl& registry_;
    std::uint64_t size_;
    std::unordered_map<std::uint64_t, std::uint64_t> chainEnds_;
    std::optional<std::uint64_t> searchedFrom_;
    std::optional<std::uint64_t> found_;
};

template <class Window>
ReplayResult replay(
    Window& window, Keystore& keystore, const TypeRegistryImpl& registry, const std::string& where)
{
    ReplayResult result;
    result.size = window.size();
    std::optional<Evidence<Window>> evidence;
    std::uint64_t at = 0;
    while (at < result.size) {
        if (const auto length = applyFrameAt(window, at, keystore, registry, where)) {
            at += *length;
            continue;
        }
        if (!evidence) {
            evidence.emplace(window, registry);
        }
        const Resumption resumption = evidence->after(at);
        result.damaged.push_back({at, resumption.at - at});
        result.framesSetAside += resumption.frames;
        result.setAsideExact = result.setAsideExact && resumption.exact;
        at = resumption.at;
    }
    return result;
}

} // namespace

ReplayResult FrameIoHelper::framesFromBytes(std::span<const std::uint8_t> bytes, Keystore& keystore,
    const TypeRegistryImpl& registry, const std::string& where)
{
    MemoryWindow window(bytes);
    return replay(window, keystore, registry, where);
}

ReplayResult FrameIoHelper::framesFromFile(
    File& file, Keystore& keystore, const TypeRegistryImpl& registry, const std::string& where)
{
    FileWindow window(file);
    return replay(window, keystore, registry, where);
}

FileContents FrameIoHelper::readFile(File& file)
{
    const std::uint64_t size = file.size();
    if (size > std::numeric_limits<std::size_t>::max()) {
        throw NuskError("The box file is too large to be read into memory.");
    }
    FileContents contents;
    contents.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(size));
    contents.size = file.readAt(0, {contents.bytes.get(), static_cast<std::size_t>(size)});
    return contents;
}

} // namespace zorv::store

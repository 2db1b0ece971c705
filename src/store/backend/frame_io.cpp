#include "store/backend/frame_io.h"

#include "store/binary/binary_reader.h"
#include "store/binary/crc32.h"
#include "store/binary/errors.h"
#include "store/binary/format.h"
#include "store/box/keystore.h"
#include "store/util/utf8.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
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

// `text` is UTF-8 but for its last character, which may be cut short.
bool utf8UpToACut(std::string_view text)
{
    for (std::size_t cut = 0; cut < 4 && cut <= text.size(); ++cut) {
        const std::string_view tail = text.substr(text.size() - cut);
        if (!tail.empty()) {
            const auto lead = static_cast<unsigned char>(tail.front());
            const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            const bool continues = std::all_of(tail.begin() + 1, tail.end(),
                [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; });
            if (lead < 0xC2 || lead > 0xF4 || !continues || cut >= length) {
                continue;
            }
        }
        if (utf8::isValid(text.substr(0, text.size() - cut))) {
            return true;
        }
    }
    return false;
}

// What a file holds of a frame that claims more bytes than are left from where it starts, read
// as far as the bytes go, up to the place its length claims for its checksum: whether it reads
// as the start of a frame as the box writes them, cut off by the end of the file. Such a frame
// is a key of one of the two kinds, then (unless it is a deletion) one value that ends exactly
// at the checksum, its texts in UTF-8; a count of elements fits the bytes the frame claims. The
// value's lists and maps are read element by element, and what is not held of the last one
// read counts as cut off.
class CutFrame {
public:
    CutFrame(std::span<const std::uint8_t> held, std::uint64_t checksumAt,
        const TypeRegistryImpl& registry)
        : held_(held)
        , checksumAt_(checksumAt)
        , reader_(held, registry)
    {
        reader_.skip(format::kFrameLengthSize);
        reader_.limitAvailableBytes(static_cast<std::size_t>(
            std::min<std::uint64_t>(checksumAt, held.size()) - format::kFrameLengthSize));
    }

    bool readsAsCut()
    {
        try {
            Reading read = key();
            if (read == Reading::whole) {
                if (reader_.offset() == checksumAt_) {
                    return true; // a deletion, whose checksum is cut off
                }
                read = value();
            }
            return read == Reading::cut
                || (read == Reading::whole && reader_.offset() == checksumAt_);
        } catch (const std::out_of_range&) {
            // An element read whole runs past the bytes held, or past the frame.
            return checksumAt_ > held_.size();
        } catch (const std::exception&) {
            return false;
        }
    }

private:
    enum class Reading { whole, cut, wrong };

    // The next n bytes: held, cut off by the end of the file, or past the frame.
    Reading next(std::uint64_t n) const
    {
        const std::uint64_t to = reader_.offset() + n;
        if (to > checksumAt_) {
            return Reading::wrong;
        }
        return to > held_.size() ? Reading::cut : Reading::whole;
    }

    Reading skip(std::uint64_t n)
    {
        const Reading read = next(n);
        if (read == Reading::whole) {
            reader_.skip(static_cast<std::size_t>(n));
        }
        return read;
    }

    // A text of n bytes, in UTF-8 as far as it is held.
    Reading text(std::uint64_t n)
    {
        const Reading read = next(n);
        if (read == Reading::wrong) {
            return read;
        }
        const auto bytes = reader_.viewBytes(
            read == Reading::whole ? static_cast<std::size_t>(n) : reader_.availableBytes());
        const std::string_view chars(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        const bool valid = read == Reading::whole ? utf8::isValid(chars) : utf8UpToACut(chars);
        return valid ? read : Reading::wrong;
    }

    // A count of elements that take at least `least` bytes each.
    Reading count(std::uint64_t& n, std::uint64_t least)
    {
        const Reading read = next(4);
        if (read != Reading::whole) {
            return read;
        }
        n = reader_.readUint32();
        return n * least > checksumAt_ - reader_.offset() ? Reading::wrong : Reading::whole;
    }

    Reading key()
    {
        if (const Reading read = next(1); read != Reading::whole) {
            return read;
        }
        const int kind = reader_.readByte();
        if (kind == format::kKeyKindInt) {
            return skip(4);
        }
        if (kind != format::kKeyKindString) {
            return Reading::wrong;
        }
        if (const Reading read = next(1); read != Reading::whole) {
            return read;
        }
        return text(static_cast<std::uint64_t>(reader_.readByte()));
    }

    Reading value()
    {
        if (const Reading read = next(1); read != Reading::whole) {
            return read;
        }
        const int tag = reader_.peekByte();
        std::uint64_t n = 0;
        Reading read = Reading::whole;
        switch (tag) {
        case format::kTagNull:
            return skip(1);
        case format::kTagInt:
        case format::kTagDouble:
            return skip(1 + 8);
        case format::kTagBool:
            return skip(1 + 1);
        case format::kTagString:
            reader_.skip(1);
            read = count(n, 1);
            return read == Reading::whole ? text(n) : read;
        case format::kTagByteList:
        case format::kTagBoolList:
            reader_.skip(1);
            read = count(n, 1);
            return read == Reading::whole ? skip(n) : read;
        case format::kTagIntList:
        case format::kTagDoubleList:
            reader_.skip(1);
            read = count(n, 8);
            return read == Reading::whole ? skip(8 * n) : read;
        case format::kTagStringList:
            reader_.skip(1);
            read = count(n, 4);
            for (std::uint64_t i = 0; i < n && read == Reading::whole; ++i) {
                std::uint64_t bytes = 0;
                read = count(bytes, 1);
                if (read == Reading::whole) {
                    read = text(bytes);
                }
            }
            return read;
        case format::kTagList:
        case format::kTagMap: {
            reader_.skip(1);
            const std::uint64_t values = tag == format::kTagMap ? 2 : 1;
            read = count(n, values);
            for (std::uint64_t i = 0; i < n * values && read == Reading::whole; ++i) {
                read = element();
            }
            return read;
        }
        default:
            return element(); // a linked list or a record: its adapter reads it
        }
    }

    // One value, read whole by the reader.
    Reading element()
    {
        if (const Reading read = next(1); read != Reading::whole) {
            return read;
        }
        reader_.read();
        return Reading::whole;
    }

    std::span<const std::uint8_t> held_;
    std::uint64_t checksumAt_;
    BinaryReader reader_;
};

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
//     and decode exactly once its length field is set to their count (and its key kind, if
//     need be, to the other kind): only its first bytes were damaged, and one frame is set
//     aside;
//  2. where the damaged frame's own length leads, when a sound frame starts there whose chain
//     ends at a second damage that is borne out in turn (`borneOut`);
//  3. that first chain to the end, unless the damaged frame is a torn last write, inside whose
//     text a chain can run to the end as well: it claims more bytes than the file has, and what
//     the file holds of it reads as the start of such a frame (`tornByTheEnd`); a frame that
//     claims too much but reads otherwise had its first bytes damaged, anywhere in the file;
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
        if (anchored && onlyHeaderDamaged(damaged, *anchored)) {
            return {*anchored, 1, true};
        }
        if (onlyHeaderDamaged(damaged, size_)) {
            return {size_, 1, true};
        }
        if (const std::optional<std::uint32_t> claimed = claimedLength(window_, damaged)) {
            const std::uint64_t next = damaged + *claimed;
            if (next < size_ && (!anchored || next < *anchored) && startsSoundFrame(next)) {
                const std::uint64_t end = chainEnd(next);
                if (end < size_ && borneOut(end)) {
                    return counted(damaged, next);
                }
            }
        }
        if (anchored && !tornByTheEnd(damaged)) {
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

    // The bytes [from, to) are one frame of which only the first bytes were damaged, the length
    // field and maybe the key kind that follows it (a failing sector or a bad copy takes a few
    // bytes together): with the field set to their count, and the key kind as held or as the
    // other kind, they pass the checksum, and the key and value fill them exactly. The other
    // kind is not tried where the frame may be a torn write (`tornByTheEnd`): a torn write's
    // kind is as written, and its bytes read as the other kind could be made, by a text from
    // outside, to pass for a frame that ends where one hidden in that text starts.
    bool onlyHeaderDamaged(std::uint64_t from, std::uint64_t to)
    {
        const std::uint64_t count = to - from;
        if (count < format::kMinFrameLength || count > std::numeric_limits<std::uint32_t>::max()) {
            return false;
        }
        const std::span<const std::uint8_t> held
            = window_.bytes(from, static_cast<std::size_t>(count));
        std::vector<std::uint8_t> bytes(held.begin(), held.end());
        const bool lengthAsHeld = loadLength(bytes.data()) == count;
        for (std::size_t i = 0; i < format::kFrameLengthSize; ++i) {
            bytes[i] = static_cast<std::uint8_t>(count >> (8 * i));
        }
        const std::uint8_t kindHeld = bytes[format::kFrameLengthSize];
        std::vector<std::uint8_t> kinds;
        if (kindHeld != format::kKeyKindInt && kindHeld != format::kKeyKindString) {
            kinds = {format::kKeyKindInt, format::kKeyKindString};
        } else {
            if (!lengthAsHeld) {
                kinds.push_back(kindHeld); // with the length as held, they failed their checksum
            }
            if (!tornByTheEnd(from)) {
                kinds.push_back(
                    kindHeld == format::kKeyKindInt ? format::kKeyKindString : format::kKeyKindInt);
            }
        }
        const std::size_t crcAt = bytes.size() - format::kCrcSize;
        for (const std::uint8_t kind : kinds) {
            bytes[format::kFrameLengthSize] = kind;
            if (loadLength(bytes.data() + crcAt) == Crc32::compute(bytes, 0, crcAt)
                && fillsExactly(bytes)) {
                return true;
            }
        }
        return false;
    }

    // The key and value of the frame `bytes`, whose length and checksum hold, fill it exactly.
    bool fillsExactly(std::span<const std::uint8_t> bytes)
    {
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

    // The damaged frame at `at` is a last write that did not finish: it claims more bytes than
    // the file has from there, and what the file holds of it reads as the start of such a frame
    // (`CutFrame`). A frame that claims too much but reads otherwise had its first bytes
    // damaged, in the middle of the file as anywhere.
    bool tornByTheEnd(std::uint64_t at)
    {
        const std::uint64_t left = size_ - at;
        if (left <= format::kFrameLengthSize) {
            return true;
        }
        const std::uint32_t field = *lengthField(window_, at);
        if (field <= left) {
            return false;
        }
        if (field < format::kMinFrameLength) {
            return true; // fewer bytes are left than any frame has: nothing follows it
        }
        return CutFrame(
            window_.bytes(at, static_cast<std::size_t>(left)), field - format::kCrcSize, registry_)
            .readsAsCut();
    }

    // A second damage at `at`, which follows a chain of sound frames, is itself borne out:
    // its own length leads to the end of the file or on to a sound chain (itself borne out),
    // or only its first bytes were damaged, or it is the end of the file: zeros, or a frame that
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
            return (anchored && onlyHeaderDamaged(at, *anchored)) || onlyHeaderDamaged(at, size_);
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

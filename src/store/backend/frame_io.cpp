#include "store/backend/frame_io.h"

#include "store/binary/binary_reader.h"
#include "store/binary/errors.h"
#include "store/binary/format.h"
#include "store/box/keystore.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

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
    // file; valid until the next call. `at` moves backwards only past damage,
    // which reads those bytes again.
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

// The length a frame at `at` claims for itself, when it lies within the bytes; none when its
// length field cannot be a frame's.
template <class Window> std::optional<std::uint32_t> claimedLength(Window& window, std::uint64_t at)
{
    const std::uint64_t left = window.size() - at;
    if (left < format::kFrameLengthSize) {
        return std::nullopt;
    }
    const std::uint8_t* p = window.bytes(at, format::kFrameLengthSize).data();
    const std::uint32_t length = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8
        | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    if (length < format::kMinFrameLength || length > left) {
        return std::nullopt;
    }
    return length;
}

// Reads the frame at `at` and applies it; its length, or none when no valid
// frame starts there. While `searching` past damage, a frame that passes its
// checksum but does not decode is taken for damage as well.
template <class Window>
std::optional<std::uint32_t> applyFrameAt(Window& window, std::uint64_t at, Keystore& keystore,
    const TypeRegistryImpl& registry, const std::string& where, bool searching)
{
    const std::optional<std::uint32_t> claimed = claimedLength(window, at);
    if (!claimed) {
        return std::nullopt;
    }
    const std::uint32_t length = *claimed;
    if (searching) {
        // Most positions inside damaged bytes fail here, before their
        // claimed length is read in and checksummed.
        const std::uint8_t kind = window.bytes(at, format::kFrameLengthSize + 1).back();
        if (kind != format::kKeyKindInt && kind != format::kKeyKindString) {
            return std::nullopt;
        }
    }
    BinaryReader reader(window.bytes(at, length), registry);
    reader.useArena(keystore.arena());
    std::optional<Frame> frame;
    try {
        frame = reader.readFrame(static_cast<std::int64_t>(at));
    } catch (const std::exception& e) {
        if (searching) {
            return std::nullopt;
        }
        throw NuskError(where + ": the frame at offset " + std::to_string(at)
            + " cannot be decoded: " + e.what());
    }
    if (!frame) {
        return std::nullopt;
    }
    keystore.replay(std::move(*frame));
    return length;
}

template <class Window>
ReplayResult replay(
    Window& window, Keystore& keystore, const TypeRegistryImpl& registry, const std::string& where)
{
    ReplayResult result;
    result.size = window.size();
    std::uint64_t at = 0;
    while (at < result.size) {
        if (const auto length = applyFrameAt(window, at, keystore, registry, where, false)) {
            at += *length;
            continue;
        }
        const std::uint64_t damagedFrom = at;
        std::optional<std::uint32_t> found;
        // A damaged frame whose length field survived says where the next frame starts: its
        // own bytes are never searched, for they may hold the bytes of a whole frame (a text
        // can) that was never an entry of the box.
        if (const auto claimed = claimedLength(window, at)) {
            const std::uint64_t next = at + *claimed;
            if (next == result.size) {
                at = next;
            } else if ((found = applyFrameAt(window, next, keystore, registry, where, true))) {
                at = next;
            }
        }
        if (at == damagedFrom) {
            // The length field is damaged too: the next frame that passes its checksum and
            // decodes, byte by byte.
            for (++at; at < result.size; ++at) {
                found = applyFrameAt(window, at, keystore, registry, where, true);
                if (found) {
                    break;
                }
            }
        }
        result.damaged.push_back({damagedFrom, at - damagedFrom});
        if (found) {
            at += *found;
        }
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

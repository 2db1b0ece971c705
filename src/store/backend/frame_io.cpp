#include "store/backend/frame_io.h"

#include "store/binary/binary_reader.h"
#include "store/binary/errors.h"
#include "store/box/keystore.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace zorv::store {

std::int64_t FrameIoHelper::framesFromBytes(std::span<const std::uint8_t> bytes,
                                            Keystore& keystore, const TypeRegistryImpl& registry,
                                            const std::string& where)
{
    BinaryReader reader(bytes, registry);
    reader.useArena(keystore.arena());
    while (reader.offset() < reader.limit()) {
        const auto frameOffset = static_cast<std::int64_t>(reader.offset());
        std::optional<Frame> frame;
        try {
            frame = reader.readFrame(frameOffset);
        } catch (const std::exception& e) {
            throw NuskError(where + ": the frame at offset " + std::to_string(frameOffset) +
                            " cannot be decoded: " + e.what());
        }
        if (!frame) {
            return frameOffset;
        }
        keystore.insert(makeSharedIn<Frame>(keystore.arena(), std::move(*frame)), false);
    }
    return -1;
}

namespace {

std::int64_t applyFrame(BinaryReader& reader, std::int64_t frameOffset, Keystore& keystore,
                        const std::string& where, bool& valid)
{
    std::optional<Frame> frame;
    try {
        frame = reader.readFrame(frameOffset);
    } catch (const std::exception& e) {
        throw NuskError(where + ": the frame at offset " + std::to_string(frameOffset) +
                        " cannot be decoded: " + e.what());
    }
    valid = frame.has_value();
    if (!valid) {
        return 0;
    }
    const std::int64_t length = *frame->length;
    keystore.insert(makeSharedIn<Frame>(keystore.arena(), std::move(*frame)), false);
    return length;
}

} // namespace

std::int64_t FrameIoHelper::framesFromFile(File& file, Keystore& keystore,
                                           const TypeRegistryImpl& registry,
                                           const std::string& where)
{
    constexpr std::size_t kChunk = 1 << 20;
    const std::uint64_t fileSize = file.size();
    std::size_t capacity = kChunk;
    auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    std::uint64_t bufferStart = 0; // file offset of buffer[0]
    std::size_t held = 0;
    std::size_t pos = 0;
    bool endOfFile = false;

    // Keeps the unread bytes, makes room for `need` bytes and reads on.
    auto refill = [&](std::size_t need) {
        if (pos > 0) {
            std::memmove(buffer.get(), buffer.get() + pos, held - pos);
            bufferStart += pos;
            held -= pos;
            pos = 0;
        }
        if (need > capacity) {
            auto bigger = std::make_unique_for_overwrite<std::uint8_t[]>(need);
            std::memcpy(bigger.get(), buffer.get(), held);
            buffer = std::move(bigger);
            capacity = need;
        }
        const std::size_t read =
            file.readAt(bufferStart + held, {buffer.get() + held, capacity - held});
        held += read;
        endOfFile = read == 0 || bufferStart + held >= fileSize;
    };

    refill(0);
    for (;;) {
        const std::uint64_t frameOffset = bufferStart + pos;
        if (pos == held && endOfFile) {
            return -1;
        }
        if (held - pos < 4 && !endOfFile) {
            refill(kChunk);
            continue;
        }
        if (held - pos >= 4) {
            const std::uint8_t* p = buffer.get() + pos;
            const std::uint64_t length = std::uint64_t(p[0]) | std::uint64_t(p[1]) << 8 |
                                         std::uint64_t(p[2]) << 16 | std::uint64_t(p[3]) << 24;
            // A length past the end of the file is an invalid frame: never
            // grow the buffer for it.
            if (length > held - pos && !endOfFile && length <= fileSize - frameOffset) {
                refill(std::max<std::size_t>(kChunk, static_cast<std::size_t>(length)));
                continue;
            }
        }
        BinaryReader reader({buffer.get() + pos, held - pos}, registry);
        reader.useArena(keystore.arena());
        bool valid = false;
        const std::int64_t length =
            applyFrame(reader, static_cast<std::int64_t>(frameOffset), keystore, where, valid);
        if (!valid) {
            return static_cast<std::int64_t>(frameOffset);
        }
        pos += static_cast<std::size_t>(length);
    }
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

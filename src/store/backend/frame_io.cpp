#include "store/backend/frame_io.h"

#include "store/binary/binary_reader.h"
#include "store/binary/errors.h"
#include "store/box/keystore.h"

#include <limits>

namespace zorv::store {

std::int64_t FrameIoHelper::framesFromBytes(std::span<const std::uint8_t> bytes,
                                            Keystore& keystore, const TypeRegistryImpl& registry,
                                            const std::string& where)
{
    BinaryReader reader(bytes, registry);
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
        keystore.insert(std::make_shared<Frame>(std::move(*frame)), false);
    }
    return -1;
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

#pragma once

#include "store/io/file.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zorv::store {

class Keystore;
class TypeRegistryImpl;

// The whole contents of a file, read without first zero-filling the buffer.
struct FileContents {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
    std::span<const std::uint8_t> view() const noexcept { return {bytes.get(), size}; }
};

// Replays box file contents into a key index.
class FrameIoHelper {
public:
    // Applies every valid frame from offset 0 (no change events) and returns
    // the offset of the first position where no valid frame starts, or -1
    // when the data end exactly after a frame. A frame with a good checksum
    // that does not decode throws a NuskError naming `where` and the offset.
    static std::int64_t framesFromBytes(std::span<const std::uint8_t> bytes, Keystore& keystore,
                                        const TypeRegistryImpl& registry,
                                        const std::string& where);
    // The same, streaming the file through a buffer of 1 MiB (grown for a
    // larger frame) instead of holding all of it in memory at once.
    static std::int64_t framesFromFile(File& file, Keystore& keystore,
                                       const TypeRegistryImpl& registry, const std::string& where);
    static FileContents readFile(File& file);
};

} // namespace zorv::store

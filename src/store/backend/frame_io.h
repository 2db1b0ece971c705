#pragma once

#include "store/io/file.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zorv::store {

class Keystore;
class TypeRegistryImpl;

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
    static std::vector<std::uint8_t> readFile(File& file);
};

} // namespace zorv::store

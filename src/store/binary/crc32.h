#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zorv::store {

// CRC-32 of ISO-HDLC / IEEE 802.3 (reflected 0xEDB88320, preset and final XOR
// 0xFFFFFFFF), the checksum closing every frame.
class Crc32 {
public:
    static std::uint32_t compute(
        std::span<const std::uint8_t> bytes, std::size_t start, std::size_t length);
    static std::uint32_t compute(std::span<const std::uint8_t> bytes)
    {
        return compute(bytes, 0, bytes.size());
    }
    // The byte-table form only; the accelerated one must agree with it.
    static std::uint32_t computeWithoutAcceleration(std::span<const std::uint8_t> bytes);
};

} // namespace zorv::store

#include "store/binary/crc32.h"

#include <array>
#include <stdexcept>

namespace zorv::store {
namespace {

// Slicing-by-16 tables; tables[0] is the plain byte-at-a-time table of the
// polynomial, so the result equals the one-byte-at-a-time definition.
using Tables = std::array<std::array<std::uint32_t, 256>, 16>;

constexpr Tables makeTables()
{
    Tables t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1U) ? (0xEDB88320U ^ (c >> 1)) : (c >> 1);
        }
        t[0][i] = c;
    }
    for (std::uint32_t i = 0; i < 256; ++i) {
        for (std::size_t s = 1; s < 16; ++s) {
            t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFFU];
        }
    }
    return t;
}

constexpr Tables kTables = makeTables();

} // namespace

std::uint32_t Crc32::compute(std::span<const std::uint8_t> bytes, std::size_t start,
                             std::size_t length)
{
    if (start > bytes.size() || length > bytes.size() - start) {
        throw std::out_of_range("Crc32 range lies outside the bytes.");
    }
    const std::uint8_t* p = bytes.data() + start;
    std::uint32_t crc = 0xFFFFFFFFU;
    while (length >= 16) {
        const std::uint32_t lo = crc ^ (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                        std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
        crc = kTables[15][lo & 0xFF] ^ kTables[14][(lo >> 8) & 0xFF] ^
              kTables[13][(lo >> 16) & 0xFF] ^ kTables[12][lo >> 24] ^ kTables[11][p[4]] ^
              kTables[10][p[5]] ^ kTables[9][p[6]] ^ kTables[8][p[7]] ^ kTables[7][p[8]] ^
              kTables[6][p[9]] ^ kTables[5][p[10]] ^ kTables[4][p[11]] ^ kTables[3][p[12]] ^
              kTables[2][p[13]] ^ kTables[1][p[14]] ^ kTables[0][p[15]];
        p += 16;
        length -= 16;
    }
    while (length-- > 0) {
        crc = kTables[0][(crc ^ *p++) & 0xFFU] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFU;
}

} // namespace zorv::store

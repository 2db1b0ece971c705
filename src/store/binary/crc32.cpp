/*
 * Computes a CRC-32 over a range of bytes, with a register that starts at all ones and is inverted
 * at the end, for the polynomial in makeTables. compute() checks the range first. On x86-64 CPUs
 * that support it, it folds the largest multiple of 16 bytes with carry-less multiplication when
 * the range has at least 64 bytes. Slicing-by-16 tables, built at compile time, then finish the
 * rest. Both paths update the same register, so the result does not depend on which one ran.
 */
#include "store/binary/crc32.h"

#include <array>
#include <stdexcept>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Defined only for x86-64 under GCC or Clang, whose target attributes and __builtin_cpu_supports
// the accelerated path uses; elsewhere only the tables run.
#define ZORV_CRC32_CLMUL 1
#include <immintrin.h>
#endif

namespace zorv::store {
namespace {

// Slicing-by-16 tables; tables[0] is the plain byte-at-a-time table of the
// polynomial, so the result equals the one-byte-at-a-time definition.
using Tables = std::array<std::array<std::uint32_t, 256>, 16>;

constexpr Tables makeTables()
{
    Tables t {};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1U) ? (0xEDB88320U ^ (c >> 1)) : (c >> 1);
        }
        t[0][i] = c;
    }
    // Table s gives the effect of byte i followed by s zero bytes, so each of 16 bytes can be
    // looked up by its distance from the block's end.
    for (std::uint32_t i = 0; i < 256; ++i) {
        for (std::size_t s = 1; s < 16; ++s) {
            t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFFU];
        }
    }
    return t;
}

constexpr Tables kTables = makeTables();

std::uint32_t tableUpdate(std::uint32_t crc, const std::uint8_t* p, std::size_t length)
{
    while (length >= 16) {
        // The 32-bit register combines only with the first four bytes, which lie furthest from the
        // block's end and so use tables 15 to 12.
        const std::uint32_t lo = crc
            ^ (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
                | std::uint32_t(p[3]) << 24);
        crc = kTables[15][lo & 0xFF] ^ kTables[14][(lo >> 8) & 0xFF]
            ^ kTables[13][(lo >> 16) & 0xFF] ^ kTables[12][lo >> 24] ^ kTables[11][p[4]]
            ^ kTables[10][p[5]] ^ kTables[9][p[6]] ^ kTables[8][p[7]] ^ kTables[7][p[8]]
            ^ kTables[6][p[9]] ^ kTables[5][p[10]] ^ kTables[4][p[11]] ^ kTables[3][p[12]]
            ^ kTables[2][p[13]] ^ kTables[1][p[14]] ^ kTables[0][p[15]];
        p += 16;
        length -= 16;
    }
    // The remaining 0 to 15 bytes go one at a time through table 0.
    while (length-- > 0) {
        crc = kTables[0][(crc ^ *p++) & 0xFFU] ^ (crc >> 8);
    }
    return crc;
}

#ifdef ZORV_CRC32_CLMUL

// Unaligned load, since p may have any alignment.
__attribute__((target("pclmul,sse4.1"))) inline __m128i load(const std::uint8_t* q)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
}

__attribute__((target("pclmul,sse4.1"))) inline __m128i fold(__m128i x, __m128i k)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11));
}

// Folding with carry-less multiplication (the reflected form of the method
// for generic polynomials); `length` >= 64 and a multiple of 16. Gives the
// same register as tableUpdate.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t clmulUpdate(
    std::uint32_t crc, const std::uint8_t* p, std::size_t length)
{
    const __m128i k1k2 = _mm_set_epi64x(0x1c6e41596LL, 0x154442bd4LL);
    const __m128i k3k4 = _mm_set_epi64x(0x0ccaa009eLL, 0x1751997d0LL);
    const __m128i k5 = _mm_set_epi64x(0, 0x163cd6124LL);
    const __m128i poly = _mm_set_epi64x(0x1f7011641LL, 0x1db710641LL);
    const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);

    // The incoming register enters through the lowest 32 bits of the first block, as in the table
    // path.
    __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = load(p + 16);
    __m128i x3 = load(p + 32);
    __m128i x4 = load(p + 48);
    p += 64;
    length -= 64;
    // Four independent accumulators fold 64 bytes per round; they are merged into one before the
    // 16-byte tail.
    while (length >= 64) {
        x1 = _mm_xor_si128(fold(x1, k1k2), load(p));
        x2 = _mm_xor_si128(fold(x2, k1k2), load(p + 16));
        x3 = _mm_xor_si128(fold(x3, k1k2), load(p + 32));
        x4 = _mm_xor_si128(fold(x4, k1k2), load(p + 48));
        p += 64;
        length -= 64;
    }
    x1 = _mm_xor_si128(fold(x1, k3k4), x2);
    x1 = _mm_xor_si128(fold(x1, k3k4), x3);
    x1 = _mm_xor_si128(fold(x1, k3k4), x4);
    while (length >= 16) {
        x1 = _mm_xor_si128(fold(x1, k3k4), load(p));
        p += 16;
        length -= 16;
    }
    // 128 -> 64 bits.
    x2 = _mm_clmulepi64_si128(x1, k3k4, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
    // 64 -> 32 bits.
    x2 = _mm_and_si128(x1, mask32);
    x1 = _mm_srli_si128(x1, 4);
    x2 = _mm_clmulepi64_si128(x2, k5, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    // Barrett reduction.
    x2 = _mm_and_si128(x1, mask32);
    x2 = _mm_clmulepi64_si128(x2, poly, 0x10);
    x2 = _mm_and_si128(x2, mask32);
    x2 = _mm_clmulepi64_si128(x2, poly, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    return static_cast<std::uint32_t>(_mm_extract_epi32(x1, 1));
}

// The CPU is queried once; C++ initializes the static local once even with concurrent callers.
bool hasClmul()
{
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}

#endif

} // namespace

std::uint32_t Crc32::compute(
    std::span<const std::uint8_t> bytes, std::size_t start, std::size_t length)
{
    // Written so that start + length cannot overflow; a range past the span's end throws instead
    // of reading outside it.
    if (start > bytes.size() || length > bytes.size() - start) {
        throw std::out_of_range("Crc32 range lies outside the bytes.");
    }
    const std::uint8_t* p = bytes.data() + start;
    std::uint32_t crc = 0xFFFFFFFFU;
#ifdef ZORV_CRC32_CLMUL
    if (length >= 64 && hasClmul()) {
        // Clearing the low four bits keeps whole 16-byte blocks for folding. Example: 100 bytes
        // fold 96 and leave 4 for the tables, while 63 bytes skip folding entirely.
        const std::size_t folded = length & ~std::size_t {15};
        crc = clmulUpdate(crc, p, folded);
        p += folded;
        length -= folded;
    }
#endif
    crc = tableUpdate(crc, p, length);
    return crc ^ 0xFFFFFFFFU;
}

std::uint32_t Crc32::computeWithoutAcceleration(std::span<const std::uint8_t> bytes)
{
    // Uses only the tables on every CPU, and gives the same value as compute over the whole span.
    return tableUpdate(0xFFFFFFFFU, bytes.data(), bytes.size()) ^ 0xFFFFFFFFU;
}

} // namespace zorv::store

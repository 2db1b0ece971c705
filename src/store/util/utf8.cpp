#include "store/util/utf8.h"

#include "store/binary/errors.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zorv::store::utf8 {

bool isValid(std::string_view text) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        // ASCII runs are the common case: eight bytes at a time.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ULL) != 0) {
                break;
            }
            p += 8;
        }
        if (p == end) {
            break;
        }
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const unsigned char c = *p;
        int extra = 0;
        std::uint32_t cp = 0;
        std::uint32_t min = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
            min = 0x10000;
        } else {
            return false;
        }
        if (end - p <= extra) {
            return false;
        }
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        p += extra + 1;
    }
    return true;
}

void check(std::string_view text, const char* what)
{
    if (!isValid(text)) {
        throw NuskError(std::string("Malformed UTF-8 in ") + what + ".");
    }
}

namespace {

std::uint32_t decodeAt(std::string_view s, std::size_t i) noexcept
{
    const auto c = static_cast<unsigned char>(s[i]);
    auto cont = [&](std::size_t k) {
        return k < s.size() ? static_cast<std::uint32_t>(static_cast<unsigned char>(s[k]) & 0x3F)
                            : 0U;
    };
    if (c < 0x80) {
        return c;
    }
    if (c < 0xE0) {
        return ((c & 0x1FU) << 6) | cont(i + 1);
    }
    if (c < 0xF0) {
        return ((c & 0x0FU) << 12) | (cont(i + 1) << 6) | cont(i + 2);
    }
    return ((c & 0x07U) << 18) | (cont(i + 1) << 12) | (cont(i + 2) << 6) | cont(i + 3);
}

// The first UTF-16 code unit of a code point: enough to order two different
// code points, because different code points that share a lead surrogate
// order the same way by code point.
std::uint64_t utf16Order(std::uint32_t cp) noexcept
{
    if (cp >= 0x10000) {
        // Lead surrogate 0xD800..0xDBFF, with the full code point as tie-break.
        return std::uint64_t(0xD800U + ((cp - 0x10000U) >> 10)) << 21 | cp;
    }
    return std::uint64_t(cp) << 21;
}

} // namespace

int compareUtf16(std::string_view a, std::string_view b) noexcept
{
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && a[i] == b[i]) {
        ++i;
    }
    if (i == n) {
        return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    }
    // Back up to the start of the differing character.
    while (i > 0 && (static_cast<unsigned char>(a[i]) & 0xC0) == 0x80) {
        --i;
    }
    const std::uint64_t x = utf16Order(decodeAt(a, i));
    const std::uint64_t y = utf16Order(decodeAt(b, i));
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace zorv::store::utf8

/*
 * Validates, compares, narrows and lower-cases UTF-8 text. Only isValid checks its input.
 * decodeAt, lengthAt and the functions built on them assume valid text and step from lead byte to
 * lead byte. toLowerCase decodes each code point, maps it, and encodes the result again with
 * append. compareUtf16 skips the common byte prefix and decides on the first differing code point.
 */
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
            // memcpy reads the eight bytes wherever p points, with no alignment needed.
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            // Any byte with its top bit set ends the fast run, and the byte-by-byte path below
            // handles it.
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
        // Lead bytes 0xC0, 0xC1 and 0xF5 upward match no branch and fail: the first two could only
        // start overlong forms, and the others would exceed U+10FFFF.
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
        // A lead with `extra` continuation bytes needs extra + 1 bytes left, so a three-byte lead
        // with only two bytes before the end fails.
        if (end - p <= extra) {
            return false;
        }
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // `min` rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800.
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

// Decodes from the lead byte's range alone, without validating. A continuation byte past the end
// counts as zero bits, so a cut-off text is not read beyond its end.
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
    // Code points fit in 21 bits, so the UTF-16 unit sits above bit 21 and the code point breaks
    // ties below it. U+FF01 gives 0xFF01 << 21, while U+10000 gives (0xD800 << 21) | 0x10000,
    // which is smaller even though its first byte F0 is above EF.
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
    // Either one text is a prefix of the other or the two are equal, and the shorter one comes
    // first.
    if (i == n) {
        return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    }
    // Back up to the start of the differing character.
    while (i > 0 && (static_cast<unsigned char>(a[i]) & 0xC0) == 0x80) {
        --i;
    }
    // The bytes before i match, so that character starts at i in both texts and each side decodes
    // from there.
    const std::uint64_t x = utf16Order(decodeAt(a, i));
    const std::uint64_t y = utf16Order(decodeAt(b, i));
    return x < y ? -1 : (x > y ? 1 : 0);
}

namespace {

// Works as the inverse of decodeAt: 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
void append(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::size_t lengthAt(std::string_view s, std::size_t i) noexcept
{
    const auto c = static_cast<unsigned char>(s[i]);
    return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
}

bool inRange(std::uint32_t cp, std::uint32_t first, std::uint32_t last) noexcept
{
    return cp >= first && cp <= last;
}

// Pairs where the capital is the even (or odd) code point and its small
// letter the next one.
bool pairedCapital(std::uint32_t cp, std::uint32_t first, std::uint32_t last, bool even) noexcept
{
    return inRange(cp, first, last) && ((cp % 2 == 0) == even);
}

// Maps one code point through fixed ranges and offsets, checked in order, and the first match
// decides. 'A' (0x41) becomes 0x61. A code point that matches nothing, lower-case ones included,
// comes back unchanged.
std::uint32_t lowerCaseOf(std::uint32_t cp) noexcept
{
    if (cp < 0x80) {
        return cp >= 'A' && cp <= 'Z' ? cp + 32 : cp;
    }
    // Latin-1 and Latin Extended-A and -B.
    if (inRange(cp, 0x00C0, 0x00DE) && cp != 0x00D7) {
        return cp + 32;
    }
    // These are single code points whose result follows none of the range rules below.
    switch (cp) {
    case 0x0130:
        return 0x0069;
    case 0x0178:
        return 0x00FF;
    case 0x018F:
        return 0x0259;
    case 0x01C4:
    case 0x01C5:
        return 0x01C6;
    case 0x01C7:
    case 0x01C8:
        return 0x01C9;
    case 0x01CA:
    case 0x01CB:
        return 0x01CC;
    case 0x01F1:
    case 0x01F2:
        return 0x01F3;
    case 0x0386:
        return 0x03AC;
    case 0x038C:
        return 0x03CC;
    case 0x04C0:
        return 0x04CF;
    case 0x1E9E:
        return 0x00DF;
    default:
        break;
    }
    // In an even-capital range, 0x0100 becomes 0x0101 while the odd 0x0101 stays. In an
    // odd-capital range, 0x0139 becomes 0x013A.
    if (pairedCapital(cp, 0x0100, 0x012F, true) || pairedCapital(cp, 0x0132, 0x0137, true)
        || pairedCapital(cp, 0x0139, 0x0148, false) || pairedCapital(cp, 0x014A, 0x0177, true)
        || pairedCapital(cp, 0x0179, 0x017E, false) || pairedCapital(cp, 0x01CD, 0x01DC, false)
        || pairedCapital(cp, 0x01DE, 0x01EF, true) || pairedCapital(cp, 0x01F8, 0x021F, true)
        || pairedCapital(cp, 0x0222, 0x0233, true) || pairedCapital(cp, 0x0246, 0x024F, true)) {
        return cp + 1;
    }
    // Greek.
    if (inRange(cp, 0x0388, 0x038A)) {
        return cp + 37;
    }
    if (inRange(cp, 0x038E, 0x038F)) {
        return cp + 63;
    }
    if ((inRange(cp, 0x0391, 0x03A1) || inRange(cp, 0x03A3, 0x03AB))) {
        return cp + 32;
    }
    if (pairedCapital(cp, 0x03D8, 0x03EF, true)) {
        return cp + 1;
    }
    // Cyrillic.
    if (inRange(cp, 0x0400, 0x040F)) {
        return cp + 80;
    }
    if (inRange(cp, 0x0410, 0x042F)) {
        return cp + 32;
    }
    if (pairedCapital(cp, 0x0460, 0x0481, true) || pairedCapital(cp, 0x048A, 0x04BF, true)
        || pairedCapital(cp, 0x04C1, 0x04CE, false) || pairedCapital(cp, 0x04D0, 0x052F, true)) {
        return cp + 1;
    }
    // Armenian, Georgian, Latin Extended Additional, full-width Latin.
    if (inRange(cp, 0x0531, 0x0556)) {
        return cp + 48;
    }
    if (inRange(cp, 0x10A0, 0x10C5) || cp == 0x10C7 || cp == 0x10CD) {
        return cp + 7264;
    }
    if (pairedCapital(cp, 0x1E00, 0x1E95, true) || pairedCapital(cp, 0x1EA0, 0x1EFF, true)) {
        return cp + 1;
    }
    if (inRange(cp, 0xFF21, 0xFF3A)) {
        return cp + 32;
    }
    return cp;
}

} // namespace

// Each code point becomes one byte of the same value, so C3 A9 (U+00E9) gives the byte 0xE9. The
// first code point above 0xFF discards the whole result.
std::optional<std::string> toLatin1(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); i += lengthAt(text, i)) {
        const std::uint32_t cp = decodeAt(text, i);
        if (cp > 0xFF) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(cp));
    }
    return out;
}

// The byte length of a character may change, so the reserve is only a hint: 0x1E9E takes three
// bytes and its result 0x00DF takes two.
std::string toLowerCase(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); i += lengthAt(text, i)) {
        append(out, lowerCaseOf(decodeAt(text, i)));
    }
    return out;
}

} // namespace zorv::store::utf8

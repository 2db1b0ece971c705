/*
 * Builds the one-word form of keys and orders keys with integers ascending before all texts, and
 * texts by compareUtf16.
 */
#include "store/box/index_key.h"

#include "store/binary/errors.h"
#include "store/binary/format.h"
#include "store/util/utf8.h"

#include <string>

namespace zorv::store {
namespace {

constexpr std::int64_t kLargestInWord = (std::int64_t {1} << 62) - 1;

unsigned char* newTextBlock(std::string_view text)
{
    // The block holds a one-byte count and then the bytes. new[] alignment keeps the address's low
    // bit 0, which marks a text.
    auto* block = new unsigned char[1 + text.size()];
    block[0] = static_cast<unsigned char>(text.size());
    std::memcpy(block + 1, text.data(), text.size());
    return block;
}

} // namespace

IndexKey::IndexKey(const Key& key)
{
    if (key.isInt()) {
        const std::int64_t k = key.asInt();
        if (k > kLargestInWord || k < -kLargestInWord) {
            throw NuskError("Integer keys need to be in the range 0 - 4294967295, got "
                + std::to_string(k) + ".");
        }
        // The integer is shifted left with the low bit set, so 5 becomes 11. asInt shifts back
        // arithmetically, so negative keys survive.
        bits_ = (static_cast<std::uintptr_t>(k) << 1) | 1U;
        return;
    }
    const std::string& text = key.asString();
    if (text.size() > format::kMaxStringKeyBytes) {
        throw NuskError("Text keys can be at most 255 bytes of UTF-8, got "
            + std::to_string(text.size()) + ".");
    }
    bits_ = reinterpret_cast<std::uintptr_t>(newTextBlock(text));
}

void IndexKey::copyFrom(const IndexKey& other)
{
    // A text key gets its own block, since each IndexKey deletes its block when released.
    bits_ = other.isInt() ? other.bits_
                          : reinterpret_cast<std::uintptr_t>(newTextBlock(other.text()));
}

int compareKeys(const IndexKey& a, const IndexKey& b) noexcept
{
    return compareIntsThenTexts(a, b, [](const IndexKey& x, const IndexKey& y) {
        return utf8::compareUtf16(x.text(), y.text());
    });
}

int compareKeys(const Key& a, const IndexKey& b) noexcept
{
    // Compares a caller's key directly, without building an IndexKey that would allocate or
    // range-check.
    return compareIntsThenTexts(a, b,
        [](const Key& x, const IndexKey& y) { return utf8::compareUtf16(x.asString(), y.text()); });
}

} // namespace zorv::store

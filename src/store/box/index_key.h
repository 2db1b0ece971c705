#pragma once

#include "store/binary/key.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace zorv::store {

// A key as the index holds it, in one word: an integer key inside the word,
// a text key as a pointer to a block of its own (its byte count, then its
// bytes). A box holds one per entry, and most boxes have integer keys only,
// which then cost nothing beyond the word.
//
// Integer keys of the index lie in 0..4294967295 (the frame layout); the word
// holds any integer of less than 2^62 in magnitude and refuses others.
class IndexKey {
public:
    IndexKey() noexcept = default;
    explicit IndexKey(const Key& key);
    IndexKey(const IndexKey& other)
        : IndexKey()
    {
        copyFrom(other);
    }
    IndexKey(IndexKey&& other) noexcept
        : bits_(std::exchange(other.bits_, kIntZero))
    { }
    IndexKey& operator=(const IndexKey& other)
    {
        if (this != &other) {
            IndexKey copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    IndexKey& operator=(IndexKey&& other) noexcept
    {
        if (this != &other) {
            release();
            bits_ = std::exchange(other.bits_, kIntZero);
        }
        return *this;
    }
    ~IndexKey() { release(); }

    bool isInt() const noexcept { return (bits_ & 1U) != 0; }
    std::int64_t asInt() const noexcept { return static_cast<std::int64_t>(bits_) >> 1; }
    std::string_view text() const noexcept
    {
        const auto* block = reinterpret_cast<const unsigned char*>(bits_);
        return {reinterpret_cast<const char*>(block + 1), block[0]};
    }

    // The key as the rest of the engine passes it around.
    Key toKey() const { return isInt() ? Key(asInt()) : Key(text()); }

private:
    // The integer 0.
    static constexpr std::uintptr_t kIntZero = 1;

    void copyFrom(const IndexKey& other);
    void release() noexcept
    {
        if (!isInt()) {
            delete[] reinterpret_cast<unsigned char*>(bits_);
        }
        bits_ = kIntZero;
    }

    // Lowest bit 1: an integer, in the other bits. Lowest bit 0: the address
    // of the text's block (allocated with new[], so aligned).
    std::uintptr_t bits_ = kIntZero;
};

static_assert(sizeof(IndexKey) == sizeof(void*));

// The key order of every box (defaultKeyComparator) between index keys and
// the keys a caller asks for.
int compareKeys(const IndexKey& a, const IndexKey& b) noexcept;
int compareKeys(const Key& a, const IndexKey& b) noexcept;
inline int compareKeys(const IndexKey& a, const Key& b) noexcept
{
    return -compareKeys(b, a);
}

} // namespace zorv::store

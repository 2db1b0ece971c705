#pragma once

#include <atomic>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace zorv {

// A text field of a stored record (UTF-8), kept in one pointer's width: a
// catalogue record holds a dozen texts, most of them empty, and a large shop
// holds a hundred thousand such records.
//
// - The empty text is a null pointer.
// - A text of at most kInlineBytes bytes lives in the pointer's own bytes.
// - A longer one lives in a block of its own, shared by the copies of the
//   text (a copied record shares its texts with its source) and freed with
//   the last of them; the count is atomic, so a record may be dropped on any
//   thread.
//
// It reads as a std::string_view and converts to std::string where a caller
// needs one; it compares and hashes by its bytes.
class Text {
public:
    static constexpr std::size_t kInlineBytes = sizeof(void*) - 1;

    constexpr Text() noexcept = default;
    Text(std::string_view text) { assign(text); } // NOLINT(google-explicit-constructor)
    Text(const std::string& text)
        : Text(std::string_view(text))
    { } // NOLINT
    Text(const char* text)
        : Text(std::string_view(text))
    { } // NOLINT
    Text(const Text& other) noexcept
        : bits_(other.bits_)
    {
        retain();
    }
    Text(Text&& other) noexcept
        : bits_(other.bits_)
    {
        other.bits_ = 0;
    }
    ~Text() { release(); }

    Text& operator=(const Text& other) noexcept
    {
        if (this != &other) {
            other.retain();
            release();
            bits_ = other.bits_;
        }
        return *this;
    }
    Text& operator=(Text&& other) noexcept
    {
        if (this != &other) {
            release();
            bits_ = other.bits_;
            other.bits_ = 0;
        }
        return *this;
    }
    Text& operator=(std::string_view text)
    {
        Text replacement(text);
        return *this = std::move(replacement);
    }
    Text& operator=(const std::string& text) { return *this = std::string_view(text); }
    Text& operator=(const char* text) { return *this = std::string_view(text); }

    std::size_t size() const noexcept
    {
        if (bits_ == 0) {
            return 0;
        }
        if (isInline()) {
            return static_cast<std::size_t>((bits_ & 0xFF) >> 1);
        }
        return block()->size;
    }
    bool empty() const noexcept { return bits_ == 0; }
    const char* data() const noexcept
    {
        if (bits_ == 0) {
            return "";
        }
        if (isInline()) {
            return reinterpret_cast<const char*>(&bits_) + 1;
        }
        return block()->chars();
    }
    const char* begin() const noexcept { return data(); }
    const char* end() const noexcept { return data() + size(); }

    char operator[](std::size_t i) const noexcept { return data()[i]; }
    std::size_t find(std::string_view s, std::size_t from = 0) const noexcept
    {
        return view().find(s, from);
    }
    bool starts_with(std::string_view s) const noexcept { return view().starts_with(s); }

    std::string_view view() const noexcept { return {data(), size()}; }
    operator std::string_view() const noexcept { return view(); } // NOLINT
    std::string str() const { return std::string(view()); }
    operator std::string() const { return str(); } // NOLINT

    // Whether the bytes live in a block of their own (for tests of the
    // representation; a text's behaviour does not depend on it).
    bool isShared() const noexcept { return bits_ != 0 && !isInline(); }
    // Whether `other` holds the very same block (copies share it).
    bool sharesWith(const Text& other) const noexcept { return isShared() && bits_ == other.bits_; }

    friend bool operator==(const Text& a, std::string_view b) noexcept { return a.view() == b; }
    friend std::strong_ordering operator<=>(const Text& a, std::string_view b) noexcept
    {
        const int c = a.view().compare(b);
        return c < 0 ? std::strong_ordering::less
                     : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
    }

    friend std::string operator+(const Text& a, std::string_view b)
    {
        std::string out(a.view());
        out += b;
        return out;
    }
    friend std::string operator+(std::string a, const Text& b)
    {
        a += b.view();
        return a;
    }
    friend std::string operator+(const char* a, const Text& b)
    {
        std::string out(a);
        out += b.view();
        return out;
    }

    friend std::ostream& operator<<(std::ostream& out, const Text& text);

private:
    static_assert(std::endian::native == std::endian::little,
        "the inline form keeps its length in the lowest byte of the pointer");

    // Blocks are allocated with the alignment of a pointer, so the lowest bit
    // of a block's address is 0; an inline text sets it, with its length in
    // the rest of the lowest byte and its bytes after it.
    struct Block {
        std::atomic<std::uint32_t> references;
        std::uint32_t size;
        char* chars() noexcept { return reinterpret_cast<char*>(this + 1); }
    };

    bool isInline() const noexcept { return (bits_ & 1U) != 0; }
    Block* block() const noexcept { return reinterpret_cast<Block*>(bits_); }

    void assign(std::string_view text);
    void retain() const noexcept
    {
        if (isShared()) {
            block()->references.fetch_add(1, std::memory_order_relaxed);
        }
    }
    void release() noexcept
    {
        if (isShared() && block()->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            freeBlock(block());
        }
        bits_ = 0;
    }
    static void freeBlock(Block* block) noexcept;

    std::uintptr_t bits_ = 0;
};

static_assert(sizeof(Text) == sizeof(void*));

} // namespace zorv

template <> struct std::hash<zorv::Text> {
    std::size_t operator()(const zorv::Text& text) const noexcept
    {
        return std::hash<std::string_view> {}(text.view());
    }
};

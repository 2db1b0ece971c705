#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <variant>

namespace zorv::store {

// A box key: an integer (stored as uint32, so 0..4294967295) or a text of at
// most 255 bytes of UTF-8. Out-of-range keys can be built but are refused by
// every write (checkKey).
class Key {
public:
    Key()
        : v_(std::int64_t {0})
    { }
    template <std::integral I>
    requires(!std::same_as<I, bool>) Key(I value) // NOLINT(google-explicit-constructor)
        : v_(clampToInt64(value))
    { }
    Key(std::string value)
        : v_(std::move(value))
    { } // NOLINT
    Key(std::string_view value)
        : v_(std::string(value))
    { } // NOLINT
    Key(const char* value)
        : v_(std::string(value))
    { } // NOLINT

    bool isInt() const noexcept { return v_.index() == 0; }
    bool isString() const noexcept { return v_.index() == 1; }
    std::int64_t asInt() const
    {
        if (const auto* v = std::get_if<std::int64_t>(&v_)) {
            return *v;
        }
        throwKindError();
    }
    const std::string& asString() const
    {
        if (const auto* v = std::get_if<std::string>(&v_)) {
            return *v;
        }
        throwKindError();
    }

    // Decimal digits for an integer key, the text itself for a text key.
    std::string toString() const;

    friend bool operator==(const Key& a, const Key& b) = default;

private:
    [[noreturn]] void throwKindError() const;

    template <std::integral I> static std::int64_t clampToInt64(I value)
    {
        if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(std::int64_t)) {
            if (value > static_cast<std::make_unsigned_t<std::int64_t>>(
                    std::numeric_limits<std::int64_t>::max())) {
                return std::numeric_limits<std::int64_t>::max();
            }
        }
        return static_cast<std::int64_t>(value);
    }

    std::variant<std::int64_t, std::string> v_;
};

// Refuses, with a NuskError, a key that the frame layout cannot hold.
void checkKey(const Key& key);

// Key order of every box: integers ascending, then texts by UTF-16 code units
// (a prefix first). Negative, zero or positive.
int compareTextKeys(const std::string& a, const std::string& b) noexcept;
// The order above for any two kinds of key that answer isInt()/asInt(); `compareTexts` orders two
// text keys of those kinds.
template <class A, class B, class CompareTexts>
int compareIntsThenTexts(const A& a, const B& b, CompareTexts compareTexts) noexcept
{
    if (a.isInt()) {
        if (!b.isInt()) {
            return -1;
        }
        const auto x = a.asInt();
        const auto y = b.asInt();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (b.isInt()) {
        return 1;
    }
    return compareTexts(a, b);
}
inline int defaultKeyComparator(const Key& a, const Key& b) noexcept
{
    return compareIntsThenTexts(a, b,
        [](const Key& x, const Key& y) { return compareTextKeys(x.asString(), y.asString()); });
}

struct KeyLess {
    bool operator()(const Key& a, const Key& b) const noexcept
    {
        return defaultKeyComparator(a, b) < 0;
    }
};

} // namespace zorv::store

template <> struct std::hash<zorv::store::Key> {
    std::size_t operator()(const zorv::store::Key& k) const noexcept
    {
        return k.isInt() ? std::hash<std::int64_t> {}(k.asInt())
                         : std::hash<std::string> {}(k.asString());
    }
};

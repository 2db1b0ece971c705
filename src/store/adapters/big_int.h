#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorv::store {

// An integer of any size, held as its canonical decimal text
// ("-12345"; no leading zeros, no "-0").
class BigInt {
public:
    BigInt()
        : text_("0")
    { }
    explicit BigInt(std::int64_t value)
        : text_(std::to_string(value))
    { }

    // Accepts an optional sign and decimal digits; std::invalid_argument
    // (a format error) otherwise.
    static BigInt parse(std::string_view text);

    const std::string& toString() const noexcept { return text_; }
    bool isNegative() const noexcept { return text_.front() == '-'; }

    friend bool operator==(const BigInt&, const BigInt&) = default;

private:
    std::string text_;
};

} // namespace zorv::store

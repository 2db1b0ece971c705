#pragma once

#include <cstdint>
#include <variant>

namespace zorv {

// A number that is either an integer or a real number and keeps which: it is
// written back as the kind it was read as. Equality is numeric, so the
// integer 2 equals the real 2.0.
class Number {
public:
    constexpr Number() = default;
    constexpr Number(std::int64_t value)
        : value_(value)
    { }
    constexpr Number(int value)
        : value_(std::int64_t {value})
    { }
    constexpr Number(double value)
        : value_(value)
    { }

    constexpr bool isInteger() const { return std::holds_alternative<std::int64_t>(value_); }
    // Only for an integer.
    constexpr std::int64_t asInteger() const { return std::get<std::int64_t>(value_); }
    constexpr double toDouble() const
    {
        return isInteger() ? static_cast<double>(asInteger()) : std::get<double>(value_);
    }

    friend constexpr bool operator==(const Number& a, const Number& b)
    {
        if (a.isInteger() && b.isInteger()) {
            return a.asInteger() == b.asInteger();
        }
        return a.toDouble() == b.toDouble();
    }

private:
    std::variant<std::int64_t, double> value_ {std::int64_t {0}};
};

} // namespace zorv

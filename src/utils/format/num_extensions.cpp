/*
 * Overflow-checked arithmetic for amounts in hundredths, and their text forms. Each text form
 * strips the sign, groups the whole part with groupDigits and puts the sign back in front; the
 * hundredths forms add two digits after a point only when they are non-zero.
 */
#include "utils/format/num_extensions.h"

#include "utils/platform/compiler_warnings.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace zorv {

std::int64_t checkedMul(std::int64_t a, std::int64_t b)
{
    std::int64_t result = 0;
    // The builtin stores the wrapped product and returns true on overflow, so result is returned
    // only when it is exact.
    if (__builtin_mul_overflow(a, b, &result)) {
        throw std::overflow_error(
            "amount out of range: " + std::to_string(a) + " × " + std::to_string(b));
    }
    return result;
}

std::int64_t checkedAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t result = 0;
    if (__builtin_add_overflow(a, b, &result)) {
        throw std::overflow_error(
            "amount out of range: " + std::to_string(a) + " + " + std::to_string(b));
    }
    return result;
}

std::int64_t toTiyin(std::int64_t wholeUnits)
{
    return checkedMul(wholeUnits, 100);
}

std::string groupDigits(const std::string& digits)
{
    const std::size_t length = digits.size();
    // The leading group takes the remainder, or three when the length is a multiple of three:
    // "1234567" gives "1", then " 234" and " 567"; an empty run gives an empty text.
    std::size_t first = length % 3;
    if (first == 0) {
        first = 3;
    }
    std::string out = digits.substr(0, first);
    for (std::size_t i = first; i < length; i += 3) {
        out += ' ';
        out += digits.substr(i, 3);
    }
    return out;
}

std::string thousandsSeparated(std::int64_t value)
{
    std::string digits = std::to_string(value);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative) {
        digits.erase(0, 1);
    }
    ZORV_GCC12_FALSE_COPY_WARNINGS_OFF
    return (negative ? "-" : "") + groupDigits(digits);
    ZORV_GCC12_FALSE_COPY_WARNINGS_ON
}

std::string thousandsSeparated(double value)
{
    if (!std::isfinite(value)) {
        return std::to_string(value);
    }
    // There is room for %.2f of the largest finite double, whose whole part runs to over three
    // hundred digits.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    const bool negative = text.front() == '-';
    if (negative) {
        text.erase(0, 1);
    }
    // The point is always found, since %.2f of a finite value prints one: "1234.50" splits into
    // "1234" and ".50".
    const auto point = text.find('.');
    ZORV_GCC12_FALSE_COPY_WARNINGS_OFF
    return (negative ? "-" : "") + groupDigits(text.substr(0, point)) + text.substr(point);
    ZORV_GCC12_FALSE_COPY_WARNINGS_ON
}

std::string toSumWithHundredths(std::int64_t hundredths)
{
    // In unsigned arithmetic, so that the lowest amount has a magnitude too.
    const bool negative = hundredths < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(hundredths)
                                             : static_cast<std::uint64_t>(hundredths);
    ZORV_GCC12_FALSE_COPY_WARNINGS_OFF
    std::string text = (negative ? "-" : "") + groupDigits(std::to_string(magnitude / 100));
    ZORV_GCC12_FALSE_COPY_WARNINGS_ON
    if (const unsigned cents = static_cast<unsigned>(magnitude % 100); cents != 0) {
        text += '.';
        text += static_cast<char>('0' + cents / 10);
        text += static_cast<char>('0' + cents % 10);
    }
    return text;
}

std::string toSumWithHundredths(double hundredths)
{
    if (std::isnan(hundredths)) {
        return "0";
    }
    const double whole = std::trunc(hundredths);
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (whole >= 9223372036854775808.0) {
        return toSumWithHundredths(std::numeric_limits<std::int64_t>::max());
    }
    // -2^63 itself fits, so only values below it saturate to the lowest amount.
    if (whole < -9223372036854775808.0) {
        return toSumWithHundredths(std::numeric_limits<std::int64_t>::min());
    }
    return toSumWithHundredths(static_cast<std::int64_t>(whole));
}

} // namespace zorv

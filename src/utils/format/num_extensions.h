#pragma once

#include <cstdint>
#include <string>

namespace zorv {

// Money is a signed count of hundredths of the currency unit (tiyin). Every screen, the
// receipt and the reports show it to the hundredth (toSumWithHundredths), with the thousands
// grouped by blanks: what a screen tells is what the records hold. Amounts are typed in whole
// units and travel in hundredths (toTiyin).

// a × b, refused with std::overflow_error when the product does not fit an
// int64_t: an amount is never wrapped.
std::int64_t checkedMul(std::int64_t a, std::int64_t b);
// a + b, refused likewise.
std::int64_t checkedAdd(std::int64_t a, std::int64_t b);

// Whole units to hundredths (× 100, refused on overflow).
std::int64_t toTiyin(std::int64_t wholeUnits);

// The amount to the hundredth: the whole units grouped, then the hundredths after a point
// when there are any. 3000000 gives "30 000", 30864 "308.64", 30860 "308.60", -5 "-0.05".
std::string toSumWithHundredths(std::int64_t hundredths);
// The same for a real amount in hundredths (a client's balance), cut towards zero to whole
// hundredths: 125 099.9 gives "1 250.99"; beyond the int64_t range it saturates, not-a-number
// shows "0".
std::string toSumWithHundredths(double hundredths);
inline std::string toSumWithHundredths(int hundredths)
{
    return toSumWithHundredths(std::int64_t {hundredths});
}

// Digits in groups of three from the right, one blank between groups, the
// minus sign directly in front: -1234 gives "-1 234".
std::string thousandsSeparated(std::int64_t value);
// Rounded to two decimals, the whole part grouped: 1234.5 gives "1 234.50".
std::string thousandsSeparated(double value);

// A run of decimal digits (no sign) in groups of three from the right.
std::string groupDigits(const std::string& digits);

} // namespace zorv

#pragma once

#include <cstdint>
#include <string>

namespace zorv {

// Money is a signed count of hundredths of the currency unit (tiyin); it is
// shown in whole units with the thousands grouped by blanks.

// a × b, refused with std::overflow_error when the product does not fit an
// int64_t: an amount is never wrapped.
std::int64_t checkedMul(std::int64_t a, std::int64_t b);
// a + b, refused likewise.
std::int64_t checkedAdd(std::int64_t a, std::int64_t b);

// Whole units to hundredths (× 100, refused on overflow).
std::int64_t toTiyin(std::int64_t wholeUnits);

// The whole units of an amount in hundredths (the remainder dropped towards
// zero), grouped: 123456 gives "1 234", -150 gives "-1".
std::string toSumThousandsSeparated(std::int64_t hundredths);
// The same for a real amount in hundredths (a client's balance): the whole
// units cut towards zero, 125 099.9 gives "1 250"; beyond the int64_t range
// it saturates, not-a-number shows "0".
std::string toSumThousandsSeparated(double hundredths);
inline std::string toSumThousandsSeparated(int hundredths)
{
    return toSumThousandsSeparated(std::int64_t {hundredths});
}

// The whole units of an amount in hundredths rounded up, towards plus infinity: 30864 gives
// 309, -2036 gives -20. An amount to pay never reads less than it is, and change never more.
std::int64_t wholeUnitsRoundedUp(std::int64_t hundredths);
// wholeUnitsRoundedUp, grouped: 3086400 gives "30 864", 30864 gives "309".
std::string toSumRoundedUp(std::int64_t hundredths);
// The amount to the hundredth: the whole units grouped, then the hundredths after a point
// when there are any. 3000000 gives "30 000", 30864 "308.64", 30860 "308.60", -5 "-0.05".
std::string toSumWithHundredths(std::int64_t hundredths);

// Digits in groups of three from the right, one blank between groups, the
// minus sign directly in front: -1234 gives "-1 234".
std::string thousandsSeparated(std::int64_t value);
// Rounded to two decimals, the whole part grouped: 1234.5 gives "1 234.50".
std::string thousandsSeparated(double value);

// A run of decimal digits (no sign) in groups of three from the right.
std::string groupDigits(const std::string& digits);

} // namespace zorv

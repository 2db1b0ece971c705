#pragma once

// The quantity dialog's numbers: integers stay integers and reals stay reals through sums and
// products, as the fields show them ("12" against "12.0"). Integer arithmetic saturates, so
// no typed or stepped value is undefined behaviour.

#include "features/common/data/models/number.h"

#include <QString>

#include <cstdint>

namespace zorv::opd_number {

// The longest whole part a quantity field takes.
inline constexpr int kMaxWholeDigits = 9;

// A tolerant read: digits alone give an integer, a text with "." a real ("1." is 1.0, "." and
// ".5" are 0.0 and 0.5); anything unreadable is the integer 0.
Number read(const QString& text);
// The shortest plain form: 12 for an integer, 12.0 or 2.5 for a real.
QString text(const Number& n);

Number add(const Number& a, const Number& b);
Number mul(const Number& a, const Number& b);
// The real value rounded to three fraction digits.
Number round3(double value);
// a + b as a real counted in thousandths, as stock and money are: 12 + 0.274 is 12.274, written
// with at most three fraction digits (not 12.274000000000001).
Number sumOfThousandths(const Number& a, const Number& b);
// Saturating conversions of a real to an integer, truncating towards zero.
std::int64_t truncToInt(double value);
// Quantity as a count of thousandths, rounded to the nearest (saturating).
std::int64_t thousandths(double value);

} // namespace zorv::opd_number

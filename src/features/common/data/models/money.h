#pragma once

#include "features/common/data/models/number.h"

#include <cstdint>

namespace zorv {

// 128-bit integers of GCC and Clang, for exact money.
__extension__ typedef __int128 Int128;

// A quantity or stock in thousandths, rounded to the nearest: quantities and
// stock are compared and added in thousandths, so that binary rounding never
// refuses a sale (a stock of 1.378 less 0.378 is exactly 1). Saturates at the
// int64_t limits; not-a-number counts as 0.
std::int64_t quantityInThousandths(const Number& quantity);

// A count of thousandths back to the real number it stands for.
double fromThousandths(std::int64_t thousandths);

// A quantity snapped to thousandths: a stock or quantity result is stored and
// compared only in this form (1.4 - 0.4 is 1, not 0.9999999999999999).
double snapToThousandths(double value);

// The money of a basket, one rule for every screen and record:
//
//   a line's total is its price × quantity counted exactly (a price in tiyin times a
//   quantity in thousandths is a whole number of thousandths of a tiyin) and cut towards
//   zero to whole tiyin, once: lineTotal();
//   a basket's or an order's total is the sum of its line totals.
//
// So an order's stored lines add up to its total_price exactly, each line lies within one
// tiyin below its exact value (0.171 kg at 12 345.00 is 211 099.5 tiyin: the line and the
// total are 211 099), and the sell screen, the payment screen, the order record, its receipt
// and the X and Z reports show the same figures. With whole quantities it is plain price ×
// quantity.
std::int64_t lineTotal(std::int64_t priceTiyin, const Number& quantity);

// Exact money: price × quantity in thousandths of a tiyin, added up in that unit and cut at
// the end.
class ExactAmount {
public:
    constexpr ExactAmount() = default;

    static ExactAmount of(std::int64_t priceTiyin, const Number& quantity);
    static ExactAmount ofThousandths(std::int64_t priceTiyin, std::int64_t quantityThousandths);
    // Whole tiyin, such as a line total, to add up without overflow.
    static ExactAmount ofTiyin(std::int64_t tiyin) { return ofThousandths(tiyin, 1000); }

    ExactAmount& operator+=(const ExactAmount& other);
    friend ExactAmount operator+(ExactAmount a, const ExactAmount& b) { return a += b; }
    friend bool operator==(const ExactAmount&, const ExactAmount&) = default;

    // Cut towards zero to whole tiyin (2 999 × 0.5 = 1 499.5 gives 1 499).
    std::int64_t tiyin() const;
    // Cut towards zero to whole currency units (1 499.5 tiyin give 14).
    std::int64_t wholeUnits() const;

private:
    // Thousandths of a tiyin. 128 bits hold any price times any quantity
    // that fits an int64_t each, and sums of many of them.
    Int128 milliTiyin_ = 0;
};

} // namespace zorv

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

// Exact money. A price in tiyin times a quantity in thousandths is a whole
// number of thousandths of a tiyin; amounts are added up in that unit and cut
// once, at the end. The sell total, the payment total and the order lines all
// count through it, so the screens never disagree by a tiyin:
//
//   ExactAmount total;
//   for (const auto& [product, quantity] : lines)
//       total += ExactAmount::of(product.productStore.price, quantity);
//   total.tiyin();      // the payment's total_price
//   total.wholeUnits(); // the sell screen's total
class ExactAmount {
public:
    constexpr ExactAmount() = default;

    static ExactAmount of(std::int64_t priceTiyin, const Number& quantity);
    static ExactAmount ofThousandths(std::int64_t priceTiyin, std::int64_t quantityThousandths);

    ExactAmount& operator+=(const ExactAmount& other);
    friend ExactAmount operator+(ExactAmount a, const ExactAmount& b) { return a += b; }
    friend bool operator==(const ExactAmount&, const ExactAmount&) = default;

    // Cut towards zero to whole tiyin (2 999 × 0.5 = 1 499.5 gives 1 499).
    std::int64_t tiyin() const;
    // Cut towards zero to whole currency units (1 499.5 tiyin give 14).
    std::int64_t wholeUnits() const;
    // Rounded half away from zero to whole tiyin (166.5 gives 167).
    std::int64_t roundedTiyin() const;

private:
    // Thousandths of a tiyin. 128 bits hold any price times any quantity
    // that fits an int64_t each, and sums of many of them.
    Int128 milliTiyin_ = 0;
};

} // namespace zorv

/*
 * Turns quantities into whole thousandths and prices lines exactly: a price in tiyin times a
 * quantity in thousandths is an integer count of thousandths of a tiyin, kept in 128 bits, summed
 * in that unit and cut towards zero only when tiyin or whole units are read. lineTotal goes
 * through ExactAmount::of, which rounds the quantity first.
 */
#include "features/common/data/models/money.h"

#include <cmath>
#include <limits>

namespace zorv {

namespace {

constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();

std::int64_t saturate(Int128 value)
{
    if (value > kMax) {
        return kMax;
    }
    if (value < kMin) {
        return kMin;
    }
    return static_cast<std::int64_t>(value);
}

// Whole numbers of `unit` in `value`, towards zero (C++ division truncates).
std::int64_t cut(Int128 value, Int128 unit)
{
    return saturate(value / unit);
}

} // namespace

std::int64_t quantityInThousandths(const Number& quantity)
{
    if (quantity.isInteger()) {
        // Multiplied in 128 bits so a huge integer clamps rather than wraps.
        return saturate(static_cast<Int128>(quantity.asInteger()) * 1000);
    }
    // Nearest thousandth; infinities pass the NaN check and clamp below.
    const double scaled = std::round(quantity.toDouble() * 1000.0);
    if (std::isnan(scaled)) {
        return 0;
    }
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (scaled >= 9223372036854775808.0) {
        return kMax;
    }
    // -2^63 itself fits, hence < rather than <=.
    if (scaled < -9223372036854775808.0) {
        return kMin;
    }
    return static_cast<std::int64_t>(scaled);
}

double fromThousandths(std::int64_t thousandths)
{
    return static_cast<double>(thousandths) / 1000.0;
}

double snapToThousandths(double value)
{
    return fromThousandths(quantityInThousandths(Number(value)));
}

ExactAmount ExactAmount::ofThousandths(std::int64_t priceTiyin, std::int64_t quantityThousandths)
{
    ExactAmount amount;
    amount.milliTiyin_ = static_cast<Int128>(priceTiyin) * quantityThousandths;
    return amount;
}

ExactAmount ExactAmount::of(std::int64_t priceTiyin, const Number& quantity)
{
    return ofThousandths(priceTiyin, quantityInThousandths(quantity));
}

ExactAmount& ExactAmount::operator+=(const ExactAmount& other)
{
    milliTiyin_ += other.milliTiyin_;
    return *this;
}

std::int64_t ExactAmount::tiyin() const
{
    // 0.171 kg at 1 234 500 tiyin is 211 099 500 thousandths; / 1000 gives 211 099.
    return cut(milliTiyin_, 1000);
}

std::int64_t ExactAmount::wholeUnits() const
{
    return cut(milliTiyin_, 100000);
}

std::int64_t lineTotal(std::int64_t priceTiyin, const Number& quantity)
{
    return ExactAmount::of(priceTiyin, quantity).tiyin();
}

} // namespace zorv

// Exact money and quantities in thousandths, and the whole-unit text of real amounts.
#include "features/common/data/models/money.h"
#include "utils/format/num_extensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace zorv {
namespace {

// The int64 bounds that saturating results must reach instead of wrapping round.
constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();

// Each case checks three results that must agree: tiyin from ExactAmount::of, the free lineTotal,
// and wholeUnits, which the cases show as tiyin divided by 100 and cut towards zero (230 000 gives
// 2 300, 1 499 gives 14, -1 499 gives -14).
TEST(ExactAmount, CountsPriceTimesQuantityExactlyAndCutsOnce)
{
    // The expected tiyin is the exact product cut once towards zero: 333 × 0.5 = 166.5 expects
    // 166, and 999 × 0.001 = 0.999 expects 0.
    const struct {
        std::int64_t price;
        Number quantity;
        std::int64_t tiyin;
        std::int64_t whole;
    } cases[] = {
        {100000, 2.3, 230000, 2300}, // binary 2.3 × 100 000 would give 229 999.99…
        {2999, 0.5, 1499, 14}, // 1 499.5 tiyin
        {333, 0.5, 166, 1},
        {999, 0.001, 0, 0},
        {1000, 0.1 + 0.2, 300, 3},
        {1234, 7, 8638, 86},
        {-2999, 0.5, -1499, -14}, // towards zero both ways
        {kMax, kMax, kMax, kMax}, // saturates, never wraps
        {kMax, -kMax, kMin, kMin},
    };
    // The inputs are streamed after each check because the table has no name column, so this is
    // the only way to tell which case failed.
    for (const auto& c : cases) {
        const ExactAmount amount = ExactAmount::of(c.price, c.quantity);
        EXPECT_EQ(amount.tiyin(), c.tiyin) << c.price << " x " << c.quantity.toDouble();
        EXPECT_EQ(lineTotal(c.price, c.quantity), c.tiyin)
            << c.price << " x " << c.quantity.toDouble();
        EXPECT_EQ(amount.wholeUnits(), c.whole) << c.price << " x " << c.quantity.toDouble();
    }
}

TEST(ExactAmount, AddsLinesBeforeTheCut)
{
    // Two halves of 1.5 tiyin each make 3 tiyin, where cutting each line first gives 2.
    ExactAmount total;
    total += ExactAmount::of(3, 0.5);
    total += ExactAmount::of(3, 0.5);
    EXPECT_EQ(total.tiyin(), 3);
    // 99 999 + 1 tiyin gives 100 000 tiyin, so the sum carries into the next whole unit: 1 000.
    EXPECT_EQ((ExactAmount::of(99999, 1) + ExactAmount::of(1, 1)).wholeUnits(), 1000);
    EXPECT_EQ(ExactAmount().tiyin(), 0);
    // ofThousandths takes a quantity that is already in thousandths, so 500 stands for 0.5 and
    // both calls must build the same amount.
    EXPECT_EQ(ExactAmount::ofThousandths(2999, 500), ExactAmount::of(2999, 0.5));
}

// quantityInThousandths rounds half away from zero, so 0.0005 gives 1. Out-of-range and infinite
// quantities clamp to the int64 bounds, and NaN gives 0.
TEST(Thousandths, RoundsSnapsAndSaturates)
{
    const struct {
        Number quantity;
        std::int64_t thousandths;
    } cases[] = {
        {3, 3000},
        {1.4 - 0.4, 1000},
        {0.0005, 1}, // half away from zero
        {-0.0005, -1},
        {1e300, kMax},
        {-1e300, kMin},
        {std::numeric_limits<double>::infinity(), kMax},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {kMax, kMax},
        {kMin, kMin},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quantityInThousandths(c.quantity), c.thousandths) << c.quantity.toDouble();
    }
    // Snapping removes binary noise, so 1.4 - 0.4 and 0.1 + 0.2 compare exactly equal to 1.0 and
    // 0.3.
    EXPECT_EQ(snapToThousandths(1.4 - 0.4), 1.0);
    EXPECT_EQ(snapToThousandths(0.1 + 0.2), 0.3);
    EXPECT_EQ(fromThousandths(-1500), -1.5);
}

// The input is in hundredths: 125 099.9 is 1 250.999, shown as "1 250.99" with the fraction cut
// towards zero. A zero fraction is dropped, and ±1e30 clamps to the int64 range divided by 100.
TEST(Money, ShowsARealAmountToTheHundredthCutTowardsZero)
{
    const struct {
        double hundredths;
        const char* text;
    } cases[] = {
        {125000.0, "1 250"},
        {125099.9, "1 250.99"},
        {-150.5, "-1.50"},
        {-99.9, "-0.99"},
        {0.0, "0"},
        {1e30, "92 233 720 368 547 758.07"},
        {-1e30, "-92 233 720 368 547 758.08"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toSumWithHundredths(c.hundredths), c.text) << c.hundredths;
    }
    // An int argument must give the same text as the double 125000.0.
    EXPECT_EQ(toSumWithHundredths(125000), "1 250") << "an int still takes the integer form";
}

} // namespace
} // namespace zorv

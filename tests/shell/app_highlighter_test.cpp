// The pulsing glow: how long it pulses, when the end action runs, and what it draws. Its
// time is the program clock's, so every case here runs on a hand-driven clock.
#include "features/common/presentation/widgets/app_highlighter.h"

#include "utils/time/manual_clock.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <memory>

namespace zorv {
namespace {

using namespace std::chrono_literals;

// Each case swaps the program clock for a hand-driven ManualClock through ScopedClock, so the
// pulse moves only when the test advances it.
class AppHighlighterTest : public ::testing::Test {
protected:
    // Wraps a fixed-size label in a shown highlighter whose onEnd action increments ends, so a
    // test can count how many times the end action ran.
    std::unique_ptr<AppHighlighter> make(
        bool highlight, int count, std::chrono::milliseconds period)
    {
        auto* child = new QLabel(QStringLiteral("Coca-Cola 1.5 l"));
        child->setFixedSize(200, 40);
        auto highlighter = std::make_unique<AppHighlighter>(child,
            AppHighlighterParams {
                .highlight = highlight, .pulseCount = count, .period = period, .onEnd = [this] {
                    ++ends;
                }});
        highlighter->show();
        return highlighter;
    }

    // Moves the clock in frame-sized steps, as the screen would see it.
    void advance(std::chrono::milliseconds by)
    {
        // Steps of kFrame, with a shorter last step for any remainder, add up to exactly by; each
        // frame-sized step reaches the highlighter, instead of one jump to the end.
        for (auto left = by; left > 0ms; left -= AppHighlighter::kFrame) {
            clock.advance(std::min(left, AppHighlighter::kFrame));
        }
    }

    // The clock is declared before scoped, so it is built before the ScopedClock that refers to it
    // and destroyed after it.
    ManualClock clock;
    ScopedClock scoped {clock};
    int ends = 0;
};

TEST_F(AppHighlighterTest, WithTheFlagOffItNeverPulsesAndDrawsNoGlow)
{
    // Count 3 and period 20 ms would end after 3 × 2 × 20 = 120 ms, so 150 ms covers a whole run
    // that never starts.
    auto highlighter = make(false, 3, 20ms);
    EXPECT_FALSE(highlighter->isPulsing());
    advance(150ms);
    EXPECT_EQ(highlighter->shownOpacity(), 0.0);
    EXPECT_EQ(ends, 0);
}

TEST_F(AppHighlighterTest, PulsesCountTimesUpAndDownThenCallsTheEndActionOnce)
{
    auto highlighter = make(true, 3, 500ms);
    EXPECT_TRUE(highlighter->isPulsing());
    // 250 ms is half of the 500 ms rise.
    advance(250ms);
    EXPECT_NEAR(highlighter->pulseValue(), 0.5, 1e-9) << "half way up";
    EXPECT_GT(highlighter->shownOpacity(), 0.05) << "the glow follows";
    // At 750 ms the pulse is 250 ms into its 500 ms fall.
    advance(500ms);
    EXPECT_NEAR(highlighter->pulseValue(), 0.5, 1e-9) << "half way down";
    // Brings the total to 2999 ms, 1 ms before the end at 3000 ms.
    advance(2999ms - 750ms);
    EXPECT_TRUE(highlighter->isPulsing());
    EXPECT_EQ(ends, 0);
    clock.advance(1ms); // three pulses of 2 × 500 ms
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(highlighter->isPulsing());
    // The pulse value drops to zero at the end, while the shown glow keeps a value of its own and
    // fades from there.
    EXPECT_EQ(highlighter->pulseValue(), 0.0);

    const double atEnd = highlighter->shownOpacity();
    advance(100ms);
    EXPECT_LT(highlighter->shownOpacity(), atEnd) << "the glow fades out";
    // By 1100 ms after the end the glow has reached zero, and the end action has still run only
    // once.
    advance(1000ms);
    EXPECT_EQ(highlighter->shownOpacity(), 0.0);
    EXPECT_EQ(ends, 1);
}

TEST_F(AppHighlighterTest, ACountOfZeroStopsAtTheNextTurnAndCallsTheEndAction)
{
    auto highlighter = make(true, 0, 500ms);
    EXPECT_TRUE(highlighter->isPulsing());
    EXPECT_EQ(ends, 0);
    // Advancing by zero lets the clock run what is due now; this is the turn at which a count of
    // zero ends.
    clock.advance(0ms);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(highlighter->isPulsing());
}

TEST_F(AppHighlighterTest, RemovedWhilePulsingItCallsNoEndAction)
{
    auto highlighter = make(true, 1, 30ms); // its wait ends at 60 ms
    advance(20ms);
    ASSERT_TRUE(highlighter->isPulsing());
    // Destroyed at 20 ms; the next 120 ms pass the 60 ms end of its wait.
    highlighter.reset();
    advance(120ms);
    EXPECT_EQ(ends, 0);
}

TEST_F(AppHighlighterTest, ARebuildWhileHighlightedAddsAWaitAndOnlyARunningPulseEnds)
{
    auto highlighter = make(true, 2, 200ms); // its wait ends at 800 ms
    advance(100ms);
    auto again = highlighter->params();
    // Set again at 100 ms, the new wait of 2 × 2 × 200 = 800 ms ends at 900 ms.
    highlighter->setParams(again); // a further wait, ending at 900 ms
    EXPECT_NEAR(highlighter->pulseValue(), 0.5, 1e-9)
        << "the new pulse starts where the old one stood";
    // The total is now 800 ms, when the first wait is due.
    advance(700ms);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(highlighter->isPulsing()) << "the first wait stops the pulse";
    // The total is now 1050 ms, past the second wait at 900 ms.
    advance(250ms);
    EXPECT_EQ(ends, 1) << "the second wait finds nothing running";
}

TEST_F(AppHighlighterTest, TheCornerRadiusRuleSeesThePulseValue)
{
    std::optional<double> seen;
    auto* child = new QLabel(QStringLiteral("x"));
    AppHighlighter highlighter(
        child, {.highlight = false, .cornerRadius = [&](std::optional<double> v) {
                    seen = v;
                    return 8.0;
                }});
    // With the flag off the rule is handed a pulse value of 0.0, and whatever it returns is the
    // radius shown; with no rule at all the radius is 1.0.
    EXPECT_EQ(highlighter.shownCornerRadius(), 8.0);
    EXPECT_EQ(seen, 0.0);
    AppHighlighter plain(new QLabel(QStringLiteral("x")));
    EXPECT_EQ(plain.shownCornerRadius(), 1.0);
}

} // namespace
} // namespace zorv

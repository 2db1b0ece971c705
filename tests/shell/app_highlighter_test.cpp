// The pulsing glow: how long it pulses, when the end action runs, and what it draws.
#include "features/common/presentation/widgets/app_highlighter.h"

#include "wait_until.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include <memory>

namespace zorv {
namespace {

using namespace std::chrono_literals;

class AppHighlighterTest : public ::testing::Test {
protected:
    std::unique_ptr<AppHighlighter> make(bool highlight, int count,
                                         std::chrono::milliseconds period)
    {
        auto* child = new QLabel(QStringLiteral("Coca-Cola 1.5 l"));
        child->setFixedSize(200, 40);
        auto highlighter = std::make_unique<AppHighlighter>(
            child, AppHighlighterParams{.highlight = highlight,
                                        .pulseCount = count,
                                        .period = period,
                                        .onEnd = [this] { ++ends; }});
        highlighter->show();
        return highlighter;
    }
    int ends = 0;
};

TEST_F(AppHighlighterTest, WithTheFlagOffItNeverPulsesAndDrawsNoGlow)
{
    auto highlighter = make(false, 3, 20ms);
    EXPECT_FALSE(highlighter->isPulsing());
    QTest::qWait(150);
    EXPECT_EQ(highlighter->shownOpacity(), 0.0);
    EXPECT_EQ(ends, 0);
}

TEST_F(AppHighlighterTest, PulsesCountTimesUpAndDownThenCallsTheEndActionOnce)
{
    QElapsedTimer clock;
    clock.start();
    auto highlighter = make(true, 3, 50ms);
    EXPECT_TRUE(highlighter->isPulsing());
    ASSERT_TRUE(test::waitUntil([&] { return highlighter->shownOpacity() > 0.05; }));
    ASSERT_TRUE(test::waitUntil([&] { return ends == 1; }));
    EXPECT_GE(clock.elapsed(), 300 - 5) << "three pulses of 2 × 50 ms";
    EXPECT_FALSE(highlighter->isPulsing());
    EXPECT_EQ(highlighter->pulseValue(), 0.0);
    QTest::qWait(100);
    EXPECT_EQ(ends, 1);
}

TEST_F(AppHighlighterTest, ACountOfZeroStopsAtTheNextTurnAndCallsTheEndAction)
{
    auto highlighter = make(true, 0, 500ms);
    EXPECT_TRUE(highlighter->isPulsing());
    QCoreApplication::processEvents();
    QTest::qWait(1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(highlighter->isPulsing());
}

TEST_F(AppHighlighterTest, RemovedWhilePulsingItCallsNoEndAction)
{
    auto highlighter = make(true, 1, 30ms);
    QTest::qWait(20);
    highlighter.reset();
    QTest::qWait(120);
    EXPECT_EQ(ends, 0);
}

TEST_F(AppHighlighterTest, ARebuildWhileHighlightedAddsAWaitAndOnlyARunningPulseEnds)
{
    auto highlighter = make(true, 2, 200ms); // its wait ends at 800 ms
    QTest::qWait(100);
    auto again = highlighter->params();
    highlighter->setParams(again); // a further wait, ending near 900 ms
    ASSERT_TRUE(test::waitUntil([&] { return ends == 1; }));
    EXPECT_FALSE(highlighter->isPulsing()) << "the first wait stops the pulse";
    QTest::qWait(250);
    EXPECT_EQ(ends, 1) << "the second wait finds nothing running";
}

TEST_F(AppHighlighterTest, TheCornerRadiusRuleSeesThePulseValue)
{
    std::optional<double> seen;
    auto* child = new QLabel(QStringLiteral("x"));
    AppHighlighter highlighter(child, {.highlight = false, .cornerRadius = [&](std::optional<double> v) {
                                           seen = v;
                                           return 8.0;
                                       }});
    EXPECT_EQ(highlighter.shownCornerRadius(), 8.0);
    EXPECT_EQ(seen, 0.0);
    AppHighlighter plain(new QLabel(QStringLiteral("x")));
    EXPECT_EQ(plain.shownCornerRadius(), 1.0);
}

} // namespace
} // namespace zorv

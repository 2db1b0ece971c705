// Press feedback: every tappable element shrinks while pressed, springs back
// on release, and hands taps, double taps and long presses to its actions.
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"

#include "utils/time/manual_clock.h"

#include "wait_until.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QStyleHints>
#include <QTest>
#include <QVariantAnimation>

#include <memory>

namespace zorv {
namespace {

using namespace std::chrono_literals;

// Waits (in real time) until the element is at rest at the given scale: the press
// feedback is an animation of the toolkit; the long-press and double-tap waits are
// timers of the program clock, advanced by hand.
bool settlesAt(const AppScaleTransition& tap, double scale)
{
    // Polls in real time with a 1e-9 tolerance, since the press feedback runs on a toolkit
    // animation and not on the hand-driven clock.
    return test::waitUntil([&] { return std::abs(tap.scale() - scale) < 1e-9; });
}

// One counter per action, so a case can show that a gesture reached only the action it should.
struct Counts {
    int taps = 0;
    int doubleTaps = 0;
    int longPresses = 0;
};

class AppTapTest : public ::testing::Test {
protected:
    // onTap is set on every element built here; the double-tap and long-press actions are set only
    // when asked for, since having them changes how a single tap is handled.
    std::unique_ptr<AppTap> make(bool withDoubleTap = false, bool withLongPress = false)
    {
        auto* label = new QLabel(QStringLiteral("Tap me"));
        label->setFixedSize(120, 40);
        AppScaleTransition::Actions actions;
        actions.onTap = [this] { ++counts.taps; };
        if (withDoubleTap) {
            actions.onDoubleTap = [this] { ++counts.doubleTaps; };
        }
        if (withLongPress) {
            actions.onLongPress = [this] { ++counts.longPresses; };
        }
        auto tap = std::make_unique<AppTap>(label, actions);
        tap->show();
        return tap;
    }
    // The clock is declared before scoped, so it exists for the whole life of the ScopedClock that
    // installs it.
    ManualClock clock;
    ScopedClock scoped {clock};
    Counts counts;
};

TEST_F(AppTapTest, GrowsFrom95PercentToFullSizeWhenFirstShown)
{
    AppTap tap(new QLabel(QStringLiteral("x")));
    // Before it is shown, the element sits at the pressed scale of 0.95.
    EXPECT_DOUBLE_EQ(tap.scale(), 0.95);
    tap.show();
    // Right after show the grow-in animation is running, so the scale is still short of 1.0.
    EXPECT_LT(tap.scale(), 1.0);
    EXPECT_TRUE(settlesAt(tap, 1.0));
    // Showing it again does not replay the grow-in.
    tap.hide();
    tap.show();
    EXPECT_DOUBLE_EQ(tap.scale(), 1.0);
}

TEST_F(AppTapTest, PressOnTheChildShrinksAndReleaseTapsOnce)
{
    auto tap = make();
    ASSERT_TRUE(settlesAt(*tap, 1.0));
    // The press lands on the label, which does not take it: the box does.
    QTest::mousePress(tap->child(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(settlesAt(*tap, 0.95));
    EXPECT_EQ(counts.taps, 0);
    QTest::mouseRelease(tap->child(), Qt::LeftButton, {}, QPoint(10, 10));
    // The tap counts at release, not at press.
    EXPECT_EQ(counts.taps, 1);
    EXPECT_TRUE(settlesAt(*tap, 1.0));
}

TEST_F(AppTapTest, ReleaseOutsideOrAfterMovingAwayDoesNotTap)
{
    auto tap = make();
    QTest::mousePress(tap.get(), Qt::LeftButton, {}, QPoint(10, 10));
    // x = 300 lies outside the 120-wide label, so this release gives no tap.
    QTest::mouseRelease(tap.get(), Qt::LeftButton, {}, QPoint(300, 10));
    QTest::mousePress(tap.get(), Qt::LeftButton, {}, QPoint(10, 10));
    // The move ends inside the 120×40 label, yet the release after it still gives no tap.
    QTest::mouseMove(tap.get(), QPoint(60, 30));
    QTest::mouseRelease(tap.get(), Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_EQ(counts.taps, 0);
    EXPECT_TRUE(settlesAt(*tap, 1.0));
}

TEST_F(AppTapTest, WithoutAnActionStillShrinksWhilePressed)
{
    AppTap tap(new QLabel(QStringLiteral("x")));
    tap.show();
    ASSERT_TRUE(settlesAt(tap, 1.0));
    QTest::mousePress(&tap, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_TRUE(settlesAt(tap, 0.95));
    QTest::mouseRelease(&tap, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_TRUE(settlesAt(tap, 1.0));
}

TEST_F(AppTapTest, PartOfTheWayTakesItsShareOfTheFullTime)
{
    AppTap tap(new QLabel(QStringLiteral("x")));
    tap.show();
    ASSERT_TRUE(settlesAt(tap, 1.0));
    // The press feedback is the element's QVariantAnimation child, found here so that its duration
    // can be read.
    auto* animation = tap.findChild<QVariantAnimation*>();
    ASSERT_NE(animation, nullptr);
    QTest::mousePress(&tap, Qt::LeftButton, {}, QPoint(1, 1));
    // A full press down takes 150 ms.
    EXPECT_EQ(animation->duration(), 150);
    // 60 of the 150 ms is 40 % of the way down.
    animation->setCurrentTime(60); // 40 % of the way down
    QTest::mouseRelease(&tap, Qt::LeftButton, {}, QPoint(1, 1));
    // Released at 40 %, the way back takes the same share of the full time: 40 % of 150 ms is 60
    // ms.
    EXPECT_EQ(animation->duration(), 60);
}

TEST_F(AppTapTest, WithADoubleTapActionASingleTapWaitsForTheDoubleTapTimeOut)
{
    auto tap = make(/*withDoubleTap=*/true);
    QTest::mouseClick(tap.get(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(counts.taps, 0);
    // The wait comes from the platform's double-click interval, so no fixed value is assumed.
    const std::chrono::milliseconds interval(
        QGuiApplication::styleHints()->mouseDoubleClickInterval());
    clock.advance(interval - 1ms);
    EXPECT_EQ(counts.taps, 0) << "still waiting for a second tap";
    clock.advance(1ms);
    EXPECT_EQ(counts.taps, 1);

    QTest::mouseClick(tap.get(), Qt::LeftButton, {}, QPoint(5, 5));
    clock.advance(interval - 1ms);
    // The second click lands 1 ms inside the interval, so the pair counts as one double tap and
    // adds no single tap.
    QTest::mouseClick(tap.get(), Qt::LeftButton, {}, QPoint(5, 5));
    // Advancing well past the interval shows that no delayed single tap fires after the double
    // tap.
    clock.advance(interval + 100ms);
    EXPECT_EQ(counts.doubleTaps, 1);
    EXPECT_EQ(counts.taps, 1);
}

TEST_F(AppTapTest, HoldingHalfASecondIsALongPressAndNotATap)
{
    auto tap = make(false, /*withLongPress=*/true);
    QTest::mousePress(tap.get(), Qt::LeftButton, {}, QPoint(5, 5));
    // One millisecond short of the long-press time, nothing has fired yet.
    clock.advance(std::chrono::milliseconds(AppScaleTransition::kLongPressMs - 1));
    EXPECT_EQ(counts.longPresses, 0);
    clock.advance(1ms);
    EXPECT_EQ(counts.longPresses, 1);
    EXPECT_TRUE(settlesAt(*tap, 1.0)); // the long press ends the press feedback
    QTest::mouseRelease(tap.get(), Qt::LeftButton, {}, QPoint(5, 5));
    // Releasing after a long press does not count as a tap.
    EXPECT_EQ(counts.taps, 0);
}

TEST_F(AppTapTest, AnActionMayDestroyTheElement)
{
    // Owned through a raw pointer so that the tap action can delete the element in the middle of
    // its own click handling.
    auto* tap = new AppTap(new QLabel(QStringLiteral("x")));
    tap->setOnTap([&tap] {
        delete tap;
        tap = nullptr;
    });
    tap->show();
    QTest::mouseClick(tap, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(tap, nullptr);
}

} // namespace
} // namespace zorv

// The tooltip: where its bubble goes, how hover, presses and long presses show and hide it.
// Its waits are the program clock's, advanced by hand; only the fades run in real time, and
// the tests wait for them to finish.
#include "features/common/presentation/widgets/app_custom_tooltip.h"

#include "utils/time/manual_clock.h"

#include "wait_until.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace zorv {
namespace {

using namespace std::chrono_literals;

// One touch screen for the whole program: the registry of input devices keeps
// what it is given for the life of the process.
QPointingDevice* touchScreen()
{
    // Made on the first call and kept in a function-level static, so every test that needs it uses
    // the same device.
    static QPointingDevice* const device = QTest::createTouchDevice();
    return device;
}
using Status = AppCustomTooltip::Status;

// Overlay 800 by 600, bubble 100 by 30 and a gap of 24. For a target at (400, 300): x = 400 − 50 =
// 350, above gives y = 300 − 24 − 30 = 246 and below gives 300 + 24 = 324.
TEST(TooltipPosition, FollowsThePlacementRule)
{
    struct Case {
        const char* what;
        QPointF target;
        bool preferBelow;
        QPointF expected;
    };
    const QSizeF overlay(800, 600);
    const QSizeF bubble(100, 30);
    // Near the top, above would give 40 − 54 = −14, so the bubble goes below at 64. Near the
    // bottom, below would end at 644, so it goes above at 536 even though below is preferred.
    // Centring at x = −30 or 745 is pulled back to 10 or 800 − 10 − 100 = 690.
    const std::vector<Case> cases {
        {"room above: the bubble ends 24 above the centre", {400, 300}, false, {350, 246}},
        {"room on both sides, below preferred", {400, 300}, true, {350, 324}},
        {"near the top edge: below", {400, 40}, false, {350, 64}},
        {"near the bottom edge even when below is preferred", {400, 590}, true, {350, 536}},
        {"near the left edge: 10 from it", {20, 300}, false, {10, 246}},
        {"near the right edge: 10 from it", {795, 300}, false, {690, 246}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tooltipPosition(overlay, bubble, c.target, 24, c.preferBelow), c.expected)
            << c.what;
    // 110 wide cannot keep 10 free on both sides of a 100-wide bubble, so it is centred: (110 −
    // 100) / 2 = 5.
    EXPECT_EQ(tooltipPosition({110, 600}, bubble, {100, 300}, 24, false).x(), 5)
        << "overlay barely wider: centred";
    // 60 high fits the bubble neither above (30 − 54 = −24) nor below (54 + 30 > 60), so it goes
    // above and is held at y = 10.
    EXPECT_EQ(tooltipPosition({800, 60}, bubble, {400, 30}, 24, false), QPointF(350, 10))
        << "no room on either side: above, kept 10 from the top";
}

class TooltipTest : public ::testing::Test {
protected:
    // Each test gets a fresh 800 by 600 window, and every target placed on it goes away with it.
    void SetUp() override
    {
        window_ = std::make_unique<QWidget>();
        window_->resize(800, 600);
    }

    // The show duration defaults to 50 ms, the value the timing tests count against.
    AppCustomTooltip::Params params(
        const QString& message, std::chrono::milliseconds showDuration = 50ms)
    {
        AppCustomTooltip::Params p;
        p.message = message;
        p.decoration = {QColor(0xFF1C232C), 4};
        p.showDuration = showDuration;
        return p;
    }

    // A tooltip over a fixed-size label at the given place of the window.
    AppCustomTooltip* place(AppCustomTooltip::Params p, QRect geometry, QWidget* parent = nullptr)
    {
        // The QLabel is the target the tooltip wraps; without a parent given, it goes straight
        // onto the window.
        auto* tooltip = new AppCustomTooltip(
            std::move(p), new QLabel(QStringLiteral("target")), parent ? parent : window_.get());
        tooltip->setGeometry(geometry);
        return tooltip;
    }

    void showWindow()
    {
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        // Away from every target, and away from where the last test left the mouse.
        QTest::mouseMove(window_->windowHandle(), QPoint(1, 599 - ++moves_ % 5));
    }

    void hover(QWidget* over, QPoint at = {-1, -1})
    {
        // (-1, -1) stands for no point given and picks the widget's centre, so that exact point
        // cannot itself be hovered.
        const QPoint local = at == QPoint(-1, -1) ? over->rect().center() : at;
        QTest::mouseMove(window_->windowHandle(), over->mapTo(window_.get(), local));
    }

    // (790, 590) is away from every target these tests place.
    void hoverAway() { hover(window_.get(), QPoint(790, 590)); }

    // Waits, with a generous bound, until the fades have brought the tooltip to the status.
    static bool reaches(const AppCustomTooltip* tooltip, Status status)
    {
        // The bound is real time, since only the fades run on it.
        return test::waitUntil([&] { return tooltip->status() == status; }, 5000);
    }

    // Lets the queued work of the event loop run, without moving any clock.
    static void settle() { QCoreApplication::processEvents(); }

    // Declared before window_, so the window and its tooltips are destroyed while this clock is
    // still the program clock.
    ManualClock clock;
    ScopedClock scoped {clock};
    std::unique_ptr<QWidget> window_;
    static inline int moves_ = 0;
};

TEST_F(TooltipTest, HoverShowsTheBubbleAboveTheTargetAndLeavingHidesItAfterTheShowDuration)
{
    AppCustomTooltip* tooltip = place(params("Mahsulot nomi"), QRect(300, 280, 200, 40));
    showWindow();

    hover(tooltip);
    // Entering the target starts the fade in at once, opens the bubble and lists the tooltip as
    // opened.
    EXPECT_EQ(tooltip->status(), Status::forward);
    ASSERT_NE(tooltip->bubble(), nullptr);
    EXPECT_TRUE(AppCustomTooltip::openedTooltips().contains(tooltip));
    ASSERT_TRUE(reaches(tooltip, Status::completed));
    EXPECT_DOUBLE_EQ(tooltip->opacity(), 1.0);
    const QRect bubble = tooltip->bubble()->geometry();
    // The target's centre is at 280 + 20 = 300, so the bubble must end at 276.
    EXPECT_EQ(bubble.bottom() + 1, 300 - 24)
        << "bubble and pointer end 24 above the target's centre";
    EXPECT_GE(bubble.height(), 24);
    EXPECT_NEAR(bubble.x() + bubble.width() / 2.0, 400, 1);

    hoverAway();
    // Leaving alone does not start hiding: at 49 of the 50 ms it is still complete, and the last 1
    // ms starts the fade out during advance itself.
    clock.advance(49ms);
    settle();
    EXPECT_EQ(tooltip->status(), Status::completed) << "stays for the show duration";
    clock.advance(1ms);
    EXPECT_EQ(tooltip->status(), Status::reverse) << "then fades out";
    ASSERT_TRUE(reaches(tooltip, Status::dismissed));
    EXPECT_EQ(tooltip->bubble(), nullptr);
    EXPECT_FALSE(AppCustomTooltip::openedTooltips().contains(tooltip));
}

TEST_F(TooltipTest, StaysOpenWhileTheMouseMovesFromTheTargetOntoTheBubble)
{
    AppCustomTooltip* tooltip = place(params("Ogohlantirish", 100ms), QRect(300, 280, 200, 40));
    showWindow();
    hover(tooltip);
    ASSERT_TRUE(reaches(tooltip, Status::completed));

    QWidget* bubble = tooltip->bubble();
    // The bubble's geometry is used as window coordinates here, so the mouse lands on the bubble's
    // centre.
    hover(window_.get(), bubble->geometry().center());
    // 250 ms is well past the 100 ms show duration, so an open bubble here shows the bubble is
    // counted as part of the tooltip.
    clock.advance(250ms);
    settle();
    EXPECT_EQ(tooltip->status(), Status::completed) << "the bubble counts as the tooltip";

    hoverAway();
    clock.advance(100ms);
    ASSERT_TRUE(reaches(tooltip, Status::dismissed));
}

TEST_F(TooltipTest, AnyPressHidesTheBubbleUntilTheMouseEntersAgain)
{
    AppCustomTooltip* tooltip = place(params("Nomi"), QRect(300, 280, 200, 40));
    auto* elsewhere = new QPushButton(QStringLiteral("other"), window_.get());
    elsewhere->setGeometry(20, 500, 100, 40);
    showWindow();

    // One press on the tooltip's own child and one on a button elsewhere; each round first lets it
    // close, then reopens it by hovering.
    for (QWidget* pressed :
        {static_cast<QWidget*>(tooltip->child()), static_cast<QWidget*>(elsewhere)}) {
        hoverAway();
        clock.advance(50ms);
        ASSERT_TRUE(reaches(tooltip, Status::dismissed));
        hover(tooltip);
        ASSERT_TRUE(reaches(tooltip, Status::completed));
        QTest::mouseClick(pressed, Qt::LeftButton);
        EXPECT_EQ(tooltip->status(), Status::reverse) << "fades out at once";
        ASSERT_TRUE(reaches(tooltip, Status::dismissed));
    }

    // The mouse is still over the target after the last click; a move inside it, with time
    // passing, must not reopen it.
    hover(tooltip, QPoint(10, 10));
    clock.advance(30ms);
    settle();
    EXPECT_EQ(tooltip->status(), Status::dismissed)
        << "moving inside the target does not bring it back";
    hoverAway();
    // Leaving and then entering again is what brings it back.
    hover(tooltip);
    EXPECT_EQ(tooltip->status(), Status::forward);
}

TEST_F(TooltipTest, TargetLeavingTheScreenTakesItsBubble)
{
    auto* page = new QWidget(window_.get());
    page->setGeometry(0, 0, 800, 600);
    AppCustomTooltip* tooltip = place(params("Nomi", 1000ms), QRect(300, 280, 200, 40), page);
    showWindow();
    hover(tooltip);
    ASSERT_NE(tooltip->bubble(), nullptr);
    // Hiding the page drops the bubble at once, with no fade and no clock advance.
    page->hide();
    EXPECT_EQ(tooltip->bubble(), nullptr);
    EXPECT_EQ(tooltip->status(), Status::dismissed);
    EXPECT_FALSE(AppCustomTooltip::openedTooltips().contains(tooltip));
}

TEST_F(TooltipTest, OnlyTheInnermostOfNestedTooltipsShows)
{
    // The inner tooltip starts without a parent; the layout puts it inside holder, which the outer
    // one wraps.
    auto* inner = new AppCustomTooltip(params("inner"), new QLabel(QStringLiteral("inner target")));
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(40, 40, 40, 40);
    column->addWidget(inner);
    auto* outer = new AppCustomTooltip(params("outer"), holder, window_.get());
    outer->setGeometry(200, 200, 400, 200);
    showWindow();

    // The inner target's centre is also inside the outer target, yet only the inner tooltip opens.
    hover(inner);
    EXPECT_NE(inner->status(), Status::dismissed);
    EXPECT_EQ(outer->status(), Status::dismissed);

    // (10, 10) falls in holder's 40 of margin, on the outer target but off the inner one.
    hover(outer, QPoint(10, 10));
    EXPECT_EQ(outer->status(), Status::forward) << "the outer target alone";
    // Moving off the inner target starts its 50 ms show duration, after which it fades out.
    clock.advance(50ms); // the inner one's show duration
    ASSERT_TRUE(reaches(inner, Status::dismissed));
}

TEST_F(TooltipTest, BubbleOpenedByALongPressIsNotHiddenByAnotherTooltipsHover)
{
    AppCustomTooltip* pressed = place(params("pressed", 1000ms), QRect(100, 300, 100, 40));
    AppCustomTooltip* hovered = place(params("hovered", 1000ms), QRect(500, 300, 100, 40));
    showWindow();
    QPointingDevice* touch = touchScreen();
    const QPoint at = pressed->mapTo(window_.get(), pressed->rect().center());
    QTest::touchEvent(window_.get(), touch).press(0, at);
    settle(); // the mouse events made from the touch come through the event loop
    // Exactly kLongPressMs of program time with the finger down opens the pressed tooltip.
    clock.advance(std::chrono::milliseconds(AppCustomTooltip::kLongPressMs));
    ASSERT_TRUE(reaches(pressed, Status::completed));
    hover(hovered);
    EXPECT_EQ(hovered->status(), Status::forward);
    EXPECT_EQ(pressed->status(), Status::completed);
    // The touch is released so no pressed point stays behind for later tests.
    QTest::touchEvent(window_.get(), touch).release(0, at);
    settle(); // the mouse events made from the touch come through the event loop
}

TEST_F(TooltipTest, EmptyMessageLeavesTheChildAlone)
{
    // With no message, hovering starts nothing and no bubble is made.
    AppCustomTooltip* tooltip = place(params(""), QRect(300, 280, 200, 40));
    showWindow();
    hover(tooltip);
    EXPECT_EQ(tooltip->status(), Status::dismissed);
    EXPECT_EQ(tooltip->bubble(), nullptr);
}

TEST_F(TooltipTest, RichMessageOfOnlyAnImageIsAMessage)
{
    AppCustomTooltip::Params p = params("");
    p.richMessage
        = QStringLiteral("<img src=\":/assets/icons/none.svg\" width=\"12\" height=\"12\">");
    AppCustomTooltip* tooltip = place(p, QRect(300, 280, 200, 40));
    // As plain text, the image becomes one object replacement character, which is not empty and so
    // counts as a message.
    EXPECT_EQ(tooltip->tooltipMessage(), QString(QChar::ObjectReplacementCharacter));
    showWindow();
    hover(tooltip);
    EXPECT_EQ(tooltip->status(), Status::forward);
}

TEST_F(TooltipTest, WidthLimitWrapsALongMessage)
{
    const QString text
        = QStringLiteral("Bu mahsulot omborda qolmagan, iltimos boshqa mahsulotni tanlang");
    AppCustomTooltip::Params limited = params(text);
    limited.width = 200;
    AppCustomTooltip* narrow = place(limited, QRect(300, 280, 200, 40));
    // The second one has no width limit and sits lower, at y 450, so the two bubbles can be
    // compared.
    AppCustomTooltip* wide = place(params(text), QRect(300, 450, 200, 40));
    showWindow();
    hover(narrow);
    ASSERT_NE(narrow->bubble(), nullptr);
    EXPECT_LE(narrow->bubble()->width(), 200);
    EXPECT_GT(narrow->bubble()->height(), 30) << "wrapped over lines";
    hover(wide);
    ASSERT_NE(wide->bubble(), nullptr);
    EXPECT_GT(wide->bubble()->width(), 200);
    EXPECT_LT(wide->bubble()->height(), narrow->bubble()->height()) << "one line";
}

TEST_F(TooltipTest, ShortMessageStillGetsTheLeastHeight)
{
    // A one-character message with no padding still gets a bubble of the least height, 24, ending
    // 24 above the target's centre.
    AppCustomTooltip::Params p = params("1");
    p.padding = QMargins(0, 0, 0, 0);
    AppCustomTooltip* tooltip = place(p, QRect(300, 280, 200, 40));
    showWindow();
    hover(tooltip);
    ASSERT_NE(tooltip->bubble(), nullptr);
    EXPECT_EQ(tooltip->bubble()->height(), 24);
    EXPECT_EQ(tooltip->bubble()->geometry().bottom() + 1, 300 - 24);
}

TEST_F(TooltipTest, TargetNearTheTopGetsItsBubbleBelow)
{
    // The 20 by 20 target has its centre at (10, 10): there is no room above, so y = 10 + 24, and
    // x is held at 10 from the left edge.
    AppCustomTooltip* tooltip = place(params("top"), QRect(0, 0, 20, 20));
    showWindow();
    hover(tooltip);
    ASSERT_NE(tooltip->bubble(), nullptr);
    EXPECT_EQ(tooltip->bubble()->y(), 10 + 24);
    EXPECT_EQ(tooltip->bubble()->x(), 10);
}

TEST_F(TooltipTest, LongPressWithTheMouseShowsNothing)
{
    AppCustomTooltip* tooltip = place(params("mouse"), QRect(300, 280, 200, 40));
    showWindow();
    hover(tooltip);
    ASSERT_TRUE(reaches(tooltip, Status::completed));
    const QPoint at = tooltip->mapTo(window_.get(), tooltip->rect().center());
    // A mouse press on the target hides the bubble right away.
    QTest::mousePress(window_->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(tooltip->status(), Status::reverse) << "the press hides it";
    ASSERT_TRUE(reaches(tooltip, Status::dismissed));
    // Holding well past kLongPressMs with the mouse must not reopen it; only a finger does.
    clock.advance(std::chrono::milliseconds(AppCustomTooltip::kLongPressMs + 200));
    settle();
    EXPECT_EQ(tooltip->status(), Status::dismissed) << "holding the mouse does not bring it back";
    QTest::mouseRelease(window_->windowHandle(), Qt::LeftButton, {}, at);
}

TEST_F(TooltipTest, LongPressWithAFingerShowsTheBubbleUntilTheShowDurationAfterLifting)
{
    AppCustomTooltip* tooltip = place(params("finger", 50ms), QRect(300, 280, 200, 40));
    showWindow();
    QPointingDevice* touch = touchScreen();
    const QPoint at = tooltip->mapTo(window_.get(), tooltip->rect().center());
    QTest::touchEvent(window_.get(), touch).press(0, at);
    settle(); // the mouse events made from the touch come through the event loop
    clock.advance(std::chrono::milliseconds(AppCustomTooltip::kLongPressMs));
    ASSERT_TRUE(reaches(tooltip, Status::completed));
    // 100 ms is past the 50 ms show duration, yet the bubble stays while the finger is down.
    clock.advance(100ms);
    settle();
    EXPECT_EQ(tooltip->status(), Status::completed) << "stays while the finger rests";
    QTest::touchEvent(window_.get(), touch).release(0, at);
    settle(); // the mouse events made from the touch come through the event loop
    // The show duration starts counting only once the finger is lifted.
    clock.advance(50ms);
    ASSERT_TRUE(reaches(tooltip, Status::dismissed));

    QTest::touchEvent(window_.get(), touch).press(0, at);
    settle(); // the mouse events made from the touch come through the event loop
    // This time the finger is lifted after 50 ms; even 600 ms after release, no bubble has
    // appeared.
    clock.advance(50ms);
    QTest::touchEvent(window_.get(), touch).release(0, at);
    settle(); // the mouse events made from the touch come through the event loop
    clock.advance(600ms);
    settle();
    EXPECT_EQ(tooltip->status(), Status::dismissed) << "a short touch shows nothing";
}

} // namespace
} // namespace zorv

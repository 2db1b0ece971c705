// The dialogs a controller awaits, as widgets on the route stack: each call completes once,
// with the answer of the first of its button, its closing and its widget's destruction.

#include "features/common/presentation/dialogs/widget_dialogs.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/buttons/yes_no_buttons.h"
#include "features/common/presentation/widgets/feed_back_dialog/feed_back_dialog_widget.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/snack_bar/snack_bar_host.h"
#include "features/common/presentation/widgets/yes_no_dialog/yes_no_dialog.h"

#include "navigator_stage.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include <memory>
#include <optional>

namespace zorv {
namespace {

// The answer of a dialog call once it came, and how many times it came.
template <class T> struct Answered {
    // Kept behind a shared pointer that run() copies into its coroutine, so the record stays valid
    // while the awaited call is open even if the Answered that started it is gone.
    struct Record {
        std::optional<T> answer;
        int times = 0;
    };
    std::shared_ptr<Record> record = std::make_shared<Record>();

    // The coroutine is spawned, not awaited: the test polls record->answer instead, and times
    // counts each completion so that a second answer would show as 2.
    void start(QCoro::Task<T> task) { spawn(run(record, std::move(task))); }
    static QCoro::Task<> run(std::shared_ptr<Record> record, QCoro::Task<T> task)
    {
        // The answer is stored before times is raised. Tests wait for the answer and then drain
        // events, so a late second completion is counted before times is checked.
        record->answer = co_await task;
        ++record->times;
    }
};

class WidgetDialogsTest : public ::testing::Test {
protected:
    // nullptr until a route of type W is on top, which is what the tests wait for after starting a
    // dialog.
    template <class W> W* top() { return qobject_cast<W*>(stage.navigator().topRoute()); }
    bool waitForRoutes(int count)
    {
        return test::waitUntil([&] { return stage.navigator().routeCount() == count; });
    }

    test::NavigatorStage stage;
    // Dialogs are shown in whatever window this function returns; the snack bar test builds one
    // that returns nullptr.
    WidgetDialogs dialogs {[this] { return &stage.window(); }};
};

TEST_F(WidgetDialogsTest, AConfirmationAnswersOnceByItsButtonsKeysOrDestruction)
{
    const struct {
        const char* name;
        std::function<void(YesNoDialog*)> act;
        Confirmation expected;
    } cases[] = {
        {"delete pressed thrice",
            [](YesNoDialog* d) {
                // A QPointer because the first tap closes the dialog and may destroy the button;
                // the loop stops once it is null, and any later clicks must change nothing.
                QPointer<QWidget> yes = d->buttons()->yesButton()->tap();
                for (int i = 0; i < 3 && yes; ++i) {
                    QTest::mouseClick(yes, Qt::LeftButton, {}, yes->rect().center());
                }
            },
            Confirmation::yes},
        {"Escape", [](YesNoDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, Confirmation::no},
        {"popped", [](YesNoDialog*) { AppNavigation::pop(); }, Confirmation::no},
        {"destroyed", [](YesNoDialog* d) { delete d; }, Confirmation::dismissed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answered<Confirmation> answered;
        answered.start(dialogs.confirm(QStringLiteral("Rostdanmi?")));
        ASSERT_TRUE(test::waitUntil([&] { return top<YesNoDialog>() != nullptr; }));
        c.act(top<YesNoDialog>());
        ASSERT_TRUE(test::waitUntil([&] { return answered.record->answer.has_value(); }));
        test::drainEvents();
        EXPECT_EQ(answered.record->answer, c.expected);
        EXPECT_EQ(answered.record->times, 1);
        // A destroyed dialog leaves no route to wait for; every other answer is expected to take
        // its dialog off the stack by itself.
        if (c.expected != Confirmation::dismissed) {
            EXPECT_TRUE(waitForRoutes(1));
        }
        // Whatever the case left above the base route is popped, so the next case starts on a
        // stack of one.
        while (stage.navigator().routeCount() > 1) {
            AppNavigation::pop();
        }
        ASSERT_TRUE(waitForRoutes(1));
    }
}

TEST_F(WidgetDialogsTest, TheAnswerArrivesBeforeTheDialogLeavesTheStack)
{
    Answered<Confirmation> answered;
    answered.start(dialogs.confirm(QStringLiteral("Rostdanmi?")));
    ASSERT_TRUE(test::waitUntil([&] { return top<YesNoDialog>() != nullptr; }));
    bool answeredWhileShown = false;
    // Runs on every change of the stack and notes, at the moment it is back to one route, whether
    // the answer was already stored.
    QObject::connect(&stage.navigator(), &AppNavigator::routesChanged, &stage.navigator(), [&] {
        if (stage.navigator().routeCount() == 1) {
            answeredWhileShown = answered.record->answer.has_value();
        }
    });
    QWidget* yes = top<YesNoDialog>()->buttons()->yesButton()->tap();
    QTest::mouseClick(yes, Qt::LeftButton, {}, yes->rect().center());
    ASSERT_TRUE(waitForRoutes(1));
    EXPECT_TRUE(answeredWhileShown);
    EXPECT_EQ(answered.record->answer, Confirmation::yes);
}

// Return answers ok, Escape answers closed, and only a destroyed dialog answers dismissed.
TEST_F(WidgetDialogsTest, AMessageTellsOkFromClosed)
{
    const struct {
        const char* name;
        std::function<void(AppInfoDialog*)> act;
        Acknowledgement expected;
    } cases[] = {
        {"Ok", [](AppInfoDialog* d) { QTest::keyClick(d, Qt::Key_Return); }, Acknowledgement::ok},
        {"Escape", [](AppInfoDialog* d) { QTest::keyClick(d, Qt::Key_Escape); },
            Acknowledgement::closed},
        {"destroyed", [](AppInfoDialog* d) { delete d; }, Acknowledgement::dismissed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answered<Acknowledgement> answered;
        answered.start(dialogs.info(QStringLiteral("Mahsulot topilmadi")));
        ASSERT_TRUE(test::waitUntil([&] { return top<AppInfoDialog>() != nullptr; }));
        c.act(top<AppInfoDialog>());
        ASSERT_TRUE(test::waitUntil([&] { return answered.record->answer.has_value(); }));
        test::drainEvents();
        EXPECT_EQ(answered.record->answer, c.expected);
        EXPECT_EQ(answered.record->times, 1);
        while (stage.navigator().routeCount() > 1) {
            AppNavigation::pop();
        }
        ASSERT_TRUE(waitForRoutes(1));
    }
}

TEST_F(WidgetDialogsTest, TheFeedbackFormAnswersWhenItClosesOrGoes)
{
    Answered<Closing> sent;
    sent.start(dialogs.feedback());
    ASSERT_TRUE(test::waitUntil([&] { return top<FeedBackDialogWidget>() != nullptr; }));
    // Popping the form closes it and answers closed; deleting it below answers dismissed.
    AppNavigation::pop();
    ASSERT_TRUE(test::waitUntil([&] { return sent.record->answer.has_value(); }));
    EXPECT_EQ(sent.record->answer, Closing::closed);

    Answered<Closing> gone;
    gone.start(dialogs.feedback());
    ASSERT_TRUE(test::waitUntil([&] { return top<FeedBackDialogWidget>() != nullptr; }));
    delete top<FeedBackDialogWidget>();
    ASSERT_TRUE(test::waitUntil([&] { return gone.record->answer.has_value(); }));
    EXPECT_EQ(gone.record->answer, Closing::dismissed);
}

TEST_F(WidgetDialogsTest, ASnackBarShowsInTheContextsWindowAndNothingWithoutOne)
{
    dialogs.snackBar(QStringLiteral("Chek chop etilmadi"), std::chrono::seconds(6));
    EXPECT_EQ(
        SnackBarHost::of(&stage.window()).currentText(), QStringLiteral("Chek chop etilmadi"));

    WidgetDialogs gone {[] { return nullptr; }};
    // requested() counts the snack bar requests the host received, so an unchanged count shows the
    // call with no window did nothing.
    const int before = SnackBarHost::of(&stage.window()).requested();
    gone.snackBar(QStringLiteral("hech qayerda"), std::chrono::seconds(6));
    EXPECT_EQ(SnackBarHost::of(&stage.window()).requested(), before);
}

} // namespace
} // namespace zorv

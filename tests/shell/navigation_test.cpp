// The route stack: results of pushed pages and dialogs, clearing the stack, the barrier, and
// pops that close only the topmost dialog.
#include "app/async/pending_wait.h"
#include "app/bloc/bloc.h"
#include "app/navigation/app_navigation.h"
#include "app/navigation/app_navigator.h"
#include "utils/time/manual_clock.h"

#include "shell_test_support.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace zorv {
namespace {

// A bare widget whose object name is what names() reports for its route.
QWidget* page(const char* name)
{
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A dialog with two fields and a button that closes the dialog itself with a result.
class NameDialog : public QWidget {
public:
    // The answer is captured by value; a click on Ok pops the route that holds this dialog, with
    // the answer as its result.
    explicit NameDialog(QString answer)
    {
        setObjectName(QStringLiteral("NameDialog"));
        auto* layout = new QVBoxLayout(this);
        first = new QLineEdit;
        second = new QLineEdit;
        ok = new QPushButton(QStringLiteral("Ok"));
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(ok);
        // A fixed size, so the centring test can check the dialog keeps its own size.
        setFixedSize(300, 200);
        connect(ok, &QPushButton::clicked, this,
            [this, answer] { AppNavigation::popRoute(this, answer); });
    }
    QLineEdit* first;
    QLineEdit* second;
    QPushButton* ok;
};

// Records the result a route completes with; the record outlives the test that started it,
// since routes left on the stack are ended when the navigator goes.
struct AwaitedRoute {
    // Kept behind a shared pointer that the coroutine also holds, so the result can still be
    // written after the AwaitedRoute is gone; done and result are references into it.
    struct Record {
        bool done = false;
        RouteResult result;
    };
    std::shared_ptr<Record> record = std::make_shared<Record>();
    // These are declared after record, so record is built first and the references bind to a live
    // Record.
    bool& done = record->done;
    RouteResult& result = record->result;

    void start(QCoro::Task<RouteResult> task) { spawn(run(record, std::move(task))); }
    // Takes the record by value, which keeps it alive for as long as the coroutine waits.
    static QCoro::Task<> run(std::shared_ptr<Record> record, QCoro::Task<RouteResult> task)
    {
        record->result = co_await task;
        record->done = true;
    }
};

class NavigationTest : public ::testing::Test {
protected:
    // The navigator covers the whole window, which is shown and made active before anything is
    // pushed; Root is pushed last, so every test starts with the stack ["Root"].
    void SetUp() override
    {
        window.resize(1024, 768);
        navigator = new AppNavigator(&window);
        navigator->setGeometry(window.rect());
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        root.start(AppNavigation::push(page("Root")));
    }

    // Deleting the navigator ends the routes still on the stack; draining then runs the
    // completions this posts while the test's objects still exist.
    void TearDown() override
    {
        delete navigator;
        test::drainEvents();
    }

    // Object names of the route widgets from bottom to top, so that Root comes first.
    QStringList names() const
    {
        QStringList list;
        for (auto* w : navigator->routeWidgets()) {
            list << w->objectName();
        }
        return list;
    }

    QWidget window;
    AppNavigator* navigator = nullptr;
    AwaitedRoute root;
};

TEST_F(NavigationTest, APushedPageCompletesWithThePopResultOrNothing)
{
    AwaitedRoute withValue, withoutValue;
    withValue.start(AppNavigation::push(page("A")));
    EXPECT_EQ(navigator->topPage()->objectName(), "A");
    EXPECT_TRUE(navigator->topPage()->isVisible());
    EXPECT_TRUE(AppNavigation::pop(QString("chosen")));
    EXPECT_FALSE(withValue.done) << "results arrive from the event loop";
    test::drainEvents();
    ASSERT_TRUE(withValue.done);
    // The popped value arrives as the route's result, read back with resultAs.
    EXPECT_EQ(resultAs<QString>(withValue.result), QString("chosen"));

    withoutValue.start(AppNavigation::push(page("B")));
    AppNavigation::pop();
    test::drainEvents();
    ASSERT_TRUE(withoutValue.done);
    // A pop with no value completes the route with an empty result.
    EXPECT_FALSE(withoutValue.result.has_value());
    EXPECT_EQ(names(), QStringList {"Root"});
    EXPECT_TRUE(navigator->topPage()->isVisible());
}

TEST_F(NavigationTest, PopOnTheLastPageDoesNothing)
{
    // Popping the last page returns false, leaves the stack alone and never completes Root's wait.
    EXPECT_FALSE(AppNavigation::pop(1));
    EXPECT_EQ(names(), QStringList {"Root"});
    test::drainEvents();
    EXPECT_FALSE(root.done);
}

TEST_F(NavigationTest, PushReplacementRemovesTheTopRouteWithoutAResult)
{
    AwaitedRoute a, b;
    a.start(AppNavigation::push(page("A")));
    QPointer<QWidget> replaced = navigator->topPage();
    // The replaced route A completes with no result and its page is deleted once events are
    // drained, while B keeps waiting.
    b.start(AppNavigation::pushReplacement(page("B")));
    EXPECT_EQ(names(), (QStringList {"Root", "B"}));
    test::drainEvents();
    EXPECT_TRUE(a.done);
    EXPECT_FALSE(a.result.has_value());
    EXPECT_TRUE(replaced.isNull()) << "a removed page is deleted";
    EXPECT_FALSE(b.done);
}

TEST_F(NavigationTest, PushAndRemoveUntilClearsPagesAndDialogs)
{
    AwaitedRoute a, dialog, fresh;
    a.start(AppNavigation::push(page("A")));
    dialog.start(appShowDialog(new NameDialog("x")));
    // Clears every route below, the dialog included; each of them completes once events are
    // drained, while Fresh stays open.
    fresh.start(AppNavigation::pushAndRemoveUntil(page("Fresh")));

    EXPECT_EQ(names(), QStringList {"Fresh"});
    EXPECT_FALSE(navigator->hasOverlay());
    EXPECT_FALSE(AppNavigation::pop()) << "nothing is left to go back to";
    test::drainEvents();
    EXPECT_TRUE(root.done && a.done && dialog.done);
    EXPECT_FALSE(fresh.done);
}

TEST_F(NavigationTest, ADialogClosingItselfHandsItsResultToTheCaller)
{
    AwaitedRoute answer;
    auto* dialog = new NameDialog("Ali");
    answer.start(appShowDialog(dialog));
    EXPECT_TRUE(navigator->hasOverlay());
    EXPECT_EQ(names(), (QStringList {"Root", "NameDialog"}));
    // Centred at its own size, unchanged.
    EXPECT_EQ(dialog->size(), QSize(300, 200));
    // The dialog's centre, mapped into the navigator, must match the navigator's centre.
    EXPECT_EQ(dialog->mapTo(navigator, dialog->rect().center()), navigator->rect().center());

    QTest::mouseClick(dialog->ok, Qt::LeftButton);
    test::drainEvents();
    ASSERT_TRUE(answer.done);
    EXPECT_EQ(resultAs<QString>(answer.result), QString("Ali"));
    EXPECT_EQ(names(), QStringList {"Root"});
}

TEST_F(NavigationTest, ATapOnTheBarrierClosesTheDialogWithNoResult)
{
    AwaitedRoute answer;
    auto* dialog = new NameDialog("unused");
    answer.start(appShowDialog(dialog));
    QWidget* overlay = dialog->parentWidget();
    // Inside the dialog: nothing happens.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, dialog->geometry().center());
    EXPECT_TRUE(navigator->hasOverlay());
    // A click at (5, 5) hits the barrier outside the dialog, which closes it with no result.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
    test::drainEvents();
    ASSERT_TRUE(answer.done);
    EXPECT_FALSE(answer.result.has_value());
    EXPECT_FALSE(navigator->hasOverlay());
}

TEST_F(NavigationTest, PopWithTwoDialogsOpenClosesOnlyTheTopmost)
{
    AwaitedRoute page, lower, upper;
    page.start(AppNavigation::push(new QWidget));
    lower.start(appShowDialog(new NameDialog("lower")));
    upper.start(appShowDialog(new NameDialog("upper")));
    // The value 7 goes to the upper dialog only; the lower dialog and the page keep waiting until
    // the next pop.
    AppNavigation::pop(7);
    test::drainEvents();
    EXPECT_TRUE(upper.done);
    EXPECT_EQ(resultAs<int>(upper.result), 7);
    EXPECT_FALSE(lower.done);
    EXPECT_FALSE(page.done);
    AppNavigation::pop();
    test::drainEvents();
    EXPECT_TRUE(lower.done);
    EXPECT_FALSE(page.done);
}

TEST_F(NavigationTest, ADialogTakesTheFocusKeepsTabInsideAndGivesItBack)
{
    auto* pageField = new QLineEdit;
    auto* form = page("Form");
    (new QVBoxLayout(form))->addWidget(pageField);
    AwaitedRoute formResult, answer;
    formResult.start(AppNavigation::push(form));
    pageField->setFocus();
    ASSERT_TRUE(pageField->hasFocus());

    auto* dialog = new NameDialog("x");
    answer.start(appShowDialog(dialog));
    QWidget* overlay = dialog->parentWidget();
    // On opening, the overlay itself takes the focus, so the first Tab reaches the first field.
    EXPECT_TRUE(overlay->hasFocus());
    // Tab cycles first -> second -> ok -> first, never reaching the page beneath.
    const QList<QWidget*> expected {dialog->first, dialog->second, dialog->ok, dialog->first};
    for (QWidget* w : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), dialog->ok);

    // Popping hands the focus back to the page field at once, with no events drained.
    AppNavigation::pop();
    EXPECT_TRUE(pageField->hasFocus());
}

// The defaulted equality lets EXPECT_EQ compare whole states.
struct AskState {
    QString answer;
    int ticks = 0;
    bool operator==(const AskState&) const = default;
};
struct AskEvent { };
struct TickEvent { };

// A controller whose handlers wait for a dialog and for a delay.
class AskBloc final : public Bloc<AskState, AskEvent, TickEvent> {
public:
    AskBloc()
        : Bloc(AskState {})
    {
        on<AskEvent>(&AskBloc::_onAsk);
        on<TickEvent>(&AskBloc::_onTick);
    }
    QPointer<NameDialog> dialog;

private:
    // Keeps the dialog so the test can click it. After the wait it checks isClosed, because the
    // controller may have been closed while the dialog was open; a missing result becomes "none",
    // and the tick count is kept.
    QCoro::Task<> _onAsk(const AskEvent&)
    {
        dialog = new NameDialog("Vali");
        const RouteResult result = co_await appShowDialog(dialog);
        if (isClosed()) {
            co_return;
        }
        emitState(AskState {resultAs<QString>(result).value_or("none"), state().ticks});
    }
    // Waits 300 ms through delay, then adds one tick while keeping the answer; under the test's
    // ManualClock the wait ends only when the clock is advanced.
    QCoro::Task<> _onTick(const TickEvent&)
    {
        co_await delay(std::chrono::milliseconds(300));
        if (isClosed()) {
            co_return;
        }
        emitState(AskState {state().answer, state().ticks + 1});
    }
};

TEST_F(NavigationTest, AHandlerWaitingForADialogDoesNotHoldBackOneWaitingForADelay)
{
    // While scoped is alive, delays follow this manual clock, which moves only through
    // clock.advance.
    ManualClock clock;
    ScopedClock scoped(clock);
    auto bloc = std::make_shared<AskBloc>();
    bloc->add(AskEvent {});
    bloc->add(TickEvent {});
    ASSERT_TRUE(navigator->hasOverlay());

    // Advancing exactly 300 ms ends the tick's delay while the dialog handler is still waiting,
    // giving answer "" and one tick.
    clock.advance(std::chrono::milliseconds(300));
    EXPECT_EQ(bloc->state(), (AskState {"", 1})) << "the delay ended while the dialog is open";
    QTest::mouseClick(bloc->dialog->ok, Qt::LeftButton);
    test::drainEvents();
    EXPECT_EQ(bloc->state(), (AskState {"Vali", 1}));

    // A dialog answered after its screen closed the controller changes nothing.
    bloc->add(AskEvent {});
    bloc->close();
    // The late answer reaches the second dialog after close(), so isClosed makes the handler
    // return without changing the state.
    AppNavigation::pop(QString("late"));
    test::drainEvents();
    EXPECT_EQ(bloc->state(), (AskState {"Vali", 1}));
}

// What a waiting coroutine holds, and whether it went on past its wait.
struct WaitWatch {
    std::shared_ptr<int> held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    std::shared_ptr<bool> wentOn = std::make_shared<bool>(false);

    // std::exchange moves held into the coroutine and leaves it empty, so only the first call's
    // coroutine holds the watched int.
    void on(QCoro::Task<RouteResult> task)
    {
        spawn([](std::shared_ptr<int> held, std::shared_ptr<bool> wentOn,
                  QCoro::Task<RouteResult> task) -> QCoro::Task<> {
            (void)held;
            co_await task;
            *wentOn = true;
        }(std::exchange(held, {}), wentOn, std::move(task)));
    }
    void onDelay(std::chrono::milliseconds ms)
    {
        spawn([](std::shared_ptr<int> held, std::shared_ptr<bool> wentOn,
                  std::chrono::milliseconds ms) -> QCoro::Task<> {
            (void)held;
            co_await delay(ms);
            *wentOn = true;
        }(std::exchange(held, {}), wentOn, ms));
    }
    // True once nothing holds the int, meaning the waiting coroutine has been destroyed.
    bool released() const { return watch.expired(); }
};

// The window closing: a page, a dialog, a result come but not yet taken and a delay, each
// waited on, are ended with it. The waiting coroutines let go of what they hold at once and
// none goes on past its wait, then or later.
TEST_F(NavigationTest, WaitsStillPendingWhenTheWindowClosesEndWithItAndNothingRunsOn)
{
    ManualClock clock;
    ScopedClock scoped(clock);
    WaitWatch onPage, onDialog, onAnswered, onDelay;
    onPage.on(AppNavigation::push(page("A")));
    onAnswered.on(AppNavigation::push(page("B")));
    onDialog.on(AppNavigation::showPlainDialog(new NameDialog(QStringLiteral("Ali"))));
    onDelay.onDelay(std::chrono::seconds(5));
    // The routes are Root, A, B and the dialog, so index 2 is B; its "taken" result is queued and
    // has not arrived, because no events are drained.
    ASSERT_TRUE(AppNavigation::popRoute(navigator->routeWidgets().at(2), QString("taken")))
        << "B's result is on its way";
    ASSERT_GE(EndingWaits::pendingCount(), 4u);
    {
        // Deleting the navigator inside this scope ends the page and dialog waits at once;
        // endPending then ends the rest, B's queued result and the delay, so none is left pending
        // afterwards.
        EndingWaits ending;
        delete navigator;
        navigator = nullptr;
        for (const WaitWatch* w : {&onPage, &onDialog}) {
            EXPECT_TRUE(w->released()) << "the route's wait ended with the navigator";
        }
        ending.endPending();
    }
    EXPECT_EQ(EndingWaits::pendingCount(), 0u);
    test::drainEvents();
    // Moving the clock 10 seconds, past the 5-second delay, and draining shows that no ended wait
    // resumes later.
    clock.advance(std::chrono::seconds(10));
    test::drainEvents();
    for (const WaitWatch* w : {&onPage, &onDialog, &onAnswered, &onDelay}) {
        EXPECT_TRUE(w->released());
        EXPECT_FALSE(*w->wentOn) << "nothing runs past a wait the window ended";
    }
    // A completion ended refuses a later answer, and a wait begun on it ends at once.
    Completion<int> ended;
    ended.end();
    ended.complete(3);
    EXPECT_FALSE(ended.isCompleted());
    bool threw = false;
    spawn([](Completion<int> c, bool& threw) -> QCoro::Task<> {
        try {
            co_await c.wait();
        } catch (const WaitEnded&) {
            threw = true;
        }
    }(ended, threw));
    EXPECT_TRUE(threw);
}

// A plain test with no fixture, so no navigator exists and both push and pop throw
// std::logic_error.
TEST(AppNavigation, FailsBeforeTheFrameHasANavigator)
{
    ASSERT_FALSE(AppNavigation::hasNavigator());
    EXPECT_THROW(AppNavigation::push(new QWidget), std::logic_error);
    EXPECT_THROW(AppNavigation::pop(), std::logic_error);
}

} // namespace
} // namespace zorv

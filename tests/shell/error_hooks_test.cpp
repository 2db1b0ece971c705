// Uncaught errors become exception reports on standard error: a throw while a screen handles
// input through the toolkit hook (line 78), a throw in a timer or a controller's handler
// through the asynchronous-error hook (line 89); the program goes on.
#include "app/async/async_error_hook.h"
#include "app/bloc/bloc.h"
#include "app/startup/error_hooks.h"
#include "utils/time/manual_clock.h"

#include "shell_test_support.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTimerEvent>
#include <QWidget>

#include <iostream>
#include <sstream>

using namespace std::chrono_literals;

namespace zorv {
namespace {

// Captures standard error and installs the program's error hooks for each test. The ManualClock
// below drives timers and delays, so time moves only when a test advances it.
class ErrorHooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current asynchronous hook and standard error's buffer are saved before
        // platformDispatcherOnError installs the hooks, so TearDown can put both back.
        previousHook_ = asyncErrorHook();
        previousErr_ = std::cerr.rdbuf(err_.rdbuf());
        platformDispatcherOnError();
    }
    void TearDown() override
    {
        std::cerr.rdbuf(previousErr_);
        setAsyncErrorHook(previousHook_);
    }

    std::string stderrText() const { return err_.str(); }
    int reports() const
    {
        int count = 0;
        // Counts each "Error report:" heading in the captured output. Searching again from at + 1
        // steps past the heading just found.
        for (auto at = stderrText().find("Error report:"); at != std::string::npos;
             at = stderrText().find("Error report:", at + 1)) {
            ++count;
        }
        return count;
    }
    bool says(const std::string& piece) const
    {
        return stderrText().find(piece) != std::string::npos;
    }

    ManualClock clock;
    // Declared after clock, so it is built from a constructed clock and destroyed before it.
    ScopedClock scoped {clock};

private:
    AsyncErrorHook previousHook_;
    std::ostringstream err_;
    std::streambuf* previousErr_ = nullptr;
};

// A screen event of our own: the toolkit's key and mouse delivery keeps guards that an
// exception unwinding through it cannot release.
const auto refreshEvent = static_cast<QEvent::Type>(QEvent::User + 1);

// The class has no Q_OBJECT, so Qt names it QWidget in the report's summary.
class ThrowingScreen : public QWidget {
protected:
    bool event(QEvent* e) override
    {
        // Only the custom event throws; any other event reaches QWidget as usual.
        if (e->type() == refreshEvent) {
            throw std::runtime_error("render a<b&c");
        }
        return QWidget::event(e);
    }
    void timerEvent(QTimerEvent*) override { throw std::runtime_error("tick failed"); }
};

TEST_F(ErrorHooksTest, AThrowWhileAScreenHandlesAnEventIsReportedThroughTheToolkitHook)
{
    ThrowingScreen screen;
    QEvent refresh(refreshEvent);
    // Returns false because notifyReportingErrors catches the throw and the event counts as not
    // handled.
    EXPECT_FALSE(notifyReportingErrors(*qApp, &screen, &refresh));

    EXPECT_EQ(reports(), 1);
    EXPECT_TRUE(says("<b>\U0001F449 Code line:</b> 78"));
    EXPECT_TRUE(says("<b>\U0001F3F9 Function:</b> platformDispatcherOnError -> onToolkitError"));
    EXPECT_TRUE(says("<b>\U0001F4C1 File name:</b> main"));
    // In the expected report, the message's < and & appear as ^, and the field labels use <b>
    // tags. 1001 is QEvent::User + 1, the type of refreshEvent.
    EXPECT_TRUE(says("<b>\U0001F9E8 Exception:</b> Exception =>=> render a^b^c, "
                     "informationCollector =>=> null, library =>=> Qt Widgets,   silent =>=> "
                     "false, summary =>=>render a^b^c (while delivering 1001 to QWidget),   "
                     "stackFilter =>=> null,\n"))
        << stderrText();
    // The exact time expected depends on the fixture's ManualClock rather than the real time.
    EXPECT_TRUE(says("<b>\U0001F552 When :</b> 5.3.2024 / 9 : 7 : 2 \n"));
    EXPECT_TRUE(says("<b>\U0001F9ED StackTrace:</b> "));
}

TEST_F(ErrorHooksTest, AThrowInsideATimerIsReportedThroughTheAsynchronousHook)
{
    ThrowingScreen screen;
    QTimerEvent tick(1);
    // A timer event that throws through the same delivery call is reported through the
    // asynchronous hook, not the toolkit one.
    EXPECT_FALSE(notifyReportingErrors(*qApp, &screen, &tick));
    clock.schedule(10ms, [] { throw std::runtime_error("clock tick failed"); });
    // Advancing the manual clock runs the scheduled callback, and its throw becomes the second
    // report.
    clock.advance(10ms);

    EXPECT_EQ(reports(), 2);
    EXPECT_FALSE(says("Code line:</b> 78"));
    EXPECT_TRUE(says("<b>\U0001F449 Code line:</b> 89"));
    EXPECT_TRUE(says("<b>\U0001F3F9 Function:</b> platformDispatcherOnError -> "
                     "ExceptionUseCase.sendException"));
    EXPECT_TRUE(says("<b>\U0001F9E8 Exception:</b> tick failed\n"));
    EXPECT_TRUE(says("<b>\U0001F9E8 Exception:</b> clock tick failed\n"));
}

struct FailState {
    int n = 0;
    bool operator==(const FailState&) const = default;
};
struct FailEvent { };

class FailingBloc final : public Bloc<FailState, FailEvent> {
public:
    FailingBloc()
        : Bloc(FailState {})
    {
        on<FailEvent>(&FailingBloc::_onFail);
    }

private:
    QCoro::Task<> _onFail(const FailEvent&)
    {
        // The delay runs on the manual clock, so the throw happens only once the test advances 5
        // ms.
        co_await delay(5ms);
        throw std::logic_error("handler lost its order");
    }
};

TEST_F(ErrorHooksTest, AThrowInAControllersHandlerIsReportedAndTheProgramGoesOn)
{
    auto bloc = std::make_shared<FailingBloc>();
    bloc->add(FailEvent {});
    clock.advance(5ms);
    EXPECT_EQ(reports(), 1);
    EXPECT_TRUE(says("<b>\U0001F9E8 Exception:</b> handler lost its order\n"));
    EXPECT_TRUE(says("Code line:</b> 89"));
    // A second event after a failed handler still runs and fails again, so the controller keeps
    // working after an uncaught throw.
    bloc->add(FailEvent {});
    clock.advance(5ms);
    EXPECT_EQ(reports(), 2);
}

} // namespace
} // namespace zorv

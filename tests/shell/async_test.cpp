// Fire-and-forget work, completions and the clock: nothing that escapes is dropped, waits
// resume in due order, and timers are reported when they throw.
#include "app/async/coalescer.h"
#include "app/async/completion.h"
#include "app/async/spawn.h"
#include "utils/time/manual_clock.h"
#include "utils/time/system_clock.h"

#include "shell_test_support.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace std::chrono_literals;

namespace zorv {
namespace {

TEST(Spawn, RunsAtOnceAndReportsAnEscapedException)
{
    // Installs a hand-driven clock for this test, so delay() inside the task waits for the test to
    // advance it.
    ManualClock clock;
    ScopedClock scoped(clock);
    test::CapturedAsyncErrors errors;
    std::vector<std::string> steps;

    auto work = [&]() -> QCoro::Task<> {
        steps.push_back("started");
        co_await delay(5ms);
        steps.push_back("resumed");
        throw std::runtime_error("lost upload");
    };
    // spawn runs the task at once, up to its first co_await.
    spawn(work());
    EXPECT_EQ(steps, (std::vector<std::string> {"started"}));
    // The delay ends, the task resumes and throws, and the escaped exception text lands in errors.
    clock.advance(5ms);
    EXPECT_EQ(steps, (std::vector<std::string> {"started", "resumed"}));
    EXPECT_EQ(errors.texts, (std::vector<std::string> {"lost upload"}));

    // A task with a value that fails before its first wait.
    spawn([]() -> QCoro::Task<int> {
        throw std::logic_error("at once");
        // The co_return makes the lambda a coroutine that returns int.
        co_return 1;
    }());
    EXPECT_EQ(errors.texts.back(), "at once");
}

TEST(Completion, ResumesEveryWaiterFromTheEventLoopWithTheFirstValue)
{
    Completion<std::string> answer;
    std::vector<std::string> got;
    auto waiter = [&]() -> QCoro::Task<> { got.push_back(co_await answer.wait()); };
    spawn(waiter());
    spawn(waiter());

    answer.complete("yes");
    // A second complete leaves the first value in place.
    answer.complete("no");
    EXPECT_TRUE(got.empty()) << "waiters resume from the event loop, not inside complete()";
    // Runs the queued resumptions, after which both waiters hold the first value.
    test::drainEvents();
    EXPECT_EQ(got, (std::vector<std::string> {"yes", "yes"}));

    // Waiting on a completion that is already done does not suspend.
    spawn(waiter()); // already completed: resumes at once
    EXPECT_EQ(got.size(), 3u);
}

// One turn of the event loop: the queued calls posted before it, not those they post.
void runOneTurn()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

TEST(Coalescer, FoldsTheRequestsOfOneTurnIntoOneCallAtTheNext)
{
    int calls = 0;
    Coalescer refresh([&] { ++calls; });
    // Ten requests made within one turn fold into a single call.
    for (int i = 0; i < 10; ++i) {
        refresh.schedule();
    }
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(refresh.isScheduled());
    runOneTurn();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(refresh.isScheduled());
    // A turn with no new request makes no call.
    runOneTurn();
    EXPECT_EQ(calls, 1);

    // A request made from inside the call is served at the turn after.
    int nested = 0;
    // Held through a pointer because the callback must reach the coalescer it is passed to, before
    // that coalescer exists.
    Coalescer* self = nullptr;
    Coalescer again([&] {
        if (++nested == 1) {
            // Schedules again only on the first call, so the chain stops after two calls.
            self->schedule();
        }
    });
    self = &again;
    again.schedule();
    runOneTurn();
    EXPECT_EQ(nested, 1);
    // The request made inside the call is pending once that turn ends.
    EXPECT_TRUE(again.isScheduled());
    runOneTurn();
    EXPECT_EQ(nested, 2);
}

TEST(Coalescer, RunNowAndCancelTakeThePendingCallBack)
{
    int calls = 0;
    Coalescer write([&] { ++calls; });
    write.runNow(); // nothing pending: no call
    EXPECT_EQ(calls, 0);
    write.schedule();
    write.runNow();
    EXPECT_EQ(calls, 1);
    // runNow took the pending call, so the queued one does nothing.
    runOneTurn(); // the queued call finds nothing pending
    EXPECT_EQ(calls, 1);

    write.schedule();
    // cancel drops the pending request before its turn.
    write.cancel();
    runOneTurn();
    EXPECT_EQ(calls, 1);
    write.schedule(); // asked again after a cancel: served
    runOneTurn();
    EXPECT_EQ(calls, 2);
}

TEST(Coalescer, NeverCallsAfterItsDestructionAndReportsAnEscapedException)
{
    test::CapturedAsyncErrors errors;
    bool called = false;
    {
        // Destroyed with a request still pending; the turn after must not call into it.
        Coalescer gone([&] { called = true; });
        gone.schedule();
    }
    runOneTurn();
    EXPECT_FALSE(called);

    // A throwing callback run from the event loop is reported through the error hook.
    Coalescer failing([] { throw std::runtime_error("refresh failed"); });
    failing.schedule();
    runOneTurn();
    EXPECT_EQ(errors.texts, (std::vector<std::string> {"refresh failed"}));
    failing.schedule();
    // The same callback run through runNow throws to its caller and is not reported.
    EXPECT_THROW(failing.runNow(), std::runtime_error); // a direct call throws to its caller
}

TEST(ManualClock, FiresTimersInDueOrderWithNowAtTheirDueTime)
{
    ManualClock clock;
    const auto start = clock.now();
    std::vector<std::pair<std::string, qint64>> fired;
    auto record = [&](std::string name) {
        // The name is captured by value because each returned lambda outlives the call that made
        // it; each lambda records the name and the milliseconds since start.
        return [&, name] { fired.emplace_back(name, start.msecsTo(clock.now())); };
    };
    clock.schedule(300ms, record("b"));
    clock.schedule(100ms, record("a"));
    const auto cancelled = clock.schedule(200ms, record("never"));
    // Due at 300 ms, like b; it fires after b because it was scheduled later, and the timer it
    // adds is due 50 ms after that, at 350 ms.
    clock.schedule(300ms, [&] {
        record("c")();
        clock.schedule(50ms, record("chained"));
    });
    clock.cancel(cancelled);

    // 340 ms fires a, b and c, but not the chained timer at 350 ms.
    clock.advance(340ms);
    EXPECT_EQ(
        fired, (std::vector<std::pair<std::string, qint64>> {{"a", 100}, {"b", 300}, {"c", 300}}));
    clock.advance(10ms);
    EXPECT_EQ(fired.back(), (std::pair<std::string, qint64> {"chained", 350}));
    // Every timer has fired or been cancelled, so none is left.
    EXPECT_EQ(clock.pending(), 0u);
}

TEST(ClockTimers, AThrowingCallbackIsReportedOnBothClocks)
{
    test::CapturedAsyncErrors errors;
    ManualClock manual;
    manual.schedule(1ms, [] { throw std::runtime_error("manual tick"); });
    manual.advance(1ms);

    SystemClock real;
    bool after = false;
    // The second timer is due after the throwing one; the wait below watches for it, so the throw
    // has happened by the time the test checks.
    real.schedule(5ms, [] { throw std::runtime_error("real tick"); });
    real.schedule(10ms, [&] { after = true; });
    // Waits in real time for at most 5000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return after; }, 5000));
    EXPECT_EQ(errors.texts, (std::vector<std::string> {"manual tick", "real tick"}));
}

TEST(Delay, WaitsInRealTimeOnTheSystemClock)
{
    bool done = false;
    auto start = std::chrono::steady_clock::now();
    auto wait = [&]() -> QCoro::Task<> {
        co_await delay(30ms);
        done = true;
    };
    spawn(wait());
    EXPECT_FALSE(done);
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    // The elapsed real time is at least the 30 ms delay.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
}

} // namespace
} // namespace zorv

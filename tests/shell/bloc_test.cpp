// Controllers: handlers start in arrival order and wait side by side, equal states are not
// emitted, a closed controller accepts nothing and a handler resuming after its screen is gone
// touches nothing.
#include "app/async/completion.h"
#include "app/bloc/bloc.h"
#include "utils/time/manual_clock.h"

#include "shell_test_support.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace zorv {
namespace {

struct CounterState {
    int value = 0;
    std::string note;
    bool operator==(const CounterState&) const = default;
};

struct WaitForDelayEvent {
    int value;
};
struct WaitForAnswerEvent { };
struct SetEvent {
    int value;
};
struct ThrowEvent { };
struct UnhandledEvent { };

// A controller whose handlers wait on the clock and on an answer that comes from outside,
// the way a handler waits for a dialog.
class CounterBloc final : public Bloc<CounterState, WaitForDelayEvent, WaitForAnswerEvent, SetEvent,
                              ThrowEvent, UnhandledEvent> {
public:
    CounterBloc()
        : Bloc(CounterState {})
    {
        on<WaitForDelayEvent>(&CounterBloc::_onWaitForDelay);
        on<WaitForAnswerEvent>(&CounterBloc::_onWaitForAnswer);
        on<SetEvent>(&CounterBloc::_onSet);
        on<ThrowEvent>(
            std::function<QCoro::Task<>(const ThrowEvent&)>([](const ThrowEvent&) -> QCoro::Task<> {
                co_await delay(10ms);
                throw std::runtime_error("handler failed");
            }));
    }

    std::vector<std::string> log;
    Completion<int> answer;

private:
    QCoro::Task<> _onWaitForDelay(const WaitForDelayEvent& e)
    {
        log.push_back("delay started");
        co_await delay(1000ms);
        if (isClosed()) {
            log.push_back("delay resumed closed");
            co_return;
        }
        log.push_back("delay done");
        emitState(CounterState {e.value, state().note});
    }

    QCoro::Task<> _onWaitForAnswer(WaitForAnswerEvent)
    {
        log.push_back("answer started");
        const int value = co_await answer.wait();
        if (isClosed()) {
            co_return;
        }
        log.push_back("answer done");
        emitState(CounterState {state().value, "answer " + std::to_string(value)});
    }

    QCoro::Task<> _onSet(SetEvent e)
    {
        emitState(CounterState {e.value, state().note});
        co_return;
    }
};

class BlocTest : public ::testing::Test {
protected:
    ManualClock clock;
    ScopedClock scoped {clock};
    std::shared_ptr<CounterBloc> bloc = std::make_shared<CounterBloc>();
};

TEST_F(BlocTest, HandlersThatWaitForADelayAndForAnAnswerRunSideBySide)
{
    int changes = 0;
    QObject::connect(bloc.get(), &BlocBase::changed, [&] { ++changes; });

    bloc->add(WaitForDelayEvent {7});
    bloc->add(WaitForAnswerEvent {});
    // Both started before add() returned, in arrival order, although the first still waits.
    EXPECT_EQ(bloc->log, (std::vector<std::string> {"delay started", "answer started"}));

    bloc->answer.complete(42);
    test::drainEvents();
    EXPECT_EQ(bloc->log.back(), "answer done");
    EXPECT_EQ(bloc->state(), (CounterState {0, "answer 42"}));

    clock.advance(999ms);
    EXPECT_EQ(bloc->state().value, 0);
    clock.advance(1ms);
    EXPECT_EQ(bloc->state(), (CounterState {7, "answer 42"}));
    EXPECT_EQ(changes, 2);
}

TEST_F(BlocTest, AStateEqualToTheCurrentOneIsNotEmitted)
{
    std::vector<int> seen;
    bloc->listen(bloc.get(), [&](const CounterState& s) { seen.push_back(s.value); });

    for (int value : {0, 3, 3, 4, 4, 3}) {
        bloc->add(SetEvent {value});
    }
    EXPECT_EQ(seen, (std::vector<int> {3, 4, 3}));
}

TEST_F(BlocTest, EventsAfterCloseAreIgnoredAndNothingIsEmitted)
{
    bloc->add(WaitForDelayEvent {5});
    bloc->close();
    bloc->close(); // twice is harmless
    bloc->add(SetEvent {9});
    bloc->add(WaitForAnswerEvent {});
    clock.advance(1s);

    EXPECT_EQ(bloc->state(), CounterState {});
    EXPECT_EQ(bloc->log, (std::vector<std::string> {"delay started", "delay resumed closed"}));
}

TEST_F(BlocTest, AHandlerResumingAfterItsScreenIsGoneTouchesNothing)
{
    std::weak_ptr<CounterBloc> watch = bloc;
    int rendered = 0;
    {
        // The screen owns the controller, renders its states and closes it when it goes.
        QWidget screen;
        bloc->listen(&screen, [&](const CounterState&) { ++rendered; });
        bloc->add(WaitForDelayEvent {1});
        bloc->add(WaitForAnswerEvent {});
        bloc->close();
        bloc.reset();
    }
    // The running handlers keep the controller alive...
    ASSERT_FALSE(watch.expired());
    clock.advance(1s);
    watch.lock()->answer.complete(1);
    test::drainEvents();
    // ...and free it once the last one has ended, having emitted nothing.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(rendered, 0);
}

TEST_F(BlocTest, AnExceptionEscapingAHandlerGoesToTheAsynchronousErrorHook)
{
    test::CapturedAsyncErrors errors;
    bloc->add(ThrowEvent {});
    EXPECT_TRUE(errors.texts.empty());
    clock.advance(10ms);
    EXPECT_EQ(errors.texts, (std::vector<std::string> {"handler failed"}));
    // The controller goes on working.
    bloc->add(SetEvent {2});
    EXPECT_EQ(bloc->state().value, 2);
}

TEST_F(BlocTest, AnEventWithoutAHandlerIsAProgrammingError)
{
    EXPECT_THROW(bloc->add(UnhandledEvent {}), std::logic_error);
}

} // namespace
} // namespace zorv

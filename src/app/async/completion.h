#pragma once

#include <qcoro/qcorotask.h>

#include "app/async/pending_wait.h"

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zorv {

// A value that arrives later, awaited by any number of coroutines. The first complete() or
// end() counts; later ones are ignored. Waiters are resumed from the event loop, never inside
// complete(), so whoever completes (a button handler, a pop) has finished its own work before
// an awaiting handler goes on. Copies share one state.
//
// A completion that will never be answered (its route went with the window) is ended: its
// waits resume at once with WaitEnded, and so does every later wait. While the window closes
// (EndingWaits), a complete() ends the waits instead of answering them.
template <class T> class Completion {
public:
    Completion()
        : state_(std::make_shared<State>())
    { }

    bool isCompleted() const { return state_->value.has_value(); }
    bool isEnded() const { return state_->ended; }

    void complete(T value)
    {
        const auto state = state_;
        if (state->value || state->ended) {
            return;
        }
        if (EndingWaits::now()) {
            end();
            return;
        }
        state->value = std::move(value);
        for (Waiter* waiter : std::exchange(state->waiters, {})) {
            waiter->resumeLater();
        }
    }

    // Ends every wait on it, now.
    void end()
    {
        const auto state = state_;
        if (state->value || state->ended) {
            return;
        }
        state->ended = true;
        for (Waiter* waiter : std::exchange(state->waiters, {})) {
            waiter->end();
        }
    }

    // Completes with the value; resumes at once when the value is already there.
    QCoro::Task<T> wait() const { return waitOn(state_); }

private:
    struct Waiter;

    struct State {
        std::optional<T> value;
        bool ended = false;
        std::vector<Waiter*> waiters;
    };

    // One coroutine's wait, at a fixed place while it is suspended.
    struct Waiter : PendingWait {
        explicit Waiter(std::weak_ptr<State> s)
            : state(std::move(s))
        { }
        ~Waiter()
        {
            if (const auto s = state.lock()) {
                std::erase(s->waiters, this);
            }
        }
        std::weak_ptr<State> state;
    };

    // Copies share the one wait (the coroutine machinery may copy an awaiter).
    struct Awaiter {
        std::shared_ptr<State> state;
        std::shared_ptr<Waiter> waiter = std::make_shared<Waiter>(state);
        bool await_ready() const noexcept { return state->value.has_value() || state->ended; }
        bool await_suspend(std::coroutine_handle<> handle)
        {
            if (EndingWaits::now()) {
                waiter->endAtOnce();
                return false;
            }
            state->waiters.push_back(waiter.get());
            waiter->suspend(handle);
            return true;
        }
        T await_resume() const
        {
            waiter->throwIfEnded();
            if (!state->value) {
                throw WaitEnded {};
            }
            return *state->value;
        }
    };

    static QCoro::Task<T> waitOn(std::shared_ptr<State> state)
    {
        // A named awaiter: GCC 12 mishandles temporaries with destructors in co_await.
        Awaiter awaiter {std::move(state)};
        T value = co_await awaiter;
        co_return value;
    }

    std::shared_ptr<State> state_;
};

} // namespace zorv

#pragma once

#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zorv {

// A value that arrives later, awaited by any number of coroutines. The first complete()
// counts; later ones are ignored. Waiters are resumed from the event loop, never inside
// complete(), so whoever completes (a button handler, a pop) has finished its own work before
// an awaiting handler goes on. Copies share one state.
template <class T> class Completion {
public:
    Completion()
        : state_(std::make_shared<State>())
    { }

    bool isCompleted() const { return state_->value.has_value(); }

    void complete(T value)
    {
        if (state_->value) {
            return;
        }
        state_->value = std::move(value);
        auto waiters = std::exchange(state_->waiters, {});
        for (auto handle : waiters) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle, keep = state_] { handle.resume(); },
                Qt::QueuedConnection);
        }
    }

    // Completes with the value; resumes at once when the value is already there.
    QCoro::Task<T> wait() const { return waitOn(state_); }

private:
    struct State {
        std::optional<T> value;
        std::vector<std::coroutine_handle<>> waiters;
    };

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->value.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
        T await_resume() const { return *state->value; }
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

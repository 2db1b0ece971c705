#include "utils/time/clock.h"

#include "app/async/async_error_hook.h"
#include "app/async/pending_wait.h"
#include "utils/time/system_clock.h"

#include <atomic>
#include <memory>

namespace zorv {

Clock::Clock()
{
    static std::atomic<std::uint64_t> made {0};
    serial_ = ++made;
}

Clock*& Clock::installed()
{
    static Clock* clock = nullptr;
    return clock;
}

Clock& Clock::current()
{
    if (auto* clock = installed()) {
        return *clock;
    }
    static SystemClock systemClock;
    return systemClock;
}

void Clock::fire(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (...) {
        reportAsyncError(std::current_exception());
    }
}

ScopedClock::ScopedClock(Clock& clock)
    : previous_(Clock::installed())
{
    Clock::installed() = &clock;
}

ScopedClock::~ScopedClock()
{
    Clock::installed() = previous_;
}

namespace {

// A delay is a pending wait: the closing window ends it (its timer, should it still fire,
// then finds nothing to resume). Copies share the one wait (the coroutine machinery may copy
// an awaiter).
struct DelayAwaiter {
    std::chrono::milliseconds duration;
    std::shared_ptr<PendingWait> wait = std::make_shared<PendingWait>();
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> handle)
    {
        if (EndingWaits::now()) {
            wait->endAtOnce();
            return false;
        }
        wait->suspend(handle);
        Clock::current().schedule(duration, wait->resumer());
        return true;
    }
    void await_resume() const { wait->throwIfEnded(); }
};

} // namespace

QCoro::Task<> delay(std::chrono::milliseconds duration)
{
    // Named: GCC 12 mishandles temporaries with destructors in co_await.
    DelayAwaiter awaiter {duration};
    co_await awaiter;
}

} // namespace zorv

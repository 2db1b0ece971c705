#include "utils/time/clock.h"

#include "app/async/async_error_hook.h"
#include "utils/time/system_clock.h"

#include <atomic>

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

struct DelayAwaiter {
    std::chrono::milliseconds duration;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        Clock::current().schedule(duration, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept { }
};

} // namespace

QCoro::Task<> delay(std::chrono::milliseconds duration)
{
    co_await DelayAwaiter {duration};
}

} // namespace zorv

#pragma once

#include <qcoro/qcorotask.h>

#include <QDateTime>

#include <chrono>
#include <cstdint>
#include <functional>

namespace zorv {

// The one source of time for controllers and timers: the local date and time, a monotonic
// reading for comparing moments, and one-shot timers. Start-up uses the system clock; tests
// install a ManualClock so that waits of seconds take no time and run in a fixed order.
// A timer callback that throws is reported to the asynchronous error hook.
class Clock {
public:
    using TimerId = std::uint64_t;

    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    // Time since an arbitrary fixed moment; only differences mean something.
    virtual std::chrono::milliseconds monotonic() const = 0;
    // Runs fn once, after the given time, on the user-interface thread.
    virtual TimerId schedule(std::chrono::milliseconds after, std::function<void()> fn) = 0;
    // Cancelling a timer that has fired or was cancelled does nothing.
    virtual void cancel(TimerId id) = 0;

    // The installed clock; the system clock unless a ScopedClock is alive.
    static Clock& current();

    // Tells this clock apart from one made later at the same address.
    std::uint64_t serial() const { return serial_; }

protected:
    Clock();

    static void fire(const std::function<void()>& fn);

private:
    friend class ScopedClock;
    static Clock*& installed();

    std::uint64_t serial_;
};

// Installs a clock for its own lifetime, then restores the previous one.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

// Completes after the given time, measured by the current clock.
QCoro::Task<> delay(std::chrono::milliseconds duration);

} // namespace zorv

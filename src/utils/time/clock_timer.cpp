/*
 * Keeps the timer's state in a heap block that only the timer holds strongly, while each scheduled
 * closure holds it weakly together with the generation it was made in. Start and stop raise the
 * generation, so a closure that outlives its timer, or a later start, finds nothing or a newer
 * generation and returns.
 */
#include "utils/time/clock_timer.h"

namespace zorv {

struct ClockTimer::Shared {
    std::function<void()> callback;
    std::uint64_t generation = 0;
    bool active = false;
    // Where the pending schedule sits, so that a stop can take it off that clock while it is
    // still the installed one.
    Clock* clock = nullptr;
    std::uint64_t clockSerial = 0;
    Clock::TimerId id = 0;

    void cancelPending()
    {
        // The stored clock pointer may dangle once a ScopedClock ends, so it is used only while it
        // equals the installed clock and its serial matches, which rules out a new clock at the
        // same address.
        if (active && clock && &Clock::current() == clock && clock->serial() == clockSerial) {
            clock->cancel(id);
        }
        active = false;
        clock = nullptr;
        ++generation;
    }
};

ClockTimer::ClockTimer(std::function<void()> callback)
    : shared_(std::make_shared<Shared>())
{
    shared_->callback = std::move(callback);
}

ClockTimer::~ClockTimer()
{
    shared_->cancelPending();
}

void ClockTimer::setCallback(std::function<void()> callback)
{
    shared_->callback = std::move(callback);
}

void ClockTimer::start(std::chrono::milliseconds after)
{
    shared_->cancelPending();
    Clock& clock = Clock::current();
    const std::uint64_t generation = shared_->generation;
    std::weak_ptr<Shared> weak = shared_;
    shared_->active = true;
    shared_->clock = &clock;
    shared_->clockSerial = clock.serial();
    shared_->id = clock.schedule(after, [weak, generation] {
        const auto shared = weak.lock();
        if (!shared || shared->generation != generation || !shared->active) {
            return;
        }
        // Marked idle before the callback runs, so a callback that calls start sees an idle timer
        // and schedules a fresh generation.
        shared->active = false;
        shared->clock = nullptr;
        const auto callback = shared->callback; // the callback may destroy the timer
        if (callback) {
            callback();
        }
    });
}

void ClockTimer::stop()
{
    shared_->cancelPending();
}

bool ClockTimer::isActive() const
{
    return shared_->active;
}

} // namespace zorv

/*
 * Keeps pending timers in a map ordered by due time then id, so advance fires the earliest first
 * and equal due times in scheduling order. Each timer is extracted before it fires, so its
 * callback may schedule or cancel others.
 */
#include "utils/time/manual_clock.h"

namespace zorv {

ManualClock::ManualClock(QDateTime start)
    : start_(std::move(start))
{ }

QDateTime ManualClock::now() const
{
    return start_.addMSecs(elapsed_.count());
}

Clock::TimerId ManualClock::schedule(std::chrono::milliseconds after, std::function<void()> fn)
{
    const TimerId id = next_++;
    // A negative delay is clamped to zero; such a timer is due at once and fires in the next
    // advance, even advance(0ms).
    timers_.emplace(std::make_pair(elapsed_ + std::max(after, std::chrono::milliseconds(0)), id),
        std::move(fn));
    return id;
}

void ManualClock::cancel(TimerId id)
{
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->first.second == id) {
            timers_.erase(it);
            return;
        }
    }
}

void ManualClock::advance(std::chrono::milliseconds by)
{
    const auto end = elapsed_ + by;
    while (!timers_.empty() && timers_.begin()->first.first <= end) {
        auto node = timers_.extract(timers_.begin());
        elapsed_ = node.key().first;
        fire(node.mapped());
    }
    elapsed_ = end;
}

} // namespace zorv

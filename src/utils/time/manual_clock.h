#pragma once

#include "utils/time/clock.h"

#include <map>
#include <utility>

namespace zorv {

// Time that moves only when advance() is called, for tests. Timers fire in the order of their
// due time (then of scheduling), inside advance(), with now() showing their due time; timers
// scheduled by a callback fire in the same advance() when they fall due within it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 2)));

    QDateTime now() const override;
    std::chrono::milliseconds monotonic() const override { return elapsed_; }
    TimerId schedule(std::chrono::milliseconds after, std::function<void()> fn) override;
    void cancel(TimerId id) override;

    void advance(std::chrono::milliseconds by);
    // Timers not yet fired.
    std::size_t pending() const { return timers_.size(); }

private:
    QDateTime start_;
    std::chrono::milliseconds elapsed_ {0};
    // (due time, id) -> callback
    std::map<std::pair<std::chrono::milliseconds, TimerId>, std::function<void()>> timers_;
    TimerId next_ = 1;
};

} // namespace zorv

#pragma once

#include "utils/time/clock.h"

#include <chrono>
#include <functional>
#include <memory>

namespace zorv {

// A restartable one-shot timer on the program clock: each start schedules on the clock
// installed at that moment, and a start or stop makes every earlier schedule void. The
// callback never runs after the timer is stopped or destroyed, also when the clock it was
// scheduled on outlives it, so it may capture its owner. A callback may restart its own timer.
class ClockTimer {
public:
    explicit ClockTimer(std::function<void()> callback = {});
    ~ClockTimer();
    ClockTimer(const ClockTimer&) = delete;
    ClockTimer& operator=(const ClockTimer&) = delete;

    void setCallback(std::function<void()> callback);
    void start(std::chrono::milliseconds after);
    void stop();
    bool isActive() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

} // namespace zorv

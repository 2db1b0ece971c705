#pragma once

#include "utils/time/clock.h"

#include <QElapsedTimer>

#include <map>

class QTimer;

namespace zorv {

// Real time: QDateTime for the date, QElapsedTimer for comparing, QTimer for timers.
class SystemClock final : public Clock {
public:
    SystemClock();
    ~SystemClock() override;

    QDateTime now() const override;
    std::chrono::milliseconds monotonic() const override;
    TimerId schedule(std::chrono::milliseconds after, std::function<void()> fn) override;
    void cancel(TimerId id) override;

private:
    QElapsedTimer elapsed_;
    std::map<TimerId, QTimer*> timers_;
    TimerId next_ = 1;
};

} // namespace zorv

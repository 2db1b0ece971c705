/*
 * Backs each scheduled callback with its own single-shot QTimer, found by id in a map. The map
 * entry decides whether a callback may still run: both cancel and firing remove it, and the QTimer
 * is deleted later.
 */
#include "utils/time/system_clock.h"

#include <QCoreApplication>
#include <QTimer>

namespace zorv {

SystemClock::SystemClock()
{
    elapsed_.start();
}

SystemClock::~SystemClock()
{
    for (auto& [id, timer] : timers_) {
        delete timer;
    }
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

std::chrono::milliseconds SystemClock::monotonic() const
{
    return std::chrono::milliseconds(elapsed_.elapsed());
}

Clock::TimerId SystemClock::schedule(std::chrono::milliseconds after, std::function<void()> fn)
{
    const TimerId id = next_++;
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, fn = std::move(fn)] {
        // A timeout already queued when cancel erased the entry finds no id and does nothing.
        auto found = timers_.find(id);
        if (found == timers_.end()) {
            return;
        }
        // deleteLater, because this lambda runs inside the timer's own timeout signal.
        found->second->deleteLater();
        timers_.erase(found);
        fire(fn);
    });
    timers_.emplace(id, timer);
    timer->start(after);
    return id;
}

void SystemClock::cancel(TimerId id)
{
    auto found = timers_.find(id);
    if (found == timers_.end()) {
        return;
    }
    found->second->stop();
    found->second->deleteLater();
    timers_.erase(found);
}

} // namespace zorv

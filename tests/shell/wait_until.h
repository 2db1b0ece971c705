#pragma once

#include <QElapsedTimer>
#include <QTest>

#include <functional>

namespace zorv::test {

// Runs the event loop until the condition holds or the time is up; true when
// it held. The condition is asked again every pollMs of the event loop.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 2000, int pollMs = 5)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QTest::qWait(pollMs);
    }
    return true;
}

} // namespace zorv::test

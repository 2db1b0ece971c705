#pragma once

#include <QElapsedTimer>
#include <QTest>

#include <functional>

namespace zorv::test {

// Runs the event loop until the condition holds or the time is up; true when
// it held.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 2000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QTest::qWait(5);
    }
    return true;
}

} // namespace zorv::test

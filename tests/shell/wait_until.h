#pragma once

#include <QElapsedTimer>
#include <QTest>

#include <functional>

namespace zorv::test {

// Runs the event loop until the condition holds or the time is up; true when
// it held. The condition is asked again every pollMs of the event loop. The bound is generous:
// it only ends a wait that never comes true, and two busy cores under the sanitizers can take
// seconds over what a quiet machine does at once.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 60000, int pollMs = 5)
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

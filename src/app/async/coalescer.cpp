/*
 * schedule() posts at most one queued lambda per pending request; runNow() clears the flag before
 * calling, so a request already run or cancelled makes the queued lambda return without calling,
 * and a schedule() from inside the call queues another turn.
 */
#include "app/async/coalescer.h"

#include "app/async/async_error_hook.h"

#include <QMetaObject>

#include <utility>

namespace zorv {

Coalescer::Coalescer(std::function<void()> call)
    : call_(std::move(call))
{ }

void Coalescer::schedule()
{
    if (scheduled_) {
        return;
    }
    scheduled_ = true;
    QMetaObject::invokeMethod(
        &context_,
        [this] {
            try {
                runNow();
            } catch (...) {
                reportAsyncError(std::current_exception());
            }
        },
        Qt::QueuedConnection);
}

void Coalescer::runNow()
{
    if (!std::exchange(scheduled_, false)) {
        return;
    }
    call_();
}

} // namespace zorv

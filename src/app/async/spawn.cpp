#include "app/async/spawn.h"

#include "app/async/async_error_hook.h"
#include "app/async/pending_wait.h"

namespace zorv {

namespace {

QCoro::Task<> guarded(QCoro::Task<> task)
{
    try {
        co_await task;
    } catch (const WaitEnded&) {
        // The window closed while the task waited: it ends here, and that is no error.
    } catch (...) {
        reportAsyncError(std::current_exception());
    }
}

} // namespace

void spawn(QCoro::Task<> task)
{
    // Dropping the returned task detaches the coroutine: it frees itself when it ends.
    guarded(std::move(task));
}

} // namespace zorv

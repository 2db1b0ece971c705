#include "app/async/spawn.h"

#include "app/async/async_error_hook.h"

namespace zorv {

namespace {

QCoro::Task<> guarded(QCoro::Task<> task)
{
    try {
        co_await task;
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

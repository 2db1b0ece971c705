#pragma once

#include <qcoro/qcorotask.h>

namespace zorv {

// Runs a task to its end without anyone awaiting it. An exception escaping the task goes to
// the process-wide asynchronous error hook; nothing is dropped silently, but for WaitEnded: a
// task whose wait the closing window ended just ends. The task starts at
// once (it runs until its first suspension before spawn returns).
void spawn(QCoro::Task<> task);

namespace detail {
template <class T> QCoro::Task<> discardResult(QCoro::Task<T> task)
{
    co_await task;
}
} // namespace detail

template <class T> void spawn(QCoro::Task<T> task)
{
    spawn(detail::discardResult(std::move(task)));
}

} // namespace zorv

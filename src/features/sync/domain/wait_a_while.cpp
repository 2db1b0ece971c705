/*
 * Suspends the caller for the fixed kWaitAWhile pause, using the program clock's delay.
 */
#include "features/sync/domain/wait_a_while.h"

#include "utils/time/clock.h"

namespace zorv {

QCoro::Task<> waitAWhile()
{
    co_await delay(kWaitAWhile);
}

} // namespace zorv

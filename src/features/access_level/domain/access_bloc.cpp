/*
 * Moves the access screen between statuses. A blocked choice holds the lock-out for
 * kLockOutSeconds, then clears the wrong-PIN count and returns to the menu.
 */
#include "features/access_level/domain/access_bloc.h"

#include "utils/time/clock.h"

namespace zorv {

AccessBloc::AccessBloc() : Bloc(AccessState{})
{
    on<AccessChooseEvent>(&AccessBloc::_onChoose);
}

QCoro::Task<> AccessBloc::_onChoose(const AccessChooseEvent& event)
{
    if (event.status != AccessStateStatus::blocked) {
        emitState(state().copyWith(event.status, event.level));
        co_return;
    }
    emitState(state().copyWith(AccessStateStatus::blocked));
    co_await delay(std::chrono::seconds(kLockOutSeconds));
    // If the bloc was closed during the wait, nothing more is emitted.
    if (isClosed()) {
        co_return;
    }
    wrongPins_->value = 0;
    emitState(state().copyWith(AccessStateStatus::access));
}

} // namespace zorv

#include "features/access_level/presentation/bloc/access_bloc.h"

#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "utils/time/clock.h"

#include <QLoggingCategory>

#include <algorithm>
#include <exception>

namespace zorv {

namespace {

Q_LOGGING_CATEGORY(lcAccess, "zorv.access", QtInfoMsg)

std::int64_t nowMs()
{
    return Clock::current().now().toMSecsSinceEpoch();
}

// The count and the lock-out are kept as well as the preferences can: a write that fails
// leaves them in this screen's memory only, and the pad goes on working.
void keep(const char* key, std::int64_t value)
{
    try {
        Pref::setInt(key, value);
    } catch (const std::exception& e) {
        qCWarning(lcAccess, "%s not stored: %s", key, e.what());
    }
}

} // namespace

WrongPinCount::WrongPinCount()
    : value_(static_cast<int>(
        std::clamp<std::int64_t>(Pref::getInt(PrefKeys::wrong_pin_count, 0), 0, kWrongPinsAllowed)))
{ }

void WrongPinCount::add()
{
    ++value_;
    keep(PrefKeys::wrong_pin_count, value_);
}

void WrongPinCount::clear()
{
    if (value_ == 0 && Pref::getInt(PrefKeys::wrong_pin_count, 0) == 0) {
        return;
    }
    value_ = 0;
    keep(PrefKeys::wrong_pin_count, 0);
}

AccessBloc::AccessBloc()
    : Bloc(AccessState {})
{
    on<AccessChooseEvent>(&AccessBloc::_onChoose);
}

void AccessBloc::resumeStoredLockOut()
{
    if (storedLockOutLeft() > std::chrono::milliseconds::zero()) {
        // A lock-out that was running when the program stopped goes on where it was.
        add(AccessChooseEvent {AccessStateStatus::blocked, {}});
    } else if (Pref::getInt(PrefKeys::pin_locked_until, 0) != 0) {
        // One that ended while no screen waited for it: its wrong PINs are forgiven.
        wrongPins_->clear();
        keep(PrefKeys::pin_locked_until, 0);
    }
}

std::chrono::milliseconds AccessBloc::storedLockOutLeft()
{
    const std::int64_t until = Pref::getInt(PrefKeys::pin_locked_until, 0);
    const std::int64_t left = until - nowMs();
    if (until <= 0 || left <= 0) {
        return std::chrono::milliseconds::zero();
    }
    return std::min(std::chrono::milliseconds(left),
        std::chrono::milliseconds(std::chrono::seconds(kLockOutSeconds)));
}

int AccessBloc::lockOutSecondsLeft() const
{
    const auto left = storedLockOutLeft();
    return static_cast<int>((left.count() + 999) / 1000);
}

QCoro::Task<> AccessBloc::_onChoose(const AccessChooseEvent& event)
{
    if (event.status != AccessStateStatus::blocked) {
        emitState(state().copyWith({.status = event.status, .level = event.level}));
        co_return;
    }
    std::chrono::milliseconds left = storedLockOutLeft();
    if (left == std::chrono::milliseconds::zero()) {
        left = std::chrono::seconds(kLockOutSeconds);
        keep(PrefKeys::pin_locked_until, nowMs() + left.count());
    }
    emitState(state().copyWith({.status = AccessStateStatus::blocked}));
    co_await delay(left);
    if (isClosed()) {
        co_return;
    }
    wrongPins_->clear();
    keep(PrefKeys::pin_locked_until, 0);
    emitState(state().copyWith({.status = AccessStateStatus::access}));
}

} // namespace zorv

#pragma once

// The access screen's controller. One event:
//   AccessChooseEvent  shows the view of the wanted status (with the chosen level, when given);
//                      `blocked` holds the waiting overlay for kLockOutSeconds, then clears the
//                      wrong-PIN count and returns to the menu.
// The count of wrong PINs belongs to the screen, not to one PIN pad: leaving a pad and choosing
// a level again must not buy fresh guesses.

#include "app/bloc/bloc.h"

#include <chrono>
#include <memory>
#include <optional>

namespace zorv {

enum class AccessLevelEnum { sell, x, z, settings };

enum class AccessStateStatus { access, pinCode, openShift, blocked };

struct AccessState {
    AccessStateStatus status = AccessStateStatus::access;
    AccessLevelEnum level = AccessLevelEnum::sell;

    bool operator==(const AccessState&) const = default;
    AccessState copyWith(AccessStateStatus newStatus,
                         std::optional<AccessLevelEnum> newLevel = std::nullopt) const
    {
        return {newStatus, newLevel.value_or(level)};
    }
};

struct AccessChooseEvent {
    AccessStateStatus status = AccessStateStatus::access;
    std::optional<AccessLevelEnum> level;
};

// How long the waiting overlay holds after too many wrong PINs; also where its countdown
// starts. Below 60: the overlay shows the minutes as a fixed "00".
inline constexpr int kLockOutSeconds = 30;

// Wrong PINs typed on the access screen since the last accepted PIN or the last lock-out.
// Shared by the screen's controller and every PIN pad it shows.
struct WrongPinCount {
    int value = 0;
};

class AccessBloc : public Bloc<AccessState, AccessChooseEvent> {
public:
    AccessBloc();

    const std::shared_ptr<WrongPinCount>& wrongPins() const { return wrongPins_; }

private:
    QCoro::Task<> _onChoose(const AccessChooseEvent& event);

    std::shared_ptr<WrongPinCount> wrongPins_ = std::make_shared<WrongPinCount>();
};

} // namespace zorv

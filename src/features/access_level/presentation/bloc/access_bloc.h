#pragma once

// The access screen's controller. One event:
//   AccessChooseEvent  shows the view of the wanted status (with the chosen level, when given);
//                      `blocked` holds the waiting overlay until the lock-out ends
//                      (kLockOutSeconds after it began), then clears the wrong-PIN count and
//                      returns to the menu.
// The count of wrong PINs belongs to the till, not to one PIN pad: leaving a pad and choosing
// a level again must not buy fresh guesses, nor must a restart. The count and the lock-out's
// end are kept in the preferences; a screen made while a lock-out runs starts in it, with the
// time that is left.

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
    // The fields a copy replaces; a field left empty keeps its value.
    struct Changes {
        std::optional<AccessStateStatus> status = std::nullopt;
        std::optional<AccessLevelEnum> level = std::nullopt;
    };
    AccessState copyWith(Changes changes) const
    {
        return {changes.status.value_or(status), changes.level.value_or(level)};
    }
};

struct AccessChooseEvent {
    AccessStateStatus status = AccessStateStatus::access;
    std::optional<AccessLevelEnum> level;
};

// How long the waiting overlay holds after too many wrong PINs; also where its countdown
// starts. Below 60: the overlay shows the minutes as a fixed "00".
inline constexpr int kLockOutSeconds = 30;

// Wrong PINs before the next one brings the lock-out.
inline constexpr int kWrongPinsAllowed = 3;

// Wrong PINs typed on the access screen since the last accepted PIN or the last lock-out.
// Shared by the screen's controller and every PIN pad it shows, and kept in the preferences
// (wrong_pin_count).
class WrongPinCount {
public:
    // The count as stored.
    WrongPinCount();

    int value() const { return value_; }
    void add();
    void clear();

private:
    int value_ = 0;
};

class AccessBloc : public Bloc<AccessState, AccessChooseEvent> {
public:
    AccessBloc();

    // Goes on with the stored lock-out when one is still running: call it once, when the
    // controller is held by its shared pointer.
    void resumeStoredLockOut();

    const std::shared_ptr<WrongPinCount>& wrongPins() const { return wrongPins_; }
    // Whole seconds (rounded up) until the running lock-out ends; 0 when none runs.
    int lockOutSecondsLeft() const;

private:
    QCoro::Task<> _onChoose(const AccessChooseEvent& event);
    // How long the stored lock-out still runs, at most kLockOutSeconds (the clock may have
    // been set back); zero when none is stored or it has ended.
    static std::chrono::milliseconds storedLockOutLeft();

    std::shared_ptr<WrongPinCount> wrongPins_ = std::make_shared<WrongPinCount>();
};

} // namespace zorv

#pragma once

// The controller of one PIN pad. Events:
//   PinPressNumEvent        a key: a digit is appended (up to four); the fourth compares the PIN;
//                           the erase key erases, the clear key clears; the card key does nothing
//   PinDeleteEvent          erases the last digit
//   PinCButtonPressedEvent  clears the digits
//   PinGoToEvent            records the cashier, then leads to the chosen level (or to the
//                           starting-cash keypad while no shift is open)
// While four digits are held, or the pad is not typing (comparing, accepted, refused), keys
// are ignored: a held PIN is never compared or acted on twice.

#include "app/bloc/bloc.h"
#include "features/access_level/data/models/employee_model.h"
#include "features/access_level/presentation/bloc/access_bloc.h"
#include "features/common/presentation/dialogs/dialogs.h"
#include "features/common/presentation/widgets/keypad/keypad_key.h"
#include "utils/format/shared_enums.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zorv {

struct PinState {
    QString pinCode;
    SubmissionStatus status = SubmissionStatus::initial;

    bool operator==(const PinState&) const = default;
    // The fields a copy replaces; a field left empty keeps its value.
    struct Changes {
        std::optional<QString> pinCode = std::nullopt;
        std::optional<SubmissionStatus> status = std::nullopt;
    };
    PinState copyWith(Changes changes) const
    {
        return {changes.pinCode.value_or(pinCode), changes.status.value_or(status)};
    }
};

struct PinPressNumEvent {
    KeypadKey key;
};
struct PinDeleteEvent { };
struct PinCButtonPressedEvent { };
struct PinGoToEvent { };

class PinBloc : public Bloc<PinState, PinPressNumEvent, PinDeleteEvent, PinCButtonPressedEvent,
                    PinGoToEvent> {
public:
    using StatusCallback = std::function<void(AccessStateStatus)>;

    // The dialogs show the settings dialog; without them it is dismissed at once.
    PinBloc(AccessLevelEnum level, StatusCallback onStatus,
        std::shared_ptr<WrongPinCount> wrongPins, std::shared_ptr<Dialogs> dialogs = nullptr);

    AccessLevelEnum level() const { return level_; }
    const QString& enteredPin() const { return enteredPin_; }
    int failCount() const { return wrongPins_->value(); }
    const std::optional<EmployeeModel>& cashier() const { return cashier_; }
    const StatusCallback& statusCallback() const { return onStatus_; }

private:
    QCoro::Task<> _onPressNum(const PinPressNumEvent& event);
    QCoro::Task<> _onDelete(const PinDeleteEvent& event);
    QCoro::Task<> _onClear(const PinCButtonPressedEvent& event);
    QCoro::Task<> _onGoTo(const PinGoToEvent& event);

    // The comparison: records the sample cashier; true for the access PIN.
    bool compare();

    AccessLevelEnum level_;
    StatusCallback onStatus_;
    std::shared_ptr<WrongPinCount> wrongPins_;
    std::shared_ptr<Dialogs> dialogs_;
    QString enteredPin_;
    std::optional<EmployeeModel> cashier_;
};

} // namespace zorv

#pragma once

// The controller of the close-shift page. Events:
//   CloseShiftTypeEvent                 a digit onto the counted cash (at most 13 digits)
//   CloseShiftOnCancelPressedEvent      the amount becomes "0"
//   CloseShiftBackSpacePressedEvent     erases the last digit
//   CloseShiftCloseEvent                refused while a stored order is unsent; otherwise sends
//                                       the close request (unless the back office closed this
//                                       shift already) and, on success, records the closed
//                                       shift (ShiftRecords::closed) and shows the access screen
//                                       alone; when that fails, shows why, and the next close,
//                                       from this page or a later one, only records it
//   CloseShiftErrorOkButtonPressedEvent "Ok" on the failure view: the refusal starts the upload,
//                                       any other failure returns to the keypad
//   CloseShiftTrySendUnSendOrdersEvent  starts the upload of unsent orders, back to the keypad

#include "app/bloc/bloc.h"
#include "utils/format/shared_enums.h"

#include <QString>

#include <optional>

namespace zorv {

// The refusal while orders wait for their upload (the same in both languages).
inline const QString kUnsentOrdersMessage = QStringLiteral("Unsent orders available!!!");

struct CloseShiftState {
    QString actualCashAmount = QStringLiteral("0");
    SubmissionStatus status = SubmissionStatus::initial;
    QString message;

    bool operator==(const CloseShiftState&) const = default;
    // The fields a copy replaces; a field left empty keeps its value.
    struct Changes {
        std::optional<QString> actualCashAmount = std::nullopt;
        std::optional<SubmissionStatus> status = std::nullopt;
        std::optional<QString> message = std::nullopt;
    };
    CloseShiftState copyWith(Changes changes) const
    {
        return {changes.actualCashAmount.value_or(actualCashAmount),
            changes.status.value_or(status), changes.message.value_or(message)};
    }
};

struct CloseShiftTypeEvent {
    QString digit;
};
struct CloseShiftOnCancelPressedEvent { };
struct CloseShiftBackSpacePressedEvent { };
struct CloseShiftCloseEvent { };
struct CloseShiftErrorOkButtonPressedEvent { };
struct CloseShiftTrySendUnSendOrdersEvent { };

class CloseShiftBloc
    : public Bloc<CloseShiftState, CloseShiftTypeEvent, CloseShiftOnCancelPressedEvent,
          CloseShiftBackSpacePressedEvent, CloseShiftCloseEvent,
          CloseShiftErrorOkButtonPressedEvent, CloseShiftTrySendUnSendOrdersEvent> {
public:
    CloseShiftBloc();

private:
    QCoro::Task<> _onType(const CloseShiftTypeEvent& event);
    QCoro::Task<> _onCancel(const CloseShiftOnCancelPressedEvent& event);
    QCoro::Task<> _onBackSpace(const CloseShiftBackSpacePressedEvent& event);
    QCoro::Task<> _onClose(const CloseShiftCloseEvent& event);
    QCoro::Task<> _onErrorOk(const CloseShiftErrorOkButtonPressedEvent& event);
    QCoro::Task<> _onTrySend(const CloseShiftTrySendUnSendOrdersEvent& event);
};

} // namespace zorv

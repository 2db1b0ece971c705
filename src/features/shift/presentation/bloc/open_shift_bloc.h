#pragma once

// The controller of the starting-cash keypad. Events:
//   OpenShiftGetRemoteConfigEvent   busy for the fixed pause, then typing
//   OpenShiftTypeEvent              a key: a digit edits the amount (at most 13 digits), "C"
//                                   clears, the backspace key erases; no key changes the
//                                   starting cash of a shift the back office opened already
//   OpenShiftOnCancelPressedEvent   the amount becomes "0"
//   OpenShiftBackSpacePressedEvent  erases the last digit
//   OpenShiftOpenEvent              sends the open-shift request (unless the back office opened
//                                   a shift the till has not recorded yet); on success stores
//                                   the shift (ShiftRecords::opened), then opens the sell screen
//                                   alone; otherwise shows the reply's message, or why storing
//                                   failed (the next open then only records it)

#include "app/bloc/bloc.h"
#include "features/common/presentation/widgets/keypad/keypad_key.h"
#include "utils/format/shared_enums.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace zorv {

struct OpenShiftState {
    QString startingCash = QStringLiteral("0");
    SubmissionStatus status = SubmissionStatus::initial;
    QString message;
    // From the open request until the keypad goes or the request fails: the back office may
    // be opening the shift, so the screen offers no way back.
    bool opening = false;
    // The starting cash (hundredths) of a shift the back office opened and the till could not
    // record: it is the shift's, so it is shown fixed, the keys change nothing, and opening
    // only records the shift with it.
    std::optional<std::int64_t> openedWith = std::nullopt;

    bool operator==(const OpenShiftState&) const = default;
    // The fields a copy replaces; a field left empty keeps its value.
    struct Changes {
        std::optional<QString> startingCash = std::nullopt;
        std::optional<SubmissionStatus> status = std::nullopt;
        std::optional<QString> message = std::nullopt;
        std::optional<bool> opening = std::nullopt;
    };
    OpenShiftState copyWith(Changes changes) const
    {
        return {changes.startingCash.value_or(startingCash), changes.status.value_or(status),
            changes.message.value_or(message), changes.opening.value_or(opening), openedWith};
    }
};

struct OpenShiftGetRemoteConfigEvent { };
struct OpenShiftTypeEvent {
    KeypadKey key;
};
struct OpenShiftOnCancelPressedEvent { };
struct OpenShiftBackSpacePressedEvent { };
struct OpenShiftOpenEvent { };

class OpenShiftBloc
    : public Bloc<OpenShiftState, OpenShiftGetRemoteConfigEvent, OpenShiftTypeEvent,
          OpenShiftOnCancelPressedEvent, OpenShiftBackSpacePressedEvent, OpenShiftOpenEvent> {
public:
    OpenShiftBloc();

private:
    QCoro::Task<> _onGetRemoteConfig(const OpenShiftGetRemoteConfigEvent& event);
    QCoro::Task<> _onType(const OpenShiftTypeEvent& event);
    QCoro::Task<> _onCancel(const OpenShiftOnCancelPressedEvent& event);
    QCoro::Task<> _onBackSpace(const OpenShiftBackSpacePressedEvent& event);
    QCoro::Task<> _onOpen(const OpenShiftOpenEvent& event);
};

} // namespace zorv

#include "features/shift/presentation/bloc/open_shift_bloc.h"

#include "app/async/async_error_hook.h"
#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"
#include "features/shift/domain/cash_amount_text.h"
#include "features/shift/domain/shift_records.h"
#include "features/shift/domain/shift_use_case.h"
#include "l10n/storage_error_text.h"
#include "l10n/texts/shift.h"
#include "utils/format/num_extensions.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "utils/time/clock.h"

namespace zorv {

namespace {

// The fixed pause the keypad shows its busy view for before typing starts.
constexpr std::chrono::milliseconds kStartPause {500};

// A shift the back office opened before (the till could not record it then) has its starting
// cash: the keypad shows it and asks for none.
OpenShiftState initialOpenShiftState()
{
    OpenShiftState state;
    state.openedWith = ShiftRecords::openedAtBackOfficeWith();
    return state;
}

} // namespace

OpenShiftBloc::OpenShiftBloc()
    : Bloc(initialOpenShiftState())
{
    on<OpenShiftGetRemoteConfigEvent>(&OpenShiftBloc::_onGetRemoteConfig);
    on<OpenShiftTypeEvent>(&OpenShiftBloc::_onType);
    on<OpenShiftOnCancelPressedEvent>(&OpenShiftBloc::_onCancel);
    on<OpenShiftBackSpacePressedEvent>(&OpenShiftBloc::_onBackSpace);
    on<OpenShiftOpenEvent>(&OpenShiftBloc::_onOpen);
}

QCoro::Task<> OpenShiftBloc::_onGetRemoteConfig(const OpenShiftGetRemoteConfigEvent&)
{
    emitState(state().copyWith({.status = SubmissionStatus::inProgress}));
    co_await delay(kStartPause);
    emitState(state().copyWith({.status = SubmissionStatus::initial}));
}

QCoro::Task<> OpenShiftBloc::_onType(const OpenShiftTypeEvent& event)
{
    if (state().openedWith) {
        co_return; // the shift's starting cash is the back office's
    }
    switch (event.key.kind) {
    case KeypadKey::Kind::erase:
        add(OpenShiftBackSpacePressedEvent {});
        break;
    case KeypadKey::Kind::clear:
        add(OpenShiftOnCancelPressedEvent {});
        break;
    case KeypadKey::Kind::card:
        break;
    case KeypadKey::Kind::digit:
        emitState(state().copyWith(
            {.startingCash = cash_amount_text::typed(state().startingCash, event.key.cap())}));
        break;
    }
    co_return;
}

QCoro::Task<> OpenShiftBloc::_onCancel(const OpenShiftOnCancelPressedEvent&)
{
    if (state().openedWith) {
        co_return;
    }
    emitState(state().copyWith({.startingCash = QStringLiteral("0")}));
    co_return;
}

QCoro::Task<> OpenShiftBloc::_onBackSpace(const OpenShiftBackSpacePressedEvent&)
{
    if (state().openedWith) {
        co_return;
    }
    emitState(state().copyWith({.startingCash = cash_amount_text::erased(state().startingCash)}));
    co_return;
}

QCoro::Task<> OpenShiftBloc::_onOpen(const OpenShiftOpenEvent&)
{
    if (state().status == SubmissionStatus::inProgress) {
        co_return; // one request at a time
    }
    emitState(state().copyWith({.status = SubmissionStatus::inProgress, .opening = true}));
    // The back office is asked once per shift: one it opened before (the till could not record
    // it then) is only recorded, with the starting cash it was opened with.
    std::optional<std::int64_t> startedAmount = ShiftRecords::openedAtBackOfficeWith();
    if (!startedAmount) {
        const std::int64_t typed = toTiyin(cash_amount_text::value(state().startingCash));
        try {
            // Noted before the request: once asked, the shift is never asked for again, also
            // when the disk refuses every write that follows the answer.
            ShiftRecords::openingAtBackOffice(typed);
        } catch (const std::exception& e) {
            reportAsyncError(std::current_exception());
            emitState(state().copyWith({.status = SubmissionStatus::failure,
                .message = texts::shiftNotOpened(storageErrorText(e)),
                .opening = false}));
            co_return;
        }
        const ResponseModel reply = co_await ShiftUseCase::openShift(typed);
        if (!reply.success) {
            // Whether or not the keypad is still there.
            ShiftRecords::notOpenedAtBackOffice();
        }
        if (isClosed()) {
            co_return;
        }
        if (!reply.success) {
            emitState(state().copyWith({.status = SubmissionStatus::failure,
                .message = QString::fromStdString(reply.error.message),
                .opening = false}));
            co_return;
        }
        startedAmount = typed;
    }
    try {
        // What the reports show of this shift: its starting cash and who opened it.
        ShiftRecords::opened(*startedAmount, Pref::getString(PrefKeys::current_cashier_name, ""));
    } catch (const std::exception& e) {
        reportAsyncError(std::current_exception());
        emitState(state().copyWith({.status = SubmissionStatus::failure,
            .message = texts::shiftOpeningNotSaved(storageErrorText(e)),
            .opening = false}));
        co_return;
    }
    spawn(AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::sell)));
}

} // namespace zorv

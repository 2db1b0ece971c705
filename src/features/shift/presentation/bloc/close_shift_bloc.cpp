/*
 * Drives the close-shift page. Keypad events edit the counted cash text. The close event first
 * checks that every stored order is uploaded. It then notes the request in ShiftRecords, awaits
 * the back office, notes its answer, and records the closed shift locally before moving to the
 * access page. Each failure sets status failure with a message, and the failure view's Ok either
 * starts the order upload or returns to typing.
 */
#include "features/shift/presentation/bloc/close_shift_bloc.h"

#include "app/async/async_error_hook.h"
#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"
#include "features/orders/domain/orders_use_case.h"
#include "features/payment/data/models/order_model.h"
#include "features/shift/domain/cash_amount_text.h"
#include "features/shift/domain/shift_records.h"
#include "features/shift/domain/shift_use_case.h"
#include "l10n/storage_error_text.h"
#include "l10n/texts/shift.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/format/num_extensions.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "utils/time/clock.h"

#include <algorithm>

namespace zorv {

CloseShiftBloc::CloseShiftBloc()
    : Bloc(CloseShiftState {})
{
    on<CloseShiftTypeEvent>(&CloseShiftBloc::_onType);
    on<CloseShiftOnCancelPressedEvent>(&CloseShiftBloc::_onCancel);
    on<CloseShiftBackSpacePressedEvent>(&CloseShiftBloc::_onBackSpace);
    on<CloseShiftCloseEvent>(&CloseShiftBloc::_onClose);
    on<CloseShiftErrorOkButtonPressedEvent>(&CloseShiftBloc::_onErrorOk);
    on<CloseShiftTrySendUnSendOrdersEvent>(&CloseShiftBloc::_onTrySend);
}

QCoro::Task<> CloseShiftBloc::_onType(const CloseShiftTypeEvent& event)
{
    // Editing goes through the shared amount rule, so this page and the opening keypad cap amounts
    // alike.
    emitState(state().copyWith(
        {.actualCashAmount = cash_amount_text::typed(state().actualCashAmount, event.digit)}));
    co_return;
}

QCoro::Task<> CloseShiftBloc::_onCancel(const CloseShiftOnCancelPressedEvent&)
{
    emitState(state().copyWith({.actualCashAmount = QStringLiteral("0")}));
    co_return;
}

QCoro::Task<> CloseShiftBloc::_onBackSpace(const CloseShiftBackSpacePressedEvent&)
{
    emitState(
        state().copyWith({.actualCashAmount = cash_amount_text::erased(state().actualCashAmount)}));
    co_return;
}

QCoro::Task<> CloseShiftBloc::_onClose(const CloseShiftCloseEvent&)
{
    if (state().status == SubmissionStatus::inProgress) {
        co_return; // the request already runs
    }
    auto orders = NuskBoxes::getOrders();
    const auto values = orders.values();
    // An empty orders box passes, since any_of over no values is false.
    if (std::any_of(values.begin(), values.end(),
            [](const OrderModel& order) { return !order.isUploaded; })) {
        emitState(state().copyWith(
            {.status = SubmissionStatus::failure, .message = kUnsentOrdersMessage}));
        co_return;
    }
    // Set before any await, so a second close event during the request stops at the guard above.
    emitState(state().copyWith({.status = SubmissionStatus::inProgress}));
    // The back office is asked once per shift: a shift it closed before (the till could not
    // record it then), or one already marked closed here, is only recorded.
    if (Pref::getBool(PrefKeys::shift_opened) && !ShiftRecords::isClosedAtBackOffice()) {
        // Nothing is asked whose answer the till could not keep: the request is noted first.
        try {
            ShiftRecords::askingToClose();
        } catch (const std::exception& e) {
            // Reported, then shown with the storage reason; the failure status lifts the guard, so
            // a later close can try again.
            reportAsyncError(std::current_exception());
            emitState(state().copyWith({.status = SubmissionStatus::failure,
                .message = texts::shiftNotClosed(storageErrorText(e))}));
            co_return;
        }
        // The counted text is converted with toTiyin before it is sent. The cashier and shift ids
        // come from the preferences, or their defaults when unset. The time comes from Clock.
        const ResponseModel reply = co_await ShiftUseCase::closeShift(
            toTiyin(cash_amount_text::value(state().actualCashAmount)),
            Pref::getInt(PrefKeys::current_cashier_id, PrefDefaults::current_cashier_id),
            Pref::getInt(PrefKeys::curents_shift_key, PrefDefaults::curents_shift_key),
            Clock::current().now());
        // Noted whether or not the page is still there.
        if (reply.success) {
            ShiftRecords::closedAtBackOffice();
        } else {
            ShiftRecords::closeRefused();
        }
        // The bloc may have closed during the await; then nothing is emitted, but the answer is
        // already noted.
        if (isClosed()) {
            co_return;
        }
        // The gateway's own error message is shown as it came.
        if (!reply.success) {
            emitState(state().copyWith({.status = SubmissionStatus::failure,
                .message = QString::fromStdString(reply.error.message)}));
            co_return;
        }
    }
    try {
        // Reached without a request when shift_opened is false or a back-office close is already
        // noted. A failure here keeps those notes, so the next close only records the shift.
        ShiftRecords::closed();
    } catch (const std::exception& e) {
        reportAsyncError(std::current_exception());
        emitState(state().copyWith({.status = SubmissionStatus::failure,
            .message = texts::shiftClosingNotSaved(storageErrorText(e))}));
        co_return;
    }
    // Navigation is started with spawn rather than awaited, and success is emitted right after.
    spawn(AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::accessLevel)));
    emitState(state().copyWith({.status = SubmissionStatus::success}));
}

QCoro::Task<> CloseShiftBloc::_onErrorOk(const CloseShiftErrorOkButtonPressedEvent&)
{
    // The unsent-orders refusal is told apart from other failures only by its message text.
    if (state().message == kUnsentOrdersMessage) {
        add(CloseShiftTrySendUnSendOrdersEvent {});
    } else {
        emitState(state().copyWith({.status = SubmissionStatus::initial}));
    }
    co_return;
}

QCoro::Task<> CloseShiftBloc::_onTrySend(const CloseShiftTrySendUnSendOrdersEvent&)
{
    // The upload is started but not awaited; after it, the user must press close again.
    OrdersUseCase::startUpload();
    emitState(state().copyWith({.status = SubmissionStatus::initial}));
    co_return;
}

} // namespace zorv

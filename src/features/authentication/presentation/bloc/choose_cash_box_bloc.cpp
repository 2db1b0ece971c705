/*
 * Runs the cash-box choice. Each event goes to one handler, which emits loading, awaits the back
 * office through AuthUseCase and then emits success, or failure with the reply's error text. _get
 * fills the list, _choose only records a pick, and _getLogged logs the picked cash box in, writes
 * it to the preferences and then runs the page's success action. The state changes only through
 * copyWith, whose empty fields keep their old values.
 */
#include "features/authentication/presentation/bloc/choose_cash_box_bloc.h"

#include "app/async/async_error_hook.h"
#include "features/authentication/domain/auth_use_case.h"
#include "l10n/storage_error_text.h"
#include "l10n/texts/sign_in.h"

namespace zorv {

ChooseCashBoxState ChooseCashBoxState::copyWith(Changes changes) const
{
    ChooseCashBoxState copy = *this;
    if (changes.cashBoxes) {
        copy.cashBoxes = std::move(*changes.cashBoxes);
    }
    if (changes.selectedCashBox) {
        copy.selectedCashBox = std::move(changes.selectedCashBox);
    }
    if (changes.message) {
        copy.message = *changes.message;
    }
    if (changes.status) {
        copy.status = *changes.status;
    }
    return copy;
}

ChooseCashBoxBloc::ChooseCashBoxBloc()
    : Bloc(ChooseCashBoxState {})
{
    on<ChooseCashBoxGetEvent>(&ChooseCashBoxBloc::_get);
    on<ChooseCashBoxChooseEvent>(&ChooseCashBoxBloc::_choose);
    on<ChooseCashBoxGetLoggedEvent>(&ChooseCashBoxBloc::_getLogged);
}

QCoro::Task<> ChooseCashBoxBloc::_get(const ChooseCashBoxGetEvent&)
{
    emitState(state().copyWith({.status = SubmissionStatus::inProgress}));
    const ResponseModel reply = co_await AuthUseCase::getCashBoxes();
    // The page closes the bloc when it goes, so a reply that arrives after that changes nothing.
    if (isClosed()) {
        co_return;
    }
    if (!reply.success) {
        emitState(state().copyWith({.message = QString::fromStdString(reply.error.message),
            .status = SubmissionStatus::failure}));
        co_return;
    }
    // The back office sends no cash boxes: the five samples stand in.
    std::vector<CashBoxModel> cashBoxes;
    for (int index = 0; index < 5; ++index) {
        cashBoxes.push_back(CashBoxModel::empty().getMock(index));
    }
    std::optional<CashBoxModel> choice;
    // Only a list of exactly one is chosen at once. Otherwise the empty choice passed below leaves
    // any earlier choice in place, because copyWith keeps a field it receives empty.
    if (cashBoxes.size() == 1) {
        choice = cashBoxes.front();
    }
    emitState(state().copyWith({.cashBoxes = std::move(cashBoxes),
        .selectedCashBox = std::move(choice),
        .status = SubmissionStatus::success}));
}

QCoro::Task<> ChooseCashBoxBloc::_choose(const ChooseCashBoxChooseEvent& event)
{
    emitState(state().copyWith({.selectedCashBox = event.cashBox}));
    co_return;
}

QCoro::Task<> ChooseCashBoxBloc::_getLogged(const ChooseCashBoxGetLoggedEvent& event)
{
    emitState(state().copyWith({.status = SubmissionStatus::inProgress}));
    // The choice is read before the request, so the cash box written later is the one that was
    // logged in, even if another is picked during the wait.
    const std::optional<CashBoxModel> chosen = state().selectedCashBox;
    // With no choice, the id sent is -1.
    const std::int64_t id = chosen ? chosen->id : -1;
    const ResponseModel reply = co_await AuthUseCase::loggedCashBox(id);
    if (isClosed()) {
        co_return;
    }
    if (!reply.success) {
        emitState(state().copyWith({.message = QString::fromStdString(reply.error.message),
            .status = SubmissionStatus::failure}));
        co_return;
    }
    // With no choice, nothing is written, yet the log-in still ends in success.
    if (chosen) {
        try {
            chosen->toPref();
        } catch (const std::exception& e) {
            // The failure view, with the way back and the retry (which logs the same cash box
            // in again and writes it all anew).
            reportAsyncError(std::current_exception());
            emitState(state().copyWith({.message = texts::cashBoxNotSaved(storageErrorText(e)),
                .status = SubmissionStatus::failure}));
            co_return;
        }
    }
    // Success is emitted before the action runs, so listeners see it first.
    emitState(state().copyWith({.status = SubmissionStatus::success}));
    if (event.onSuccess) {
        event.onSuccess();
    }
}

} // namespace zorv

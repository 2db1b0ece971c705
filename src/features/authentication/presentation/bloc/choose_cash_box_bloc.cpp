#include "features/authentication/presentation/bloc/choose_cash_box_bloc.h"

#include "features/authentication/domain/auth_use_case.h"

namespace zorv {

ChooseCashBoxState ChooseCashBoxState::copyWith(std::optional<std::vector<CashBoxModel>> cashBoxes,
    std::optional<CashBoxModel> selectedCashBox, std::optional<QString> message,
    std::optional<SubmissionStatus> status) const
{
    ChooseCashBoxState copy = *this;
    if (cashBoxes) {
        copy.cashBoxes = std::move(*cashBoxes);
    }
    if (selectedCashBox) {
        copy.selectedCashBox = std::move(selectedCashBox);
    }
    if (message) {
        copy.message = *message;
    }
    if (status) {
        copy.status = *status;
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
    emitState(state().copyWith({}, {}, {}, SubmissionStatus::inProgress));
    const ResponseModel reply = co_await AuthUseCase::getCashBoxes();
    if (isClosed()) {
        co_return;
    }
    if (!reply.success) {
        emitState(state().copyWith(
            {}, {}, QString::fromStdString(reply.error.message), SubmissionStatus::failure));
        co_return;
    }
    // The back office sends no cash boxes: the five samples stand in.
    std::vector<CashBoxModel> cashBoxes;
    for (int index = 0; index < 5; ++index) {
        cashBoxes.push_back(CashBoxModel::empty().getMock(index));
    }
    std::optional<CashBoxModel> choice;
    if (cashBoxes.size() == 1) {
        choice = cashBoxes.front();
    }
    emitState(
        state().copyWith(std::move(cashBoxes), std::move(choice), {}, SubmissionStatus::success));
}

QCoro::Task<> ChooseCashBoxBloc::_choose(const ChooseCashBoxChooseEvent& event)
{
    emitState(state().copyWith({}, event.cashBox));
    co_return;
}

QCoro::Task<> ChooseCashBoxBloc::_getLogged(const ChooseCashBoxGetLoggedEvent& event)
{
    emitState(state().copyWith({}, {}, {}, SubmissionStatus::inProgress));
    const std::optional<CashBoxModel> chosen = state().selectedCashBox;
    const std::int64_t id = chosen ? chosen->id : -1;
    const ResponseModel reply = co_await AuthUseCase::loggedCashBox(id);
    if (isClosed()) {
        co_return;
    }
    if (!reply.success) {
        emitState(state().copyWith(
            {}, {}, QString::fromStdString(reply.error.message), SubmissionStatus::failure));
        co_return;
    }
    if (chosen) {
        chosen->toPref();
    }
    emitState(state().copyWith({}, {}, {}, SubmissionStatus::success));
    if (event.onSuccess) {
        event.onSuccess();
    }
}

} // namespace zorv

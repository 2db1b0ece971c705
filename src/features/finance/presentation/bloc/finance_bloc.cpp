/*
 * Keeps the finance page's filter and opens the income or outgoing dialog. Choosing replaces the
 * whole state with the picked sort type.
 */
#include "features/finance/presentation/bloc/finance_bloc.h"

#include "app/async/spawn.h"

#include <stdexcept>

namespace zorv {

FinanceBloc::FinanceBloc(std::shared_ptr<FinanceOperationDialogs> dialogs)
    : Bloc(FinanceState {})
    , dialogs_(std::move(dialogs))
{
    // Null dialogs are refused at construction, so the handlers can call dialogs_ without checking
    // it.
    if (!dialogs_) {
        throw std::invalid_argument("FinanceBloc: no dialogs");
    }
    on<FinanceChooseEvent>(&FinanceBloc::onChoose);
    on<FinanceActionEvent>(&FinanceBloc::onAction);
}

QCoro::Task<> FinanceBloc::onChoose(const FinanceChooseEvent& e)
{
    emitState(FinanceState {e.sortType});
    co_return;
}

QCoro::Task<> FinanceBloc::onAction(const FinanceActionEvent& e)
{
    // The income dialog is awaited, so this handler ends only when the dialog closes; the outgoing
    // dialog is spawned instead, and the handler returns at once.
    if (e.isIncome) {
        QCoro::Task<Closing> shown = dialogs_->income();
        (void)co_await std::move(shown);
    } else {
        spawn(dialogs_->outcome());
    }
}

} // namespace zorv

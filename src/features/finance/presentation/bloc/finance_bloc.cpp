#include "features/finance/presentation/bloc/finance_bloc.h"

#include "app/async/spawn.h"
#include "app/navigation/app_navigation.h"
#include "features/finance/presentation/finance_dialogs.h"

namespace zorv {

FinanceBloc::FinanceBloc(QPointer<QWidget> context) : Bloc(FinanceState{}), context_(std::move(context))
{
    on<FinanceChooseEvent>(&FinanceBloc::onChoose);
    on<FinanceActionEvent>(&FinanceBloc::onAction);
}

QCoro::Task<> FinanceBloc::onChoose(const FinanceChooseEvent& e)
{
    emitState(FinanceState{e.sortType});
    co_return;
}

QCoro::Task<> FinanceBloc::onAction(const FinanceActionEvent& e)
{
    if (e.isIncome) {
        QCoro::Task<RouteResult> shown = appShowDialog(new IncomeActionDialog, context_);
        (void)co_await std::move(shown);
    } else {
        spawn(appShowDialog(new OutputProductsFinanceDialog(QStringLiteral("Chiqim")), context_));
    }
}

} // namespace zorv

#pragma once

#include "app/bloc/bloc.h"
#include "features/finance/presentation/bloc/finance_operation_dialogs.h"

#include <memory>

namespace zorv {

enum class FinanceSortType { all = 0, income = 1, outcome = 2 };

struct FinanceState {
    FinanceSortType sortType = FinanceSortType::all;
    bool operator==(const FinanceState&) const = default;
};

struct FinanceChooseEvent {
    FinanceSortType sortType;
};
struct FinanceActionEvent {
    bool isIncome;
};

// The finance page's filter and its two new-operation dialogs.
class FinanceBloc : public Bloc<FinanceState, FinanceChooseEvent, FinanceActionEvent> {
public:
    // Owned by a std::shared_ptr (see Bloc); the dialogs must not be null.
    explicit FinanceBloc(std::shared_ptr<FinanceOperationDialogs> dialogs);

private:
    QCoro::Task<> onChoose(const FinanceChooseEvent& e);
    QCoro::Task<> onAction(const FinanceActionEvent& e);

    std::shared_ptr<FinanceOperationDialogs> dialogs_;
};

} // namespace zorv

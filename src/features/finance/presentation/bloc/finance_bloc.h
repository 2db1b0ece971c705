#pragma once

#include "app/bloc/bloc.h"

#include <QPointer>
#include <QWidget>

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
    explicit FinanceBloc(QPointer<QWidget> context);

private:
    QCoro::Task<> onChoose(const FinanceChooseEvent& e);
    QCoro::Task<> onAction(const FinanceActionEvent& e);

    QPointer<QWidget> context_;
};

} // namespace zorv

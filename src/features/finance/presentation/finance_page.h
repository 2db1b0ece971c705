#pragma once

#include "app/bloc/bloc.h"
#include "features/finance/data/models/finance_operation_model.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QTableView;

namespace zorv {

namespace store {
class BoxListenable;
}

class AppTap;
class FinanceChip;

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

// The records of the box "finance_operations" in key order, narrowed by the filter.
class FinanceTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 7;
    void setRows(std::vector<FinanceOperationModel> rows);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<FinanceOperationModel> rows_;
};

// The cash box's finance operations with the filter chips and the income and outgoing buttons.
class FinancePage : public QWidget {
    Q_OBJECT
public:
    explicit FinancePage(QWidget* parent = nullptr);
    ~FinancePage() override;

    FinanceBloc& bloc() const { return *bloc_; }
    FinanceTableModel* tableModel() const { return model_; }
    QTableView* table() const { return table_; }
    AppTap* chip(FinanceSortType type) const { return chips_[static_cast<std::size_t>(type)]; }
    FinanceChip* chipFace(FinanceSortType type) const { return chipFaces_[static_cast<std::size_t>(type)]; }
    AppTap* incomeButton() const { return income_; }
    AppTap* outcomeButton() const { return outcome_; }
    AppTap* backButton() const { return back_; }

private:
    void reload();
    void render(const FinanceState& state);

    std::shared_ptr<FinanceBloc> bloc_;
    std::shared_ptr<store::BoxListenable> listenable_;
    std::uint64_t listener_ = 0;
    FinanceTableModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    std::vector<AppTap*> chips_;
    std::vector<FinanceChip*> chipFaces_;
    AppTap* income_ = nullptr;
    AppTap* outcome_ = nullptr;
    AppTap* back_ = nullptr;
    bool reloadQueued_ = false;
};

void registerFinanceScreens();

} // namespace zorv

/*
 * Declares FinancePage, the finance operations page whose accessors expose its bloc, table model
 * and controls, and registerFinanceScreens, which makes it reachable as a page.
 */
#pragma once

#include "app/async/coalescer.h"
#include "features/finance/presentation/bloc/finance_bloc.h"
#include "features/finance/presentation/widgets/finance_table_model.h"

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

// The cash box's finance operations with the filter chips and the income and outgoing buttons.
class FinancePage : public QWidget {
    Q_OBJECT
public:
    explicit FinancePage(QWidget* parent = nullptr);
    ~FinancePage() override;

    FinanceBloc& bloc() const { return *bloc_; }
    FinanceTableModel* tableModel() const { return model_; }
    QTableView* table() const { return table_; }
    // Valid only for the three sort types the constructor fills, indexed by their integer values.
    AppTap* chip(FinanceSortType type) const { return chips_[static_cast<std::size_t>(type)]; }
    FinanceChip* chipFace(FinanceSortType type) const
    {
        return chipFaces_[static_cast<std::size_t>(type)];
    }
    AppTap* incomeButton() const { return income_; }
    AppTap* outcomeButton() const { return outcome_; }
    AppTap* backButton() const { return back_; }

private:
    void reload();
    void render(const FinanceState& state);

    std::shared_ptr<FinanceBloc> bloc_;
    std::shared_ptr<store::BoxListenable> listenable_;
    // The id returned by addListener, needed to remove the listener in the destructor.
    std::uint64_t listener_ = 0;
    FinanceTableModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    std::vector<AppTap*> chips_;
    std::vector<FinanceChip*> chipFaces_;
    AppTap* income_ = nullptr;
    AppTap* outcome_ = nullptr;
    AppTap* back_ = nullptr;
    // Reloads requested by the store listener go through this member, which calls reload on this
    // page.
    Coalescer reloadLater_ {[this] { reload(); }};
};

void registerFinanceScreens();

} // namespace zorv

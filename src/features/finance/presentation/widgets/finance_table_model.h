#pragma once

#include "features/finance/data/models/finance_operation_model.h"

#include <QAbstractTableModel>

#include <vector>

namespace zorv {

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

} // namespace zorv

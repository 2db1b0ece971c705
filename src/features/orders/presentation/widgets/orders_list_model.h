#pragma once

#include "features/orders/presentation/bloc/orders_bloc.h"

#include <QAbstractListModel>

#include <vector>

namespace zorv {

// The rows of the orders list: one per order the filter keeps, each followed by its child
// orders (indented; a tap on one selects its parent). Rows are positions in the state's
// orders: nothing is copied.
class OrdersListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        totalRole = Qt::UserRole + 1,
        createdRole,
        numberRole,
        uploadedRole,
        selectedRole,
        childRole,
        parentRowRole
    };

    void setState(const OrdersState& state);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Row {
        int source; // position in the state's source
        int filtered; // position in the filtered list (the selection's unit)
        int child; // -1 for the order itself
    };
    OrdersState state_;
    std::vector<Row> rows_;
};

} // namespace zorv

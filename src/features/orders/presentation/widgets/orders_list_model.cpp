/*
 * Flattens the orders state into the list's rows. setState compares the parts of the state that
 * decide the rows. When they are unchanged it only repaints the selection; otherwise it rebuilds
 * rows_. data resolves a row back to its order, or to one of that order's children, each time it
 * is asked, reading through state_.source.
 */
#include "features/orders/presentation/widgets/orders_list_model.h"
#include "features/orders/presentation/widgets/order_texts.h"

namespace zorv {

using order_texts::dateTime;
using order_texts::money;

void OrdersListModel::setState(const OrdersState& state)
{
    // The same source, shown list and sort give the same rows, so only the selected position can
    // differ.
    const bool sameRows = state.source == state_.source && state.shown == state_.shown
        && state.sortType == state_.sortType;
    // Taken before state_ is overwritten, to know which row loses the selection.
    const int before = state_.selectedOrderIndex;
    state_ = state;
    if (sameRows) {
        if (before != state.selectedOrderIndex) {
            for (std::size_t i = 0; i < rows_.size(); ++i) {
                // Only parent rows carry the selection. Moving from position 2 to 5 signals just
                // those two rows; their children are not touched.
                if (rows_[i].child < 0
                    && (rows_[i].filtered == before
                        || rows_[i].filtered == state.selectedOrderIndex)) {
                    emit dataChanged(
                        index(static_cast<int>(i)), index(static_cast<int>(i)), {selectedRole});
                }
            }
        }
        return;
    }
    // Any other change resets the whole model, so views drop their rows and ask rowCount again.
    beginResetModel();
    rows_.clear();
    const std::vector<int> kept = state_.getOrderRows();
    rows_.reserve(kept.size());
    for (std::size_t f = 0; f < kept.size(); ++f) {
        // Each kept order is followed by its children. With kept [4, 7], where order 4 has two
        // children, the rows are (4,0,-1), (4,0,0), (4,0,1), (7,1,-1).
        rows_.push_back({kept[f], static_cast<int>(f), -1});
        const auto& children = (*state_.source)[static_cast<std::size_t>(kept[f])].children;
        for (std::size_t c = 0; c < children.size(); ++c) {
            rows_.push_back({kept[f], static_cast<int>(f), static_cast<int>(c)});
        }
    }
    endResetModel();
}

int OrdersListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant OrdersListModel::data(const QModelIndex& index, int role) const
{
    // rowCount() with no parent counts all rows.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    const OrderModel& order = (*state_.source)[static_cast<std::size_t>(row.source)];
    // A child row shows its own fields, taken from the parent's children at row.child.
    const BaseOrderModel& shown = row.child < 0
        ? static_cast<const BaseOrderModel&>(order)
        : order.children[static_cast<std::size_t>(row.child)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case numberRole:
        return QString::fromStdString(shown.externalId);
    case totalRole:
        return money(shown.totalPrice);
    case createdRole:
        return dateTime(shown.createdAt, true);
    case uploadedRole:
        return shown.isUploaded;
    case selectedRole:
        return row.child < 0 && row.filtered == state_.selectedOrderIndex;
    case childRole:
        return row.child >= 0;
    // The filtered position is the same for an order and its children; it is the unit
    // selectedOrderIndex counts in.
    case parentRowRole:
        return row.filtered;
    default:
        return {};
    }
}

} // namespace zorv

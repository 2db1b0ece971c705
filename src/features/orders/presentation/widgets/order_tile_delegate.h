#pragma once

#include <QStyledItemDelegate>

namespace zorv {

// A row of the orders list: the total over the time it was made at the left, the number at
// the right; a sale not yet sent on a yellow ground, the selected one ringed in blue; a child
// order indented.
class OrderTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 64;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace zorv

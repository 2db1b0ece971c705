#pragma once

#include <QStyledItemDelegate>

namespace zorv {

// A cell: the picture filling it, a white bar at the bottom with the name on one line; a green
// check mark over a light veil when selected. Pictures load only for the cells drawn, through
// the network image view's loader (one request per address, decoded off this thread).
class GridItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where a cell's name bar lies, for the cell's rectangle in the view.
    static QRect nameBarRect(const QRect& item);

private:
    void paintCell(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

} // namespace zorv

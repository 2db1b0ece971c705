#pragma once

#include <QStyledItemDelegate>

namespace zorv {

// One row: name (widest, left), stock with two fraction digits and the unit, price in whole
// units (right); grey when highlighted. Rows stand 56 apart, the step the highlight's scrolling
// counts in, so the row above the highlighted one stays in view.
class SearchedProductTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 52;
    static constexpr int kRowGap = 4;
    static constexpr int kPitch = kRowHeight + kRowGap;
    static_assert(kPitch == 56);
    // Column shares of a row, which the dialog's header follows: name, stock, price.
    static constexpr int kNameShare = 6;
    static constexpr int kStockShare = 3;
    static constexpr int kPriceShare = 2;
    static constexpr int kSidePadding = 16;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace zorv

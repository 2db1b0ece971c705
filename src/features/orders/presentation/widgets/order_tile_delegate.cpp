/*
 * Paints each row of the orders list straight from the roles OrdersListModel hands out. paint
 * reads the child, uploaded and selected flags to choose the indent, the ground and the frame. It
 * then writes the total, the creation time and the number into one inset rectangle. sizeHint gives
 * every row the same kRowHeight, so the tile, the gaps and the three texts must all fit in that
 * height.
 */
#include "features/orders/presentation/widgets/order_tile_delegate.h"

#include "app/theme/app_colors.h"
#include "features/orders/presentation/widgets/orders_list_model.h"

#include <QPainter>

namespace zorv {

namespace { } // namespace

void OrderTileDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Saved here and restored at the end, so the brush, pen, font and hint set for this row do not
    // carry over to the next row painted with the same painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool child = index.data(OrdersListModel::childRole).toBool();
    // A child row moves 24 px right. The 3 px taken off the top and the bottom leave a 6 px gap
    // between neighbouring tiles: a 64 px row gives a 58 px tile.
    QRect tile = option.rect.adjusted(child ? 24 : 0, 3, 0, -3);
    const bool uploaded = index.data(OrdersListModel::uploadedRole).toBool();
    const bool selected = index.data(OrdersListModel::selectedRole).toBool();
    // Only a parent order that is not uploaded gets the unsent ground; a child stays white
    // whatever its own flag.
    painter->setBrush(!child && !uploaded ? AppColors::unsentOrder : AppColors::white);
    painter->setPen(selected ? QPen(AppColors::primary, 2) : QPen(AppColors::panelBorder, 1));
    // Inset by a pixel so the 2 px selection pen is not clipped at the tile's edge.
    painter->drawRoundedRect(QRectF(tile).adjusted(1, 1, -1, -1), 8, 8);
    QFont font = option.font;
    font.setPixelSize(16);
    font.setWeight(QFont::Bold);
    painter->setFont(font);
    painter->setPen(AppColors::panelText);
    // The three texts share this rectangle and differ only by alignment: the total at the top
    // left, the time at the bottom left, the number centred at the right.
    const QRect inner = tile.adjusted(14, 6, -14, -6);
    painter->drawText(
        inner, Qt::AlignTop | Qt::AlignLeft, index.data(OrdersListModel::totalRole).toString());
    font.setWeight(QFont::Medium);
    font.setPixelSize(13);
    painter->setFont(font);
    painter->setPen(AppColors::panelSecondaryText);
    painter->drawText(inner, Qt::AlignBottom | Qt::AlignLeft,
        index.data(OrdersListModel::createdRole).toString());
    painter->setPen(AppColors::panelText);
    font.setPixelSize(15);
    painter->setFont(font);
    painter->drawText(inner, Qt::AlignVCenter | Qt::AlignRight,
        index.data(OrdersListModel::numberRole).toString());
    painter->restore();
}

// The width is only a hint that the view stretches; the fixed height is what sets every row.
QSize OrderTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {100, kRowHeight};
}

} // namespace zorv

#include "features/orders/presentation/widgets/order_tile_delegate.h"

#include "features/orders/presentation/widgets/orders_list_model.h"

#include <QPainter>

namespace zorv {

namespace {

constexpr QRgb kPrimary = 0xFF3B81F4u;
constexpr QRgb kDark = 0xFF1D2939u;
constexpr QRgb kGrey = 0xFF667085u;

} // namespace

void OrderTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool child = index.data(OrdersListModel::childRole).toBool();
    QRect tile = option.rect.adjusted(child ? 24 : 0, 3, 0, -3);
    const bool uploaded = index.data(OrdersListModel::uploadedRole).toBool();
    const bool selected = index.data(OrdersListModel::selectedRole).toBool();
    painter->setBrush(!child && !uploaded ? QColor(0xFFFEF7C3u) : QColor(Qt::white));
    painter->setPen(selected ? QPen(QColor(kPrimary), 2) : QPen(QColor(0xFFEAECF0u), 1));
    painter->drawRoundedRect(QRectF(tile).adjusted(1, 1, -1, -1), 8, 8);
    QFont font = option.font;
    font.setPixelSize(16);
    font.setWeight(QFont::Bold);
    painter->setFont(font);
    painter->setPen(QColor(kDark));
    const QRect inner = tile.adjusted(14, 6, -14, -6);
    painter->drawText(inner, Qt::AlignTop | Qt::AlignLeft, index.data(OrdersListModel::totalRole).toString());
    font.setWeight(QFont::Medium);
    font.setPixelSize(13);
    painter->setFont(font);
    painter->setPen(QColor(kGrey));
    painter->drawText(inner, Qt::AlignBottom | Qt::AlignLeft, index.data(OrdersListModel::createdRole).toString());
    painter->setPen(QColor(kDark));
    font.setPixelSize(15);
    painter->setFont(font);
    painter->drawText(inner, Qt::AlignVCenter | Qt::AlignRight, index.data(OrdersListModel::numberRole).toString());
    painter->restore();
}

QSize OrderTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {100, kRowHeight};
}

} // namespace zorv

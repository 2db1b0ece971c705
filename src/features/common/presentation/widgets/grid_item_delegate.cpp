/*
 * Paints one catalogue cell from the model's roles. An add cell is only a plus sign. Any other
 * cell shows its picture or the fallback sign, then a white name bar with the elided name, an
 * out-of-stock veil and a selection check. The view's item rectangles include the gaps, which
 * cellOf trims, so painting and nameBarRect agree on the same cell. The size comes from the list
 * view's grid size.
 */
#include "features/common/presentation/widgets/grid_item_delegate.h"

#include "app/theme/app_colors.h"
#include "app/theme/app_theme.h"
#include "features/common/presentation/widgets/catalogue_grid_model.h"
#include "features/common/presentation/widgets/grid_view_widget.h"
#include "features/common/presentation/widgets/keyboard_walk.h"
#include "features/common/presentation/widgets/network_image/network_image_view.h"

#include <QListView>
#include <QPainter>
#include <QPainterPath>

namespace zorv {

namespace {

constexpr int kNameBarHeight = 36;

QRect cellOf(const QRect& item)
{
    // The gaps come off the right and bottom only: a 160x200 item becomes a 148x190 cell at the
    // same top-left.
    return item.adjusted(0, 0, -GridViewWidget::kColumnGap, -GridViewWidget::kRowGap);
}

} // namespace

QRect GridItemDelegate::nameBarRect(const QRect& item)
{
    const QRect cell = cellOf(item);
    // QRect's bottom is top + height - 1, hence the + 1: a cell at top 0 and 190 high has bottom
    // 189, so the bar spans 154 to 189.
    return QRect(cell.left(), cell.bottom() - kNameBarHeight + 1, cell.width(), kNameBarHeight);
}

void GridItemDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    paintCell(painter, option, index);
    // The cell the keyboard stands on, while the grid has the focus.
    if (option.state & QStyle::State_HasFocus) {
        paintFocusFrame(*painter, QRectF(cellOf(option.rect)), 10);
    }
}

void GridItemDelegate::paintCell(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Saved here and restored on both return paths, so that the clip, pen and font never carry
    // over to the next cell.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect cell = cellOf(option.rect);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(cell), 10, 10);
    // The rounded clip gives the fill, the picture, the bar and both veils the same 10-pixel
    // corners.
    painter->setClipPath(clip);
    painter->fillRect(cell, AppColors::mutedFill);
    const auto kind
        = static_cast<CatalogueGridModel::Kind>(index.data(CatalogueGridModel::kindRole).toInt());
    QFont font = AppTheme::current().headlineMedium.font();
    if (kind == CatalogueGridModel::Kind::add) {
        painter->setPen(QPen(AppColors::primary, 4, Qt::SolidLine, Qt::RoundCap));
        const QPoint c = cell.center();
        painter->drawLine(c - QPoint(18, 0), c + QPoint(18, 0));
        painter->drawLine(c - QPoint(0, 18), c + QPoint(0, 18));
        painter->restore();
        return;
    }
    // The cell's picture through the network image view's loader: a loaded picture fills the
    // cell under the name bar; without one (no address, loading, failed) our sign stands in
    // the middle of the space above the bar.
    const QRect pictureArea = cell.adjusted(0, 0, 0, -kNameBarHeight);
    const NetworkImageLoader::Picture picture = NetworkImageLoader::shared().picture(
        index.data(CatalogueGridModel::imageRole).toString());
    if (picture.status == NetworkImageLoader::Status::ready) {
        // A ready picture fills the whole cell, also behind the bar, which is painted over it
        // next.
        NetworkImageView::drawFitted(*painter, QRectF(cell), picture.pixmap, true);
    } else {
        // The fallback takes 80 % of the area above the bar, centred: a 148x154 area gives a
        // 118x123 target.
        const QSize fitted = pictureArea.size() * 0.8;
        QRect target(QPoint(), fitted);
        target.moveCenter(pictureArea.center());
        NetworkImageView::drawFitted(*painter, QRectF(target), NetworkImageView::fallback(), false);
    }
    const QRect bar = nameBarRect(option.rect);
    painter->fillRect(bar, AppColors::white);
    font.setPixelSize(14);
    painter->setFont(font);
    painter->setPen(AppColors::dark);
    const QRect textRect = bar.adjusted(8, 0, -8, 0);
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetrics(font).elidedText(
            index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textRect.width()));
    // The out-of-stock veil covers only the picture area, so the name stays plain.
    if (index.data(CatalogueGridModel::outOfStockRole).toBool()) {
        painter->fillRect(pictureArea, AppColors::pictureVeil);
    }
    if (index.data(CatalogueGridModel::selectedRole).toBool()) {
        painter->fillRect(cell, AppColors::selectedVeil);
        // The mark is 28 wide and starts 38 from the right edge, so it sits 10 in from the top and
        // the right.
        const QRectF mark(cell.right() - 38, cell.top() + 10, 28, 28);
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppColors::success);
        painter->drawEllipse(mark);
        painter->setPen(QPen(AppColors::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF o = mark.topLeft();
        painter->drawPolyline(
            QPolygonF({o + QPointF(8, 14.5), o + QPointF(12.5, 19), o + QPointF(20, 10)}));
    }
    painter->restore();
}

QSize GridItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    if (const auto* view = qobject_cast<const QListView*>(option.widget)) {
        return view->gridSize();
    }
    // This size is used only when the painted widget is not a QListView.
    return {160, 200};
}

} // namespace zorv

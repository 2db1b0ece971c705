/*
 * Paints each search result as a rounded tile with three text columns and gives every row the same
 * height. The tile's inner width is split by the delegate's column shares, and the model's
 * highlighted role picks the fill colour.
 */
#include "features/product_search/presentation/widgets/searched_product_tile_delegate.h"

#include "app/theme/app_colors.h"
#include "app/theme/app_theme.h"
#include "features/product_search/presentation/widgets/searched_products_model.h"

#include <QPainter>

namespace zorv {

namespace {

// The sum of the column shares is 6 + 3 + 2 = 11; each column gets its share of eleven parts of
// the inner width.
constexpr int kShares = SearchedProductTileDelegate::kNameShare
    + SearchedProductTileDelegate::kStockShare + SearchedProductTileDelegate::kPriceShare;

struct Columns {
    QRect name, stock, price;
};

// Integer division rounds the name and stock widths down, and the price column takes what is left.
// For a 400 wide tile, inner is 368, nameW is 200 and stockW is 100, so price gets 68. Name and
// stock each give up 8 on their right as a gap before the next column.
Columns tileColumnsOf(const QRect& r)
{
    const int inner = r.width() - 2 * SearchedProductTileDelegate::kSidePadding;
    const int nameW = inner * SearchedProductTileDelegate::kNameShare / kShares;
    const int stockW = inner * SearchedProductTileDelegate::kStockShare / kShares;
    const int x = r.x() + SearchedProductTileDelegate::kSidePadding;
    return {QRect(x, r.y(), nameW - 8, r.height()), QRect(x + nameW, r.y(), stockW - 8, r.height()),
        QRect(x + nameW + stockW, r.y(), inner - nameW - stockW, r.height())};
}

} // namespace

void SearchedProductTileDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The row is kPitch tall, so cutting kRowGap off its bottom leaves a 4 gap between tiles.
    const QRect tile = option.rect.adjusted(0, 0, 0, -kRowGap);
    const bool lit = index.data(SearchedProductsModel::highlightedRole).toBool();
    painter->setPen(QPen(AppColors::panelBorder, 1));
    painter->setBrush(lit ? AppColors::rowHighlight : AppColors::white);
    // Insetting by half a pixel puts the 1 wide pen on whole pixels, so the border is drawn sharp
    // and not clipped at the edges.
    painter->drawRoundedRect(QRectF(tile).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    QFont font = AppTheme::current().headlineMedium.font();
    font.setPixelSize(16);
    painter->setFont(font);
    painter->setPen(AppColors::dark);
    const Columns c = tileColumnsOf(tile);
    const QFontMetrics metrics(font);
    // Only the name is elided to its column; the stock and price texts are drawn as they are.
    painter->drawText(c.name, Qt::AlignVCenter | Qt::AlignLeft,
        metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, c.name.width()));
    painter->drawText(c.stock, Qt::AlignVCenter | Qt::AlignLeft,
        index.data(SearchedProductsModel::stockRole).toString());
    painter->drawText(c.price, Qt::AlignVCenter | Qt::AlignRight,
        index.data(SearchedProductsModel::priceRole).toString());
    painter->restore();
}

// The height kPitch (56) sets the spacing of the rows, and paint takes the gap back off each tile.
QSize SearchedProductTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {100, kPitch};
}

} // namespace zorv

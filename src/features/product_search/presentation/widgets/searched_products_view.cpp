#include "features/product_search/presentation/widgets/searched_products_view.h"

#include "features/product_search/presentation/widgets/searched_product_tile_delegate.h"

#include <QScrollBar>

#include <algorithm>

namespace zorv {

void SearchedProductsView::updateGeometries()
{
    QListView::updateGeometries();
    // The list scrolls on past its last row by the free space, when it scrolls at all; the
    // last row has no gap under it.
    const int rows = model() ? model()->rowCount() : 0;
    const int content = rows * SearchedProductTileDelegate::kPitch
        - SearchedProductTileDelegate::kRowGap + kEndSpace;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, content - viewport()->height()));
}

} // namespace zorv

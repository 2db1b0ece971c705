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
    const int content = rows > 0 ? rows * SearchedProductTileDelegate::kPitch
            - SearchedProductTileDelegate::kRowGap + kEndSpace
                                 : 0;
    const int range = std::max(0, content - viewport()->height());
    // The bar is shown from this range alone. Left to show itself by its range, it would follow
    // the base class's range too, which leaves out the free space: a list whose rows fit but
    // whose free space does not would show and hide its bar without end. The viewport's height
    // does not depend on the vertical bar, so the choice settles at once.
    const Qt::ScrollBarPolicy policy = range > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != policy) {
        setVerticalScrollBarPolicy(policy);
    }
    verticalScrollBar()->setRange(0, range);
}

} // namespace zorv

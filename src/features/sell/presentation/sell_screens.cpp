#include "features/sell/presentation/sell_screens.h"

#include "features/product_search/presentation/product_search_dialog.h"

namespace zorv {

void registerSellScreens()
{
    registerProductSearchScreens();
}

} // namespace zorv

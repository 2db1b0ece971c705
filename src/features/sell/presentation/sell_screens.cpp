#include "features/sell/presentation/sell_screens.h"

#include "app/page_registry.h"
#include "features/product_search/presentation/product_search_dialog.h"
#include "features/sell/presentation/pages/sell_page.h"

namespace zorv {

void registerSellScreens()
{
    PageRegistry::set(AppPage::sell, []() -> QWidget* { return new SellPage; });
    registerProductSearchScreens();
}

} // namespace zorv

/*
 * Registers a factory that builds a new SellPage each time AppPage::sell is created.
 */
#include "features/sell/presentation/sell_screens.h"

#include "app/page_registry.h"
#include "features/sell/presentation/pages/sell_page.h"

namespace zorv {

void registerSellScreens()
{
    PageRegistry::set(AppPage::sell, []() -> QWidget* { return new SellPage; });
}

} // namespace zorv

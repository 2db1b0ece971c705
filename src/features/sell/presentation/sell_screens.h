#pragma once

namespace zorv {

// Registers the sell feature's screens in the page registry: the sell screen (AppPage::sell)
// and the product search dialog (AppPage::productSearchDialog).
void registerSellScreens();

} // namespace zorv

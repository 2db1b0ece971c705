#pragma once

namespace zorv {

// Registers the sell screen (AppPage::sell) in the page registry.
void registerSellScreens();

} // namespace zorv

#pragma once

namespace zorv {

// Registers the client search dialog (AppPage::clientSearchDialog) with the page registry.
void registerClientScreens();

} // namespace zorv

#pragma once

namespace zorv {

// Registers the printers section of the settings (AppPage::printersSection) and the add-printer
// dialog (AppPage::printerSelectDialog) with the page registry.
void registerPrintingScreens();

} // namespace zorv

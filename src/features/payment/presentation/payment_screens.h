#pragma once

namespace zorv {

// Registers the payment page (AppPage::payment) and the client search dialog
// (AppPage::clientSearchDialog) with the page registry.
void registerPaymentScreens();

} // namespace zorv

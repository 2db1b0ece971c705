#pragma once

namespace zorv {

// Registers the payment page (AppPage::payment) with the page registry.
void registerPaymentScreens();

} // namespace zorv

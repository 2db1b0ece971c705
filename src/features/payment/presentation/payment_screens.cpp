/*
 * Registers a page factory that builds a PaymentPage from the PaymentPageArgs passed for
 * AppPage::payment.
 */
#include "features/payment/presentation/payment_screens.h"

#include "app/page_registry.h"
#include "features/payment/presentation/payment_page.h"

namespace zorv {

void registerPaymentScreens()
{
    PageRegistry::set(AppPage::payment, [](const std::any& args) -> QWidget* {
        return new PaymentPage(PageRegistry::argumentsOf<PaymentPageArgs>(AppPage::payment, args));
    });
}

} // namespace zorv

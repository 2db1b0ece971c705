#include "features/payment/presentation/payment_screens.h"

#include "app/page_registry.h"
#include "features/payment/presentation/payment_page.h"

#include <stdexcept>

namespace zorv {

namespace {

template <class T> T argumentsAs(const std::any& args, const char* page)
{
    if (const T* value = std::any_cast<T>(&args))
        return *value;
    throw std::invalid_argument(std::string(page) + " is opened with arguments of another kind");
}

} // namespace

void registerPaymentScreens()
{
    PageRegistry::set(AppPage::payment, [](const std::any& args) -> QWidget* {
        return new PaymentPage(argumentsAs<PaymentPageArgs>(args, "PaymentPage"));
    });
}

} // namespace zorv

/*
 * Registers a factory for the sign-in page, and each call of that factory creates a new AuthPage
 * with no parent.
 */
#include "features/authentication/presentation/authentication_screens.h"

#include "app/page_registry.h"
#include "features/authentication/presentation/pages/auth_page.h"

namespace zorv {

void registerAuthenticationScreens()
{
    PageRegistry::set(AppPage::auth, std::function<QWidget*()>([] { return new AuthPage; }));
}

} // namespace zorv

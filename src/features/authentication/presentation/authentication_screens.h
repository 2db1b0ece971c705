#pragma once

namespace zorv {

// Registers the sign-in page (AppPage::auth) with the page registry.
void registerAuthenticationScreens();

} // namespace zorv

#pragma once

namespace zorv {

// Registers the access screen (AppPage::accessLevel) with the page registry.
void registerAccessScreens();

} // namespace zorv

/*
 * Registers a factory so the page registry makes a new AccessLevelPage each time the access screen
 * is requested.
 */
#include "features/access_level/presentation/access_screens.h"

#include "app/page_registry.h"
#include "features/access_level/presentation/access_level_page.h"

namespace zorv {

void registerAccessScreens()
{
    PageRegistry::set(
        AppPage::accessLevel, [] { return static_cast<QWidget*>(new AccessLevelPage); });
}

} // namespace zorv

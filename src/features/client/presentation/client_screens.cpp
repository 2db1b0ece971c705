/*
 * Registers a factory for AppPage::clientSearchDialog that reads the page's ClientSearchArgs from
 * the registry arguments and builds a new ClientSearchDialog from them.
 */
#include "features/client/presentation/client_screens.h"

#include "app/page_registry.h"
#include "features/client/presentation/client_search_dialog.h"

namespace zorv {

void registerClientScreens()
{
    PageRegistry::set(AppPage::clientSearchDialog, [](const std::any& args) -> QWidget* {
        const auto& value
            = PageRegistry::argumentsOf<ClientSearchArgs>(AppPage::clientSearchDialog, args);
        return new ClientSearchDialog(value);
    });
}

} // namespace zorv

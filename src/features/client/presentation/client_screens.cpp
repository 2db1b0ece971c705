#include "features/client/presentation/client_screens.h"

#include "app/page_registry.h"
#include "features/client/presentation/client_search_dialog.h"

#include <stdexcept>

namespace zorv {

void registerClientScreens()
{
    PageRegistry::set(AppPage::clientSearchDialog, [](const std::any& args) -> QWidget* {
        const auto* value = std::any_cast<ClientSearchArgs>(&args);
        if (!value) {
            throw std::invalid_argument(
                "ClientSearchDialog is opened with arguments of another kind");
        }
        return new ClientSearchDialog(*value);
    });
}

} // namespace zorv

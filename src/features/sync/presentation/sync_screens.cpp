/*
 * Registers the factories the page registry uses to build the sync screens; the dialog's factory
 * reads its SyncType from the arguments passed with the page.
 */
#include "features/sync/presentation/sync_screens.h"

#include "app/page_registry.h"
#include "features/sync/presentation/get_data_page.h"
#include "features/sync/presentation/sync_dialog.h"

namespace zorv {

void registerSyncScreens()
{
    PageRegistry::set(AppPage::syncDialog, [](const std::any& args) -> QWidget* {
        const auto& type = PageRegistry::argumentsOf<SyncType>(AppPage::syncDialog, args);
        return new SyncDialog(type);
    });
    PageRegistry::set(AppPage::firstDownload, [] { return new GetDataPage; });
}

} // namespace zorv

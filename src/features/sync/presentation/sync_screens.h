#pragma once

namespace zorv {

// Registers the sync dialog (AppPage::syncDialog, argument SyncType) and the first-download
// page (AppPage::firstDownload).
void registerSyncScreens();

} // namespace zorv

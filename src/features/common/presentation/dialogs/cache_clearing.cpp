/*
 * Shows the cache-clearing question, or only a notice while a shift is open. On yes it first pops
 * the question, then calls NuskBoxes::clearAllBoxes through storeOrTell, and moves to the sign-in
 * only when that succeeds; on no it moves to the access screen.
 */
#include "features/common/presentation/dialogs/cache_clearing.h"

#include "app/async/spawn.h"
#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"
#include "features/common/presentation/dialogs/stored_write.h"
#include "features/common/presentation/widgets/confirmation_dialog/confirmation_dialog.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common.h"
#include "l10n/texts/settings.h"
#include "storage/nusk/nusk_boxes.h"

#include <QPointer>

#include <memory>

namespace zorv {

void askToClearCache(QWidget* context, bool shiftOpen)
{
    if (shiftOpen) {
        spawn(appShowDialog(new AppInfoDialog(localized(texts::kCloseShiftToClearCache)), context));
        return;
    }
    // The question answers once; a clearing that fails closes it, so that the screen under it
    // answers again once the cause has been read.
    auto question = std::make_shared<QPointer<ConfirmationDialog>>();
    ConfirmationDialogParams params;
    params.title = localized(texts::kClearCacheQuestion);
    params.onConfirm = [question, context = QPointer<QWidget>(context)] {
        if (*question) {
            AppNavigation::popRoute(*question);
        }
        if (storeOrTell([] { NuskBoxes::clearAllBoxes(); }, texts::cacheNotCleared, context)) {
            spawn(AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::auth)));
        }
    };
    params.onCancel = [] {
        spawn(AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::accessLevel)));
    };
    auto* dialog = new ConfirmationDialog(std::move(params));
    *question = dialog;
    spawn(appShowDialog(dialog, context));
}

} // namespace zorv

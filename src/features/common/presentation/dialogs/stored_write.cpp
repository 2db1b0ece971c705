/*
 * Runs a write of the stored data and, when it throws a std::exception, turns the cause into a
 * not-saved message shown in an info dialog, either over a widget or through a page's Dialogs.
 * Both overloads go through run, so the message is built the same way. The dialog is spawned and
 * not awaited, so the caller gets its answer at once.
 */
#include "features/common/presentation/dialogs/stored_write.h"

#include "app/async/spawn.h"
#include "app/navigation/app_navigation.h"
#include "features/common/presentation/dialogs/dialogs.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "l10n/storage_error_text.h"

#include <exception>
#include <optional>

namespace zorv {

namespace {

// The text to tell, or none when the write went through.
std::optional<QString> run(const std::function<void()>& write, const NotSavedText& notSaved)
{
    try {
        write();
    } catch (const std::exception& e) {
        // Only std::exception is caught, so anything else thrown passes on through storeOrTell.
        // The cause's text comes from storageErrorText and goes into the caller's notSaved
        // builder.
        return notSaved(storageErrorText(e));
    }
    return std::nullopt;
}

} // namespace

bool storeOrTell(const std::function<void()>& write, const NotSavedText& notSaved, QWidget* context)
{
    const std::optional<QString> told = run(write, notSaved);
    if (told) {
        spawn(appShowDialog(new AppInfoDialog(*told), context));
    }
    // True only when run gave no text, that is, when the write returned without throwing.
    return !told;
}

bool storeOrTell(const std::function<void()>& write, const NotSavedText& notSaved, Dialogs& dialogs)
{
    const std::optional<QString> told = run(write, notSaved);
    if (told) {
        spawn(dialogs.info(*told));
    }
    return !told;
}

} // namespace zorv

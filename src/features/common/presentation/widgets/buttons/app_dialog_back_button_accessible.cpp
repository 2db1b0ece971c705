/*
 * Registers a name for icon-only taps: a tap whose parent widget is an AppDialogBackButton gets
 * the localized back text, and any other tap gets an empty string.
 */
#include "app/accessibility/accessible_description.h"
#include "features/common/presentation/widgets/accessible_descriptions.h"
#include "features/common/presentation/widgets/buttons/app_dialog_back_button.h"
#include "l10n/texts/common.h"

namespace zorv {

void registerAppDialogBackButtonAccessible(AccessibleComponents& components)
{
    // The back button's tap shows only its arrow.
    components.addIconOnlyName([](const QWidget* tap) {
        return qobject_cast<const AppDialogBackButton*>(tap->parentWidget())
            ? localized(texts::kBack)
            : QString();
    });
}

} // namespace zorv

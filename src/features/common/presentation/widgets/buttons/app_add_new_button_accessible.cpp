/*
 * Names icon-only taps for accessibility: an AppAddNewButton is announced with the localized Add
 * text, and any other widget gets an empty string.
 */
#include "app/accessibility/accessible_description.h"
#include "features/common/presentation/widgets/accessible_descriptions.h"
#include "features/common/presentation/widgets/buttons/app_add_new_button.h"
#include "l10n/texts/common.h"

namespace zorv {

void registerAppAddNewButtonAccessible(AccessibleComponents& components)
{
    components.addIconOnlyName([](const QWidget* tap) {
        return qobject_cast<const AppAddNewButton*>(tap) ? localized(texts::kAdd) : QString();
    });
}

} // namespace zorv

/*
 * Registers a name for icon-only taps: a widget that is a CancelButton gets the localized close
 * text, and any other widget gets an empty string.
 */
#include "app/accessibility/accessible_description.h"
#include "features/common/presentation/widgets/accessible_descriptions.h"
#include "features/common/presentation/widgets/buttons/cancel_button.h"
#include "l10n/texts/common.h"

namespace zorv {

void registerCancelButtonAccessible(AccessibleComponents& components)
{
    components.addIconOnlyName([](const QWidget* tap) {
        return qobject_cast<const CancelButton*>(tap) ? localized(texts::kClose) : QString();
    });
}

} // namespace zorv

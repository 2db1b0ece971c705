/*
 * Describes an AppSecondaryButton as a push button named by its label and disabled without a press
 * action. Its accessible press calls press through a guarded pointer, so a destroyed button is
 * skipped. The button is also marked as reacting to taps.
 */
#include "app/accessibility/accessible_description.h"
#include "features/common/presentation/widgets/accessible_descriptions.h"
#include "features/common/presentation/widgets/buttons/app_secondary_button.h"

#include <QPointer>

namespace zorv {

void registerAppSecondaryButtonAccessible(AccessibleComponents& components)
{
    components.addDescribe([](QWidget* widget) -> std::optional<AccessibleDescription> {
        auto* button = qobject_cast<AppSecondaryButton*>(widget);
        if (!button) {
            return std::nullopt;
        }
        AccessibleDescription d;
        d.role = QAccessible::PushButton;
        d.name = button->label();
        // Matches isActive, which also decides whether mouse presses are taken.
        d.disabled = !button->isActive();
        d.press = [b = QPointer<AppSecondaryButton>(button)] {
            if (b) {
                b->press();
            }
        };
        return d;
    });
    components.addReactsToTaps([](const QObject* object) {
        return qobject_cast<const AppSecondaryButton*>(object) != nullptr;
    });
}

} // namespace zorv

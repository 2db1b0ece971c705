#include "app/accessibility/accessible_description.h"
#include "features/common/presentation/widgets/accessible_descriptions.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"

#include <QPointer>

namespace zorv {

namespace {

// A push button named by its label, busy while it loads; a press is a tap on its face.
AccessibleDescription describeButton(AppButton* button)
{
    const AppButtonParams& p = button->params();
    AccessibleDescription d;
    d.role = QAccessible::PushButton;
    d.name = button->accessibleName().isEmpty() ? p.label : button->accessibleName();
    d.busy = p.loading;
    d.disabled = p.disabled || p.loading;
    d.press = [tap = QPointer<AppTap>(button->tap())] {
        if (tap) {
            tap->tap();
        }
    };
    return d;
}

} // namespace

void registerAppButtonAccessible(AccessibleComponents& components)
{
    components.addDescribe([](QWidget* widget) -> std::optional<AccessibleDescription> {
        if (auto* button = qobject_cast<AppButton*>(widget)) {
            return describeButton(button);
        }
        return std::nullopt;
    });
    // The tap inside a button answers as the button.
    components.addTapOwner([](QWidget* tap) -> std::optional<AccessibleDescription> {
        if (auto* button = qobject_cast<AppButton*>(tap->parentWidget())) {
            return describeButton(button);
        }
        return std::nullopt;
    });
    components.addReactsToTaps(
        [](const QObject* object) { return qobject_cast<const AppButton*>(object) != nullptr; });
}

} // namespace zorv

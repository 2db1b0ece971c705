/*
 * Describes any AppScaleTransition to the accessibility layer and marks it as reacting to taps. A
 * component that owns the tap answers first. Otherwise the tap is a push button whose press and
 * long press call back through guarded pointers. Its name comes from a component part, then its
 * shown text, then an icon-only name, and a role set on the widget can override the push-button
 * role.
 */
#include "app/accessibility/accessible_description.h"
#include "features/common/presentation/widgets/accessible_descriptions.h"
#include "features/common/presentation/widgets/app_check_box.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"

#include <QPointer>

namespace zorv {

namespace {

// A push button unless a component it belongs to says what it is there; named by what it
// shows, else by what an icon-only button does.
std::optional<AccessibleDescription> describeTap(QWidget* widget)
{
    auto* tap = qobject_cast<AppScaleTransition*>(widget);
    if (!tap) {
        return std::nullopt;
    }
    const AccessibleComponents& components = accessibleComponents();
    // An owner's description, such as an AppButton's, replaces the generic one entirely.
    if (std::optional<AccessibleDescription> owner = components.describeTapOwner(tap)) {
        owner->weighsSetRole = true;
        return owner;
    }
    AccessibleDescription d;
    d.role = QAccessible::PushButton;
    d.weighsSetRole = true;
    // Disabled when the widget is disabled or has no action at all, even though it still gives
    // press feedback.
    d.disabled = !tap->isEnabled()
        || !(tap->hasTapAction() || tap->hasDoubleTapAction() || tap->hasLongPressAction());
    // The guarded pointer goes null once the tap is destroyed, so a late press does nothing.
    d.press = [t = QPointer<AppScaleTransition>(tap)] {
        if (t) {
            t->tap();
        }
    };
    if (tap->hasLongPressAction()) {
        d.longPress = [t = QPointer<AppScaleTransition>(tap)] {
            if (t) {
                t->longPress();
            }
        };
    }
    d.hideChildren = !holdsElementThatReacts(tap);

    components.describeTapPart(tap, d);
    if (d.name.isEmpty()) {
        d.name = shownText(tap);
    }
    if (d.name.isEmpty()) {
        d.name = components.iconOnlyName(tap);
    }

    if (const std::optional<QAccessible::Role> role = accessibleRoleSetOn(tap)) {
        d.role = *role;
    }
    // A list item holding a check tile reports selection rather than a checked state.
    if (d.role == QAccessible::ListItem) {
        // A list of choices marks the current one with a ticked check box.
        if (auto* check = tap->findChild<AppCheckListTile*>()) {
            d.selectable = true;
            d.selected = check->isChecked();
            d.checked = false;
            d.checkable = false;
        }
    }
    return d;
}

} // namespace

void registerAppScaleTransitionAccessible(AccessibleComponents& components)
{
    components.addDescribe(&describeTap);
    components.addReactsToTaps([](const QObject* object) {
        return qobject_cast<const AppScaleTransition*>(object) != nullptr;
    });
}

} // namespace zorv

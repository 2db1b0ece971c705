/*
 * Registers accessibility descriptions for check list rows and plain check boxes. Each describe
 * hook returns nothing for a widget of another type, so it can sit among other hooks. The tap-part
 * hook describes a tap whose child is a check list row through the same describeRow, so the row
 * reads alike whether it is reached directly or through its tap.
 */
#include "app/accessibility/accessible_description.h"
#include "features/common/presentation/widgets/accessible_descriptions.h"
#include "features/common/presentation/widgets/app_check_box.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"

namespace zorv {

namespace {

// Shared by the row's describe hook and the tap-part hook: both report the row's title as the name
// and its current checked state.
void describeRow(const AppCheckListTile* check, AccessibleDescription& d)
{
    d.role = QAccessible::CheckBox;
    d.name = check->title();
    d.checkable = true;
    d.checked = check->isChecked();
}

} // namespace

void registerAppCheckListTileAccessible(AccessibleComponents& components)
{
    components.addDescribe([](QWidget* widget) -> std::optional<AccessibleDescription> {
        auto* check = qobject_cast<AppCheckListTile*>(widget);
        if (!check) {
            return std::nullopt;
        }
        AccessibleDescription d;
        describeRow(check, d);
        return d;
    });
    // A tap that wraps a check list row is that row's check box.
    components.addTapPart([](QWidget* tap, AccessibleDescription& d) {
        // The tap is cast to AppScaleTransition unchecked to reach its child; only a child that is
        // a check list row makes this hook claim the tap.
        auto* check
            = qobject_cast<AppCheckListTile*>(static_cast<AppScaleTransition*>(tap)->child());
        if (!check) {
            // False: this hook does not describe the tap.
            return false;
        }
        describeRow(check, d);
        return true;
    });
}

void registerAppCheckBoxAccessible(AccessibleComponents& components)
{
    components.addDescribe([](QWidget* widget) -> std::optional<AccessibleDescription> {
        auto* box = qobject_cast<AppCheckBox*>(widget);
        if (!box) {
            return std::nullopt;
        }
        AccessibleDescription d;
        // A plain check box gets no name here, unlike a check list row, which takes its title.
        d.role = QAccessible::CheckBox;
        d.checkable = true;
        d.checked = box->isChecked();
        return d;
    });
}

} // namespace zorv

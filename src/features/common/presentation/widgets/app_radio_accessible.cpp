/*
 * Registers accessibility descriptions for radio tiles and bare radios. A tile without a tap is
 * described directly as a disabled radio button; a tappable tile is described through its tap part
 * instead, so it is announced once, where the user can act on it.
 */
#include "app/accessibility/accessible_description.h"
#include "features/common/presentation/widgets/accessible_descriptions.h"
#include "features/common/presentation/widgets/app_radio.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"

namespace zorv {

namespace {

// Shared by both paths: the tile's label is its name and its radio's state its checked state.
void describeTile(const AppRadioTileBase* tile, AccessibleDescription& d)
{
    d.role = QAccessible::RadioButton;
    d.name = tile->label();
    d.checkable = true;
    d.checked = tile->radio()->isSelected();
}

} // namespace

void registerAppRadioTileAccessible(AccessibleComponents& components)
{
    components.addDescribe([](QWidget* widget) -> std::optional<AccessibleDescription> {
        auto* tile = qobject_cast<AppRadioTileBase*>(widget);
        // Tappable tiles are left to the tap-part describer below, so they are not described
        // twice.
        if (!tile || tile->tap()) {
            return std::nullopt;
        }
        AccessibleDescription d;
        describeTile(tile, d);
        d.disabled = true; // without a change action it does not react
        return d;
    });
    // The tap of a tile is the tile's radio button.
    components.addTapPart([](QWidget* tap, AccessibleDescription& d) {
        auto* tile = qobject_cast<AppRadioTileBase*>(tap->parentWidget());
        // The tap must be this tile's own tap, not another AppTap that merely sits inside a tile.
        if (!tile || tile->tap() != tap) {
            return false;
        }
        describeTile(tile, d);
        return true;
    });
}

void registerAppRadioAccessible(AccessibleComponents& components)
{
    // A radio on its own is described with no name, only its checked state.
    components.addDescribe([](QWidget* widget) -> std::optional<AccessibleDescription> {
        auto* radio = qobject_cast<AppRadio*>(widget);
        if (!radio) {
            return std::nullopt;
        }
        AccessibleDescription d;
        d.role = QAccessible::RadioButton;
        d.checkable = true;
        d.checked = radio->isSelected();
        return d;
    });
}

} // namespace zorv

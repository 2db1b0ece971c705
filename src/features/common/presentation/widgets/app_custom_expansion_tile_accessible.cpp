#include "app/accessibility/accessible_description.h"
#include "features/common/presentation/widgets/accessible_descriptions.h"
#include "features/common/presentation/widgets/app_custom_expansion_tile.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"

namespace zorv {

void registerAppCustomExpansionTileAccessible(AccessibleComponents& components)
{
    // The tap of a tile's header opens and closes it, named by the header; what the tile shows
    // stays reachable.
    components.addTapPart([](QWidget* tap, AccessibleDescription& d) {
        AppCustomExpansionTile* expansion = nullptr;
        for (QWidget* w = tap->parentWidget(); w && !expansion; w = w->parentWidget()) {
            expansion = qobject_cast<AppCustomExpansionTile*>(w);
        }
        if (!expansion || expansion->tap() != tap) {
            return false;
        }
        d.name = shownText(expansion->header());
        d.expandable = true;
        d.expanded = expansion->isExpanded();
        d.pressHint = expansion->tapHint();
        d.hideChildren = false;
        return true;
    });
}

} // namespace zorv

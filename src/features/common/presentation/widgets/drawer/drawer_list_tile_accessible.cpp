/*
 * Teaches the accessibility layer about drawer entries. A widget that is not a DrawerListTile gets
 * false, leaving it to other describers. An entry is a list item named by its words in the current
 * language, or else by its plain title.
 */
#include "features/common/presentation/widgets/drawer/drawer_list_tile_accessible.h"

#include "app/accessibility/accessible_description.h"
#include "features/common/presentation/widgets/drawer/drawer_list_tile.h"

namespace zorv {

void registerDrawerListTileAccessible(AccessibleComponents& components)
{
    components.addTapPart([](QWidget* tap, AccessibleDescription& d) {
        auto* entry = qobject_cast<DrawerListTile*>(tap);
        if (!entry) {
            return false;
        }
        d.role = QAccessible::ListItem;
        d.name = entry->item().words ? localized(*entry->item().words) : entry->item().title;
        return true;
    });
}

} // namespace zorv

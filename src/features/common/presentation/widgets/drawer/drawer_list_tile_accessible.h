#pragma once

namespace zorv {

class AccessibleComponents;

// An entry of the drawer is a list item named by its title.
void registerDrawerListTileAccessible(AccessibleComponents& components);

} // namespace zorv

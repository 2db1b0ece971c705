#include "app/accessibility/accessible_description.h"

#include "features/common/presentation/widgets/accessible_descriptions.h"
#include "features/common/presentation/widgets/drawer/drawer_list_tile_accessible.h"
#include "features/common/presentation/widgets/virtual_keyboard/macbook_key_accessible.h"

namespace zorv {

// The order is part of the answers: the first entry of a list that knows a widget answers for
// it. A button comes before the tap it is built on; a tap's parts are tried as radio tile,
// expansion header, attached overlay's frame, titled frame, drawer entry, check list row; icon
// names as close, add, back.
void registerSharedComponents(AccessibleComponents& components)
{
    registerAppButtonAccessible(components);
    registerAppScaleTransitionAccessible(components);
    registerAppSecondaryButtonAccessible(components);
    registerMacbookKeyAccessible(components);
    registerAppRadioTileAccessible(components);
    registerAppCustomExpansionTileAccessible(components);
    registerAttachedOverlayAccessible(components);
    registerMandatoryTitledFrameAccessible(components);
    registerDrawerListTileAccessible(components);
    registerAppCheckListTileAccessible(components);
    registerAppCheckBoxAccessible(components);
    registerAppRadioAccessible(components);
    registerAppBaseTextAccessible(components);
    registerBadgeCircleAccessible(components);
    registerCancelButtonAccessible(components);
    registerAppAddNewButtonAccessible(components);
    registerAppDialogBackButtonAccessible(components);
}

} // namespace zorv

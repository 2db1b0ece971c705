#pragma once

// The shared components' own descriptions for the accessibility layer, each beside its
// component. registerSharedComponents calls them, in the order in which they are asked.

namespace zorv {

class AccessibleComponents;

void registerAppButtonAccessible(AccessibleComponents& components);
void registerAppScaleTransitionAccessible(AccessibleComponents& components);
void registerAppSecondaryButtonAccessible(AccessibleComponents& components);
void registerAppRadioTileAccessible(AccessibleComponents& components);
void registerAppCustomExpansionTileAccessible(AccessibleComponents& components);
void registerAttachedOverlayAccessible(AccessibleComponents& components);
void registerMandatoryTitledFrameAccessible(AccessibleComponents& components);
void registerAppCheckListTileAccessible(AccessibleComponents& components);
void registerAppCheckBoxAccessible(AccessibleComponents& components);
void registerAppRadioAccessible(AccessibleComponents& components);
void registerAppBaseTextAccessible(AccessibleComponents& components);
void registerBadgeCircleAccessible(AccessibleComponents& components);
void registerCancelButtonAccessible(AccessibleComponents& components);
void registerAppAddNewButtonAccessible(AccessibleComponents& components);
void registerAppDialogBackButtonAccessible(AccessibleComponents& components);

} // namespace zorv

#pragma once

namespace zorv {

// Registers the close-shift page (AppPage::closeShift) with the page registry.
void registerShiftScreens();

} // namespace zorv

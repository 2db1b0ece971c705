#pragma once

namespace zorv {

// Registers the close-shift page (AppPage::closeShift) and the access screen's starting-cash
// keypad (AppPage::openShiftKeypad) with the page registry.
void registerShiftScreens();

} // namespace zorv

#pragma once

#include <functional>

namespace zorv {

// What the access screen builds the starting-cash keypad with: the call told each time the
// keypad starts or stops opening the shift (while it runs, and once it succeeded, the screen
// must offer no way back).
struct OpenShiftKeypadArgs {
    std::function<void(bool opening)> onOpeningChanged;
};

} // namespace zorv

#pragma once

#include <functional>

class QWidget;

namespace zorv {

// What the settings window builds its printers section with: the section's top, made around
// the add button that stands at its right (the window draws the tops of all its sections).
struct PrintersSectionArgs {
    std::function<QWidget*(QWidget* trailing)> header;
};

} // namespace zorv

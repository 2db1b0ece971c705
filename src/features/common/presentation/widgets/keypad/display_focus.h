#pragma once

class QWidget;

namespace zorv {

// Keeps the keyboard focus of a keypad on its display, the element a screen reader names and
// reads: while the display shows, the focus the keys widget is given goes on to the display,
// and the keys typed there go to the keys widget (which takes them through its shortcut scope
// or its own key handling). While the display is hidden (a busy or a failure view), the keys
// widget holds the focus itself, so keys never go elsewhere; when the display shows again it
// takes the focus back. The display becomes focusable; both must live as long as each other.
void keepFocusOnDisplay(QWidget* keys, QWidget* display);

} // namespace zorv

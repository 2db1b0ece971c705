#pragma once

// The cache clearing a cashier asks for, from the settings or from the sell screen's bar: one
// way for both. While a shift counts as open (the caller says: open, or opened at the back
// office and not yet recorded), it only says to close the shift first and writes nothing.
// Otherwise it asks; yes empties every box but the finance operations (the preferences and the
// saved sell screen included) and leads to the sign-in; no leads to the access screen. A
// clearing the disk refuses closes the question, tells why over the screen, and leaves the
// screen under it answering: the boxes emptied before the refusal stay empty, the others keep
// what they held, and asking again empties the rest.

class QWidget;

namespace zorv {

void askToClearCache(QWidget* context, bool shiftOpen);

} // namespace zorv

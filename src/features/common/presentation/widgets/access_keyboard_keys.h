#pragma once

#include <QString>

namespace zorv {

// The labels of the two icon keys of the PIN pad and the starting-cash keypad: the keypad calls
// back with the label, and the controllers tell the keys by it.
inline const QString kCreditCardKey = QStringLiteral("assets/icons/credit_card.svg");
inline const QString kBackspaceKey = QStringLiteral("assets/icons/backspace.svg");

} // namespace zorv

#pragma once

// The amount that a keypad types: a text of digits, "0" when empty. Each pad gives its own
// longest amount.

#include <QString>

namespace zorv::keypad_entry {

// The digit typed onto the amount: it replaces a lone "0"; a digit that would make the amount
// longer than maxDigits is ignored.
QString typed(const QString& amount, const QString& digit, int maxDigits);
// The last digit erased; a single digit gives "0", "0" stays.
QString erased(const QString& amount);

} // namespace zorv::keypad_entry

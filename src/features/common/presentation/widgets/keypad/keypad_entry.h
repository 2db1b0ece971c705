#pragma once

// The amount that a keypad types: a text of digits, "0" when empty.

#include "utils/format/form_validator.h"

#include <QString>

namespace zorv::keypad_entry {

// The longest amount a keypad takes, as every amount field takes: in hundredths it is still an
// integer the record store keeps exactly (below 2^53), so whatever is typed can be stored.
inline constexpr int kMaxAmountDigits = static_cast<int>(ThousandsInputFormatter::kMaxDigits);
static_assert(kMaxAmountDigits <= 13, "an amount of more digits is not kept exactly in hundredths");

// The digit typed onto the amount: it replaces a lone "0"; a digit that would make the amount
// longer than maxDigits is ignored.
QString typed(const QString& amount, const QString& digit, int maxDigits);
// The last digit erased; a single digit gives "0", "0" stays.
QString erased(const QString& amount);

} // namespace zorv::keypad_entry

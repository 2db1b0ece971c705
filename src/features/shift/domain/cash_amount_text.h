#pragma once

// The amount a shift keypad edits: a text of digits in whole currency units, "0" when empty.

#include "features/common/presentation/widgets/keypad/keypad_entry.h"

#include <QString>

#include <cstdint>

namespace zorv::cash_amount_text {

// Longest amount a keypad takes, the one cap of every amount keypad and field.
inline constexpr int kMaxDigits = keypad_entry::kMaxAmountDigits;

// The digit typed onto the amount, as a keypad types it, at most kMaxDigits long.
QString typed(const QString& amount, const QString& digit);
using keypad_entry::erased;
// The amount's integer value, 0 when it does not read as a whole number.
std::int64_t value(const QString& amount);
// The value with its digits grouped in threes by blanks.
QString grouped(const QString& amount);

} // namespace zorv::cash_amount_text

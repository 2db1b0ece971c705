#pragma once

// The amount a shift keypad edits: a text of digits in whole currency units, "0" when empty.

#include <QString>

#include <cstdint>

namespace zorv::cash_amount_text {

// Longest amount a keypad takes: ×100 it still fits an int64_t, so it is never shown or sent
// as something else.
inline constexpr int kMaxDigits = 13;

// The digit typed onto the amount: it replaces a lone "0"; a digit that would make the amount
// longer than kMaxDigits is ignored.
QString typed(const QString& amount, const QString& digit);
// The last digit erased; a single digit gives "0", "0" stays.
QString erased(const QString& amount);
// The amount's integer value, 0 when it does not read as a whole number.
std::int64_t value(const QString& amount);
// The value with its digits grouped in threes by blanks.
QString grouped(const QString& amount);

} // namespace zorv::cash_amount_text

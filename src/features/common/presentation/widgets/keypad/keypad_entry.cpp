/*
 * Types and erases the digits of an amount kept as text.
 */
#include "features/common/presentation/widgets/keypad/keypad_entry.h"

namespace zorv::keypad_entry {

QString typed(const QString& amount, const QString& digit, int maxDigits)
{
    // A lone "0" is replaced whatever maxDigits is; with maxDigits 3, "123" plus "4" stays "123".
    if (amount == QStringLiteral("0")) {
        return digit;
    }
    if (amount.size() + digit.size() > maxDigits) {
        return amount;
    }
    return amount + digit;
}

QString erased(const QString& amount)
{
    if (amount.size() <= 1) {
        return QStringLiteral("0");
    }
    return amount.left(amount.size() - 1);
}

} // namespace zorv::keypad_entry

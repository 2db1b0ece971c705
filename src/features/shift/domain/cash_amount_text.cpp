/*
 * Implements the amount helpers: typing goes through the shared keypad rule with this feature's
 * digit cap, and the digit text is parsed into an integer.
 */
#include "features/shift/domain/cash_amount_text.h"

#include "utils/format/num_extensions.h"

namespace zorv::cash_amount_text {

QString typed(const QString& amount, const QString& digit)
{
    return keypad_entry::typed(amount, digit, kMaxDigits);
}

std::int64_t value(const QString& amount)
{
    bool ok = false;
    const qlonglong v = amount.toLongLong(&ok);
    // An empty or overflowing text fails to parse and counts as 0.
    return ok ? v : 0;
}

QString grouped(const QString& amount)
{
    return QString::fromStdString(thousandsSeparated(value(amount)));
}

} // namespace zorv::cash_amount_text

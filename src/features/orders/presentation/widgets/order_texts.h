#pragma once

// How the orders' screens write an amount, a quantity and an order's time.

#include "features/common/data/models/number.h"
#include "utils/format/num_extensions.h"
#include "utils/format/time_string.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <string>

namespace zorv::order_texts {

// To the hundredth, as the order's receipt prints it: the lines add up to the total.
inline QString money(std::int64_t hundredths)
{
    return QString::fromStdString(toSumWithHundredths(hundredths));
}

// A whole quantity without decimals, a weighed one as it is kept (1.235).
inline QString quantity(const Number& quantity)
{
    if (quantity.isInteger()) {
        return QString::number(quantity.asInteger());
    }
    return QString::number(quantity.toDouble(), 'g', 12);
}

// A time the back office wrote in another form is shown as it came.
inline QString dateTime(const std::string& createdAt, bool dots)
{
    try {
        return QString::fromStdString(AppFunctions::getFormattedDateTimeWithHours(createdAt, dots));
    } catch (const std::exception&) {
        return QString::fromStdString(createdAt);
    }
}

} // namespace zorv::order_texts

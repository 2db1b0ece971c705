#pragma once

#include "utils/format/local_date_time.h"

#include <string>

namespace zorv {

namespace MyTimeStringHelper {
// "09:05": hour and minute, two digits each.
std::string getHourMinute(const LocalDateTime& time);
// "01/05/2024": day and month two digits each, the year as it is.
std::string getDayMonthYearWithSlash(const LocalDateTime& time);
} // namespace MyTimeStringHelper

namespace AppFunctions {
// "2024-05-01 09:05:07" from an ISO 8601 or standard date-time text (the
// fraction of the second dropped), "2024.05.01 09:05:07" with dotSeparated;
// empty text stays empty. A non-empty text shorter than 19 characters is
// refused with std::invalid_argument.
std::string getFormattedDateTimeWithHours(const std::string& dateTime, bool dotSeparated = false);
} // namespace AppFunctions

namespace Log {
// The current local time as "9:5:7": hour, minute and second, none padded.
std::string date();
} // namespace Log

// A leading "0" for one-digit numbers: 7 gives "07", 12 gives "12".
std::string addZero(int number);

} // namespace zorv

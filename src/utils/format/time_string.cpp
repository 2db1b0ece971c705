/*
 * Builds short date and time texts: padded hour, minute, day and month from a LocalDateTime, a cut
 * of a date-time text, and an unpadded clock time for logs.
 */
#include "utils/format/time_string.h"

#include <stdexcept>

namespace zorv {

std::string addZero(int number)
{
    std::string text = std::to_string(number);
    // Only a one-character text is padded, so 123 stays "123".
    return text.size() == 1 ? "0" + text : text;
}

namespace MyTimeStringHelper {
std::string getHourMinute(const LocalDateTime& time)
{
    return addZero(time.hour) + ":" + addZero(time.minute);
}

std::string getDayMonthYearWithSlash(const LocalDateTime& time)
{
    return addZero(time.day) + "/" + addZero(time.month) + "/" + std::to_string(time.year);
}
} // namespace MyTimeStringHelper

namespace AppFunctions {
std::string getFormattedDateTimeWithHours(const std::string& dateTime, bool dotSeparated)
{
    if (dateTime.empty()) {
        return "";
    }
    if (dateTime.size() < 19) {
        throw std::invalid_argument("not a full date-time text: \"" + dateTime + "\"");
    }
    std::string date = dateTime.substr(0, 10);
    if (dotSeparated) {
        for (char& c : date) {
            if (c == '-') {
                c = '.';
            }
        }
    }
    // Index 10 holds the 'T' or the blank and is skipped: "2024-05-01T09:05:07.000" gives
    // "2024-05-01 09:05:07".
    return date + " " + dateTime.substr(11, 8);
}
} // namespace AppFunctions

namespace Log {
std::string date()
{
    const LocalDateTime now = LocalDateTime::now();
    return std::to_string(now.hour) + ":" + std::to_string(now.minute) + ":"
        + std::to_string(now.second);
}
} // namespace Log

} // namespace zorv

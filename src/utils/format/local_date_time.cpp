/*
 * Reads the system clock into a local calendar value and prints it in two text forms that differ
 * only in the separator between date and time; both go through one shared formatter.
 */
#include "utils/format/local_date_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace zorv {

LocalDateTime LocalDateTime::now()
{
    const auto now = std::chrono::system_clock::now();
    const auto micros
        = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    // This is floor division: before the epoch, micros of -1 gives seconds -1 and fraction 999999
    // rather than 0 and -1.
    std::time_t seconds = static_cast<std::time_t>(micros / 1000000);
    long fraction = static_cast<long>(micros % 1000000);
    if (fraction < 0) {
        fraction += 1000000;
        --seconds;
    }
    std::tm local {};
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
        local.tm_sec, static_cast<int>(fraction)};
}

namespace {
std::string format(const LocalDateTime& t, char separator)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d%c%02d:%02d:%02d.%03d", t.year, t.month,
        t.day, separator, t.hour, t.minute, t.second, t.microsecond / 1000);
    std::string text = buffer;
    // The last three digits are added only when they are non-zero: 5250 gives ".005" then "250".
    if (t.microsecond % 1000 != 0) {
        std::snprintf(buffer, sizeof buffer, "%03d", t.microsecond % 1000);
        text += buffer;
    }
    return text;
}
} // namespace

std::string LocalDateTime::toString() const
{
    return format(*this, ' ');
}
std::string LocalDateTime::toIso8601String() const
{
    return format(*this, 'T');
}

} // namespace zorv

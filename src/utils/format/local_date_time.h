#pragma once

#include <string>

namespace zorv {

// A date and time on the machine's local clock, without a zone.
struct LocalDateTime {
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1; // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int microsecond = 0; // 0 to 999999

    static LocalDateTime now();

    // The standard text form: "2024-05-01 09:05:07.000" (microseconds shown
    // only when there are any: "2024-05-01 09:05:07.000250").
    std::string toString() const;
    // ISO 8601 without zone: "2024-05-01T09:05:07.000".
    std::string toIso8601String() const;

    bool operator==(const LocalDateTime&) const = default;
};

} // namespace zorv

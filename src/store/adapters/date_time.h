#pragma once

#include "store/binary/record_type.h"

#include <cstdint>
#include <tuple>

namespace zorv::store {

// An instant with microsecond precision, either in UTC or in local time
// (the flag only says how it is to be shown; the instant is the same).
struct DateTime {
    std::int64_t microsecondsSinceEpoch = 0;
    bool isUtc = false;

    static DateTime fromMillisecondsSinceEpoch(std::int64_t ms, bool utc)
    {
        return DateTime {ms * 1000, utc};
    }
    // Truncated toward zero: sub-millisecond parts are dropped.
    std::int64_t millisecondsSinceEpoch() const noexcept { return microsecondsSinceEpoch / 1000; }

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// What a type-16 value reads back as: a local date-time that is written back
// as type 16, not 18.
struct DateTimeWithoutTZ : DateTime {
    DateTimeWithoutTZ() = default;
    explicit DateTimeWithoutTZ(std::int64_t microseconds)
        : DateTime {microseconds, false}
    { }
    friend bool operator==(const DateTimeWithoutTZ&, const DateTimeWithoutTZ&) = default;
};

template <> struct NuskRecordBases<DateTimeWithoutTZ> {
    using type = std::tuple<DateTime>;
};

} // namespace zorv::store

#pragma once

#include "features/common/data/models/json_read.h"

#include <cstdint>
#include <string>

namespace zorv {

// A reference by id and name: the store, cashier and cash box of an order.
struct IdNameModel {
    std::int64_t id = -1; // -1 for none
    std::string name;

    bool operator==(const IdNameModel&) const = default;

    // The shared empty reference: id -1, empty name.
    static const IdNameModel& empty();
    static IdNameModel fromJson(const Json& object);

    // The current cashier and cash box from the preferences, read at each call.
    static IdNameModel getCashier();
    static IdNameModel getCashBox();
};

} // namespace zorv

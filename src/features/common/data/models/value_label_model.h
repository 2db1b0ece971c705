#pragma once

#include "features/common/data/models/json_read.h"

#include <string>

namespace zorv {

// A machine value with a label for people: an order's type and status, a
// payment type's kind.
struct ValueLabelModel {
    std::string value; // compared by the system: "cash", "card", "sale", "finished"
    std::string label; // shown: "Karta"

    bool operator==(const ValueLabelModel&) const = default;

    // The shared empty pair: empty value and label.
    static const ValueLabelModel& empty();
    static ValueLabelModel fromJson(const Json& object);
};

// The converter a record's JSON writer applies to a ValueLabelModel field:
// the pair does not reach the written JSON, which holds an empty object.
namespace ValueLabelConverter {
Json toJson(const ValueLabelModel& value);
} // namespace ValueLabelConverter

} // namespace zorv

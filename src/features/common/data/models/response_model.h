#pragma once

#include "features/common/data/models/json_read.h"

#include <cstdint>
#include <string>

namespace zorv {

// What went wrong in a back-office call; every reply carries one.
struct ErrorModel {
    std::string message;
    std::int64_t code = -1; // -1 when there is none

    bool operator==(const ErrorModel&) const = default;
};

// The result of every back-office call.
struct ResponseModel {
    bool success = false;
    Json data = Json::object(); // the decoded reply body, always an object
    ErrorModel error;

    bool operator==(const ResponseModel&) const = default;

    // The one fixed success reply: success true, empty data, the empty error.
    // Shared and unchangeable.
    static const ResponseModel& successReply();
};

} // namespace zorv

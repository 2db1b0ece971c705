#pragma once

#include "features/common/data/models/json_read.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorv {

struct RoleModel {
    std::int64_t id = -1;
    std::string name;
    bool isDeletable = false;
    std::string createdAt;
    std::string createdAtDate;
    // Not compared.
    std::string createdAtTime;

    bool operator==(const RoleModel& other) const
    {
        return id == other.id && name == other.name && isDeletable == other.isDeletable
            && createdAt == other.createdAt && createdAtDate == other.createdAtDate;
    }

    // Missing keys and nulls give the defaults; a value of another kind
    // throws JsonTypeError.
    static RoleModel fromJson(const Json& j);
};

// One person who may work the till; the record of the box "employees", under
// its id.
struct EmployeeModel {
    std::int64_t id = -1;
    std::string name;
    // Whatever value the back office sends (a number stays a number); text in
    // every record the till makes.
    Json surname = "";
    Json patronymic = "";
    std::string fullName;
    // The employee's PIN for the till.
    std::string cashBoxPasscode;
    RoleModel role;

    bool operator==(const EmployeeModel&) const = default;

    static const EmployeeModel& empty();
    // Missing keys and nulls give the defaults; a value of another kind
    // throws JsonTypeError.
    static EmployeeModel fromJson(const Json& j);

    std::string toString() const { return "Employee"; }
    // A sample employee; the receiver's fields play no part.
    EmployeeModel getMock(std::optional<std::int64_t> index = std::nullopt) const;
};

} // namespace zorv

#pragma once

#include "features/common/data/models/number.h"

#include "features/common/data/models/json_read.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorv {

struct ClientGroupModel {
    std::int64_t id = -1;
    std::string name;

    bool operator==(const ClientGroupModel&) const = default;

    // Missing keys and nulls give the defaults; a value of another kind
    // throws JsonTypeError.
    static ClientGroupModel fromJson(const Json& j);
};

// A client of the shop; the record of the box "clients", under its id.
struct ClientModel {
    std::int64_t id = -1;
    std::string name;
    std::string surname;
    std::string patronymic;
    ClientGroupModel clientGroup;
    std::string phone;
    std::string gender;
    // As the back office writes it.
    std::string birthday;
    std::string address;
    // Kept as the integer or real number it came as.
    Number balance;

    bool operator==(const ClientModel&) const = default;

    static const ClientModel& empty();
    // Missing keys and nulls give the defaults; a value of another kind
    // throws JsonTypeError.
    static ClientModel fromJson(const Json& j);

    std::string toString() const { return "Client"; }
    // A sample client; the receiver's fields play no part.
    ClientModel getMock(std::optional<std::int64_t> index = std::nullopt) const;
};

} // namespace zorv

#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zorv {

// A stored record kind whose adapter is registered but which no box holds;
// its fields have no meaning beyond their kinds and stored numbers.
struct ShiftModel {
    int64_t firstNumber = 0;
    int64_t secondNumber = 0;
    std::string firstText;
    std::optional<std::string> secondText;
    std::optional<std::string> thirdText;
    std::optional<std::string> fourthText;

    bool operator==(const ShiftModel&) const = default;
};

} // namespace zorv

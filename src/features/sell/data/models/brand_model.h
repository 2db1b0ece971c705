#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zorv {

// A product brand; the record of the box "brands". A brand has no value
// equality: it equals only itself.
struct BrandModel {
    std::int64_t id = -1;
    std::string name;
    std::string textA;

    bool operator==(const BrandModel& other) const { return this == &other; }

    std::string toString() const { return "Brand"; }
    // A sample brand; the receiver's fields play no part.
    BrandModel getMock(std::optional<std::int64_t> index = std::nullopt) const;
};

} // namespace zorv

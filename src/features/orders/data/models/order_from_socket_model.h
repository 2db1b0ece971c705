#pragma once

#include <cstdint>
#include <string>

namespace zorv {

// An order announced from outside, the record of the box "remote_orders".
// Nothing in the till writes that box.
struct OrderFromSocketModel {
    int64_t orderId = 0;
    int64_t extraNumber = 0;
    std::string title;

    bool operator==(const OrderFromSocketModel&) const = default;
};

} // namespace zorv

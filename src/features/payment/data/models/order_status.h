#pragma once

namespace zorv {

// The states of an order, in declaration order (stored by position).
enum class OrderStatus {
    neW,
    confirmed,
    cancelled,
    collecting,
    collected,
    onTheWay,
    sold,
    refunded,
    failed,
    finished,
};

inline constexpr int kOrderStatusCount = 10;

} // namespace zorv

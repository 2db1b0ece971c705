#pragma once

namespace zorv {

// What the sell screen's catalogue grid shows. Stored as its position in this
// order, so the order must never change.
enum class SellStateStatus {
    initial,
    categoryEditing,
    category,
    product,
    subCategory,
    customCategory,
};

inline constexpr int kSellStateStatusCount = 6;

} // namespace zorv

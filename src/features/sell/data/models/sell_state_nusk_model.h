#pragma once

#include "features/sell/data/models/sell_state.h"

#include <cstdint>
#include <vector>

namespace zorv {

// The saved sell screen: the record the box "sell_state" holds under key 0.
// Each field has the name, type and meaning of the SellState field it is
// copied from; equality over all nine.
struct SellStateNuskModel {
    SellStateStatus status = SellStateStatus::category;
    TabModel currentTab;
    AnyCategoryModel currentCategory = CategoryModel::empty();
    std::vector<TabModel> tabs;
    std::vector<AnyCategoryModel> categoryPath;
    bool toAnimateBucket = false;
    std::int64_t tabSign = 0;
    std::int64_t socketMessageCount = 0;
    std::int64_t lastAddedProductId = -1;

    bool operator==(const SellStateNuskModel&) const = default;

    static SellStateNuskModel fromState(const SellState& state);
    SellState toSellState() const;
};

} // namespace zorv

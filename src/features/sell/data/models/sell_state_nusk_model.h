#pragma once

#include "features/sell/data/models/sell_state.h"

#include <cstdint>
#include <map>
#include <vector>

namespace zorv {

// Per product id, the stock values in thousandths that changes not yet held by the saved
// baskets pass through, in order: the first is the stock the saved baskets go with, each next
// one what a change noted before its write makes of it.
using StockNotes = std::map<std::int64_t, std::vector<std::int64_t>>;

// The saved sell screen: the record the box "sell_state" holds under key 0.
// Each of the first nine fields has the name, type and meaning of the SellState field it is
// copied from; stockNotes are the stock changes written after these baskets (empty once the
// baskets holding them are stored). Equality over all ten.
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
    StockNotes stockNotes;

    bool operator==(const SellStateNuskModel&) const = default;

    static SellStateNuskModel fromState(const SellState& state, StockNotes notes = {});
    SellState toSellState() const;
};

} // namespace zorv

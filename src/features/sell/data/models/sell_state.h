#pragma once

#include "features/sell/data/models/any_category_model.h"
#include "features/sell/data/models/sell_state_status.h"
#include "features/sell/data/models/tab_model.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zorv {

// The fields a SellState::copyWith replaces; a field left empty keeps the
// old value: state.copyWith({.tabs = tabs, .tabSign = state.tabSign + 1}).
struct SellStateChanges {
    std::optional<SellStateStatus> status = std::nullopt;
    std::optional<TabModel> currentTab = std::nullopt;
    std::optional<AnyCategoryModel> currentCategory = std::nullopt;
    std::optional<std::vector<TabModel>> tabs = std::nullopt;
    std::optional<std::vector<AnyCategoryModel>> categoryPath = std::nullopt;
    std::optional<bool> toAnimateBucket = std::nullopt;
    std::optional<std::int64_t> tabSign = std::nullopt;
    std::optional<std::int64_t> socketMessageCount = std::nullopt;
    std::optional<std::int64_t> lastAddedProductId = std::nullopt;
};

// The sell screen's immutable state, compared by value over its nine
// fields. Default-constructed it is the screen's empty state.
//
// Invariants kept by the sell controller: with no tabs, currentTab is the
// empty tab; otherwise currentTab has the id of one entry of tabs, and that
// entry carries the same basket and client. There are at most four tabs.
struct SellState {
    // What the catalogue grid shows.
    SellStateStatus status = SellStateStatus::category;
    // The sale being edited.
    TabModel currentTab;
    // The category, subcategory or custom category open in the grid.
    AnyCategoryModel currentCategory = CategoryModel::empty();
    // The open sales, in strip order.
    std::vector<TabModel> tabs;
    // The grid's breadcrumb from the top of the catalogue.
    std::vector<AnyCategoryModel> categoryPath;
    // The basket rows' warning marks pulse.
    bool toAnimateBucket = false;
    // The number of the last tab opened; a new tab is numbered tabSign + 1.
    std::int64_t tabSign = 0;
    // Entries in the socket-messages box.
    std::int64_t socketMessageCount = 0;
    // The product whose basket row glows once.
    std::int64_t lastAddedProductId = -1;

    bool operator==(const SellState&) const = default;

    SellState copyWith(SellStateChanges changes) const;
};

} // namespace zorv

#pragma once

#include "features/common/data/models/money.h"
#include "features/sell/data/models/any_category_model.h"
#include "features/sell/data/models/product_model.h"
#include "features/sell/data/models/sell_state_status.h"
#include "features/sell/data/models/sell_warnings.h"
#include "features/sell/data/models/tab_model.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace zorv {

// The page's cue to bring a basket line into view: each line set gets the next serial. It asks
// the page for something and is no part of what the state is, so it is neither compared nor
// stored: two states that differ only in it are equal.
struct LineToShow {
    std::uint64_t serial = 0; // 0: no line was set since the state was made
    std::int64_t productId = -1;
    bool operator==(const LineToShow&) const { return true; }
};

// One row of the order list, with what is wrong with its product.
struct SellRow {
    OrderListItemDataModel item;
    std::vector<WarningTypeProductEnum> warnings;
    bool operator==(const SellRow&) const = default;
};

// The current basket as the page shows it, read from the box "products" by the controller at
// every change (BasketReader::rowsOf). It follows from the other fields and the box, so it is
// neither compared nor stored: two states that differ only in it are equal.
struct SellRows {
    std::vector<SellRow> lines; // in basket order
    std::vector<WarningTypeGoToPaymentButton> paymentRefusals; // BasketReader::canGoToPayment
    std::int64_t total = 0; // tiyin, BasketReader::total
    bool operator==(const SellRows&) const { return true; }
};

// The sell screen's immutable state, compared by value over its nine
// fields (lineToShow is a cue to the page, not compared). Default-constructed
// it is the screen's empty state.
//
// Invariants kept by the sell controller: with no tabs, currentTab is the
// empty tab; otherwise currentTab has the id of one entry of tabs, and that
// entry carries the same basket and client. There are at most four tabs.
// rows are those of currentTab and lastAddedProductId as the box "products"
// stood at the last change. The state reads no box: what the basket comes to
// is BasketReader's (sell/domain).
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
    // The last line set, for the page to bring into view.
    LineToShow lineToShow = {};
    // The current basket's rows as the controller last read them; empty until it did.
    SellRows rows = {};

    static constexpr std::size_t kMaxTabs = 4;

    bool operator==(const SellState&) const = default;

    // The fields a copy replaces; a field left empty keeps its value:
    // state.copyWith({.tabs = tabs, .tabSign = state.tabSign + 1}).
    struct Changes {
        std::optional<SellStateStatus> status = std::nullopt;
        std::optional<TabModel> currentTab = std::nullopt;
        std::optional<AnyCategoryModel> currentCategory = std::nullopt;
        std::optional<std::vector<TabModel>> tabs = std::nullopt;
        std::optional<std::vector<AnyCategoryModel>> categoryPath = std::nullopt;
        std::optional<bool> toAnimateBucket = std::nullopt;
        std::optional<std::int64_t> tabSign = std::nullopt;
        std::optional<std::int64_t> socketMessageCount = std::nullopt;
        std::optional<std::int64_t> lastAddedProductId = std::nullopt;
        std::optional<LineToShow> lineToShow = std::nullopt;
        std::optional<SellRows> rows = std::nullopt;
    };
    SellState copyWith(Changes changes) const;

    // True with no tabs; otherwise false with four tabs or an empty current basket.
    bool isAddTabEnabled() const;
};

} // namespace zorv

#pragma once

#include "features/common/data/models/money.h"
#include "features/sell/data/models/any_category_model.h"
#include "features/sell/data/models/product_model.h"
#include "features/sell/data/models/sell_warnings.h"
#include "features/sell/data/models/sell_state_status.h"
#include "features/sell/data/models/tab_model.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace zorv {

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
    };
    SellState copyWith(Changes changes) const;

    // The getters below read the current tab and the box "products" (which must be open).

    // True with no tabs; otherwise false with four tabs or an empty current basket.
    bool isAddTabEnabled() const;
    static std::optional<ProductModel> getProductById(std::int64_t productId);
    // One entry per basket line, in basket order, with the stored product; lines whose product
    // is no longer stored are left out.
    std::vector<std::pair<ProductModel, Number>> getTabProducts() const;
    // The order list's rows for getTabProducts; the row of lastAddedProductId is flagged.
    std::vector<OrderListItemDataModel> getTabProductsForList() const;
    // The sum of the basket's line totals in tiyin (money.h), as the payment and the order
    // count it; a product no longer stored counts 0.
    std::int64_t total() const;
    // total() in whole currency units, cut towards zero.
    std::int64_t getTotal() const;
    // In basket order: none at the first product no longer stored, true at the first price
    // below 1 tiyin, false when neither occurs.
    std::optional<bool> currentTabContainsNoPriceProduct() const;
    // Why payment may not start, in this order; empty when it may. Lines whose product is no
    // longer stored are not sent to payment and are passed over here: a basket with no stored
    // product is empty, and the price check looks at the stored ones.
    std::vector<WarningTypeGoToPaymentButton> canGoToPayment() const;
    // What is wrong with a line's product: not stored, or stored without a price.
    static std::vector<WarningTypeProductEnum> getProductWarnings(std::int64_t productId);
    // The grid's products: the open custom category's stored products in its order when status
    // is customCategory, otherwise every stored product in box order.
    std::vector<ProductModel> getProducts() const;
    std::vector<ProductModel> getProductsForCustomCategory() const;
};

} // namespace zorv

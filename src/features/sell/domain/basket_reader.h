#pragma once

#include "features/sell/data/models/sell_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorv {

// What a sell state's current basket and grid come to in the box "products" (which must be
// open). The controller puts rowsOf() into the state at every change, so a repaint reads no box.
class BasketReader {
public:
    static std::optional<ProductModel> getProductById(std::int64_t productId);
    // One entry per basket line, in basket order, with the stored product; lines whose product
    // is no longer stored are left out.
    static std::vector<std::pair<ProductModel, Number>> getTabProducts(const SellState& state);
    // The order list's rows for getTabProducts; the row of lastAddedProductId is flagged.
    static std::vector<OrderListItemDataModel> getTabProductsForList(const SellState& state);
    // The sum of the basket's line totals in tiyin (money.h), as the payment and the order
    // count it; a product no longer stored counts 0.
    static std::int64_t total(const SellState& state);
    // total() as the sell screen shows it, to the hundredth as the receipt prints it
    // (toSumWithHundredths): the lines' sums add up to it, and the payment screen asks it so.
    static std::string getTotal(const SellState& state);
    // In basket order: none at the first product no longer stored, true at the first price
    // below 1 tiyin, false when neither occurs.
    static std::optional<bool> currentTabContainsNoPriceProduct(const SellState& state);
    // Why payment may not start, in this order; empty when it may. Lines whose product is no
    // longer stored are not sent to payment and are passed over here: a basket with no stored
    // product is empty, and the price check looks at the stored ones.
    static std::vector<WarningTypeGoToPaymentButton> canGoToPayment(const SellState& state);
    // What is wrong with a line's product: not stored, or stored without a price.
    static std::vector<WarningTypeProductEnum> getProductWarnings(std::int64_t productId);
    // The grid's products: the open custom category's stored products in its order when status
    // is customCategory, otherwise every stored product in box order.
    static std::vector<ProductModel> getProducts(const SellState& state);
    static std::vector<ProductModel> getProductsForCustomCategory(const SellState& state);

    // The rows, their warnings, the refusals and the total of the state's current basket.
    static SellRows rowsOf(const SellState& state);
};

} // namespace zorv

/*
 * Reads the current tab's basket of a SellState against the products box and derives the page's
 * rows, total and refusals from it. Every function looks the products up afresh, so results follow
 * the box as it stands at the call. Ids with no stored product are skipped or reported rather than
 * failing. rowsOf combines the other functions into the SellRows that the controller puts into the
 * state.
 */
#include "features/sell/domain/basket_reader.h"

#include "storage/nusk/nusk_boxes.h"
#include "utils/format/num_extensions.h"

namespace zorv {

namespace {

// The stored product without copying it; null when the id is not stored.
std::shared_ptr<ProductModel> stored(std::int64_t productId)
{
    return NuskBoxes::getProducts().getShared(productId);
}

} // namespace

std::optional<ProductModel> BasketReader::getProductById(std::int64_t productId)
{
    return NuskBoxes::getProducts().get(productId);
}

std::vector<std::pair<ProductModel, Number>> BasketReader::getTabProducts(const SellState& state)
{
    std::vector<std::pair<ProductModel, Number>> products;
    products.reserve(state.currentTab.basket.size());
    for (const auto& [id, quantity] : state.currentTab.basket) {
        if (auto product = stored(id)) {
            products.emplace_back(*product, quantity);
        }
    }
    return products;
}

std::vector<OrderListItemDataModel> BasketReader::getTabProductsForList(const SellState& state)
{
    std::vector<OrderListItemDataModel> rows;
    rows.reserve(state.currentTab.basket.size());
    for (const auto& [id, quantity] : state.currentTab.basket) {
        if (auto product = stored(id)) {
            // Only the line of lastAddedProductId gets the flag that makes its row glow once.
            rows.push_back(product->toOrderList(quantity, id == state.lastAddedProductId));
        }
    }
    return rows;
}

std::int64_t BasketReader::total(const SellState& state)
{
    ExactAmount sum;
    for (const auto& [id, quantity] : state.currentTab.basket) {
        if (auto product = stored(id)) {
            // Line totals are summed as exact tiyin amounts, and unstored ids add nothing.
            sum += ExactAmount::ofTiyin(lineTotal(product->productStore.price, quantity));
        }
    }
    return sum.tiyin();
}

std::string BasketReader::getTotal(const SellState& state)
{
    // Formatted from the total in tiyin, keeping the hundredths.
    return toSumWithHundredths(total(state));
}

std::optional<bool> BasketReader::currentTabContainsNoPriceProduct(const SellState& state)
{
    for (const auto& [id, quantity] : state.currentTab.basket) {
        const auto product = stored(id);
        if (!product) {
            // The first missing product met ends the scan with nullopt, even when a priceless one
            // comes later.
            return std::nullopt;
        }
        if (product->productStore.price < 1) {
            return true;
        }
    }
    return false;
}

std::vector<WarningTypeGoToPaymentButton> BasketReader::canGoToPayment(const SellState& state)
{
    bool anyStored = false;
    bool noPrice = false;
    for (const auto& [id, quantity] : state.currentTab.basket) {
        if (const auto product = stored(id)) {
            anyStored = true;
            noPrice = noPrice || product->productStore.price < 1;
        }
    }
    // noPrice can only be set for a stored product, so the list holds at most one reason.
    std::vector<WarningTypeGoToPaymentButton> reasons;
    if (!anyStored) {
        reasons.push_back(WarningTypeGoToPaymentButton::noProductInCurrentBucket);
    }
    if (noPrice) {
        reasons.push_back(WarningTypeGoToPaymentButton::currentBucketContainsNoPriceProduct);
    }
    return reasons;
}

std::vector<WarningTypeProductEnum> BasketReader::getProductWarnings(std::int64_t productId)
{
    const auto product = stored(productId);
    if (!product) {
        return {WarningTypeProductEnum::unAvailableInStore};
    }
    if (product->productStore.price < 1) {
        return {WarningTypeProductEnum::priceUnAvailable};
    }
    return {};
}

std::vector<ProductModel> BasketReader::getProducts(const SellState& state)
{
    if (state.status == SellStateStatus::customCategory) {
        return getProductsForCustomCategory(state);
    }
    return NuskBoxes::getProducts().values().toList();
}

std::vector<ProductModel> BasketReader::getProductsForCustomCategory(const SellState& state)
{
    std::vector<ProductModel> products;
    // Any other kind of open category gives an empty list.
    const auto* custom = std::get_if<CustomCategoryModel>(&state.currentCategory);
    if (custom == nullptr) {
        return products;
    }
    for (const std::int64_t id : custom->productIds) {
        if (auto product = stored(id)) {
            products.push_back(*product);
        }
    }
    return products;
}

SellRows BasketReader::rowsOf(const SellState& state)
{
    SellRows rows;
    for (OrderListItemDataModel& line : getTabProductsForList(state)) {
        // Lines exist only for stored products, so each line's warnings are the price warning or
        // none, unless the product left the box between the two lookups.
        std::vector<WarningTypeProductEnum> warnings = getProductWarnings(line.productId);
        rows.lines.push_back({.item = std::move(line), .warnings = std::move(warnings)});
    }
    // The refusals and the total each read the box again, separately.
    rows.paymentRefusals = canGoToPayment(state);
    rows.total = total(state);
    return rows;
}

} // namespace zorv

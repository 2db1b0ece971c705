/*
 * Gives SellState members that look up the current tab's products in the products box. From them
 * it derives the basket lines, the total in tiyin, the payment refusals, the product warnings and
 * the grid's product list. Each call reads the box anew, so results follow the box at the time of
 * the call. Basket ids with no stored product are skipped or reported rather than failing.
 */
#include "features/sell/data/models/sell_state.h"

#include "storage/nusk/nusk_boxes.h"

namespace zorv {

namespace {

constexpr std::size_t kMaxTabs = 4;

// The stored product without copying it; null when the id is not stored.
std::shared_ptr<ProductModel> stored(std::int64_t productId)
{
    return NuskBoxes::getProducts().getShared(productId);
}

} // namespace

bool SellState::isAddTabEnabled() const
{
    if (tabs.empty()) {
        return true;
    }
    return tabs.size() < kMaxTabs && !currentTab.basket.empty();
}

std::optional<ProductModel> SellState::getProductById(std::int64_t productId)
{
    return NuskBoxes::getProducts().get(productId);
}

std::vector<std::pair<ProductModel, Number>> SellState::getTabProducts() const
{
    std::vector<std::pair<ProductModel, Number>> products;
    products.reserve(currentTab.basket.size());
    for (const auto& [id, quantity] : currentTab.basket) {
        if (auto product = stored(id)) {
            products.emplace_back(*product, quantity);
        }
    }
    return products;
}

std::vector<OrderListItemDataModel> SellState::getTabProductsForList() const
{
    std::vector<OrderListItemDataModel> rows;
    rows.reserve(currentTab.basket.size());
    for (const auto& [id, quantity] : currentTab.basket) {
        if (auto product = stored(id)) {
            rows.push_back(product->toOrderList(quantity, id == lastAddedProductId));
        }
    }
    return rows;
}

std::int64_t SellState::total() const
{
    // Each line total is added as an exact tiyin amount, and ids missing from the box add nothing.
    ExactAmount sum;
    for (const auto& [id, quantity] : currentTab.basket) {
        if (auto product = stored(id)) {
            sum += ExactAmount::ofTiyin(lineTotal(product->productStore.price, quantity));
        }
    }
    return sum.tiyin();
}

// Gives the whole sum only: 12345 tiyin gives 123, because integer division drops the remainder.
std::int64_t SellState::getTotal() const { return total() / 100; }

std::optional<bool> SellState::currentTabContainsNoPriceProduct() const
{
    // The order of lines decides the answer. A missing product met before any priceless one gives
    // nullopt, and a priceless one met first gives true. An empty basket gives false.
    for (const auto& [id, quantity] : currentTab.basket) {
        const auto product = stored(id);
        if (!product) {
            return std::nullopt;
        }
        if (product->productStore.price < 1) {
            return true;
        }
    }
    return false;
}

std::vector<WarningTypeGoToPaymentButton> SellState::canGoToPayment() const
{
    bool anyStored = false;
    bool noPrice = false;
    for (const auto& [id, quantity] : currentTab.basket) {
        if (const auto product = stored(id)) {
            anyStored = true;
            noPrice = noPrice || product->productStore.price < 1;
        }
    }
    // noPrice is set only for a stored product, so at most one reason comes back. An empty basket,
    // or one holding only unstored ids, gives noProductInCurrentBucket.
    std::vector<WarningTypeGoToPaymentButton> reasons;
    if (!anyStored) {
        reasons.push_back(WarningTypeGoToPaymentButton::noProductInCurrentBucket);
    }
    if (noPrice) {
        reasons.push_back(WarningTypeGoToPaymentButton::currentBucketContainsNoPriceProduct);
    }
    return reasons;
}

std::vector<WarningTypeProductEnum> SellState::getProductWarnings(std::int64_t productId)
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

std::vector<ProductModel> SellState::getProducts() const
{
    if (status == SellStateStatus::customCategory) {
        return getProductsForCustomCategory();
    }
    return NuskBoxes::getProducts().values().toList();
}

std::vector<ProductModel> SellState::getProductsForCustomCategory() const
{
    std::vector<ProductModel> products;
    const auto* custom = std::get_if<CustomCategoryModel>(&currentCategory);
    // With any other kind of category open, the list is empty, even in customCategory status.
    if (custom == nullptr) {
        return products;
    }
    for (const std::int64_t id : custom->productIds) {
        // Products come in the custom category's id order, leaving out ids absent from the box.
        if (auto product = stored(id)) {
            products.push_back(*product);
        }
    }
    return products;
}

} // namespace zorv

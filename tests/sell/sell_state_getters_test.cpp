// What a sell state's basket comes to in the products box: rows, totals, warnings and the
// grid's products.
#include "features/custom_category/data/models/custom_category_model.h"
#include "features/sell/domain/basket_reader.h"

#include "sell_stage.h"

namespace zorv {
namespace {

using test::makeProduct;

// Builds a state whose only tab, id 5 and number 1, holds the basket. tabs gets a copy of
// currentTab made after the basket is moved in, so both hold the same lines. The default lastAdded
// of -1 matches none of the ids these tests store.
SellState withBasket(Basket basket, std::int64_t lastAdded = -1)
{
    SellState s;
    s.currentTab.id = 5;
    s.currentTab.number = 1;
    s.currentTab.basket = std::move(basket);
    s.tabs = {s.currentTab};
    s.tabSign = 1;
    s.lastAddedProductId = lastAdded;
    return s;
}

class SellStateGetters : public test::SellStage { };

TEST_F(SellStateGetters, TotalsCountExactlyAndLeaveOutProductsNoLongerStored)
{
    put(makeProduct(1, 5, 1250000));
    put(makeProduct(2, 5, 999));
    put(makeProduct(3, 5, 100000));
    // The shown total is the exact one: to the hundredth when it has hundredths.
    const struct {
        Basket basket;
        std::int64_t tiyin;
        const char* shown;
    } cases[] = {
        {{{1, 2}}, 2500000, "25 000"},
        {{{2, Number(1.5)}}, 1498, "14.98"}, // 1 498.5 tiyin
        {{{3, Number(2.3)}}, 230000, "2 300"}, // not 2 299.99
        {{{2, Number(0.5)}, {2 + 404, 3}}, 499, "4.99"}, // a missing product counts 0
        {{{2, Number(0.1)}}, 99, "0.99"},
        {{{2, Number(0.01)}}, 9, "0.09"},
        {{{1, 1}, {2, Number(0.5)}}, 1250499, "12 504.99"},
        {{}, 0, "0"},
    };
    // Prices are in tiyin, and the total drops any part of a tiyin: 1.5 × 999 = 1 498.5 gives 1
    // 498, and 0.01 × 999 = 9.99 gives 9. The shown text divides by 100, groups thousands with a
    // space and adds two decimals only when the hundredths are not zero, so 2 500 000 shows as "25
    // 000" and 1 250 499 shows as "12 504.99".
    for (const auto& c : cases) {
        const SellState s = withBasket(c.basket);
        EXPECT_EQ(BasketReader::total(s), c.tiyin);
        EXPECT_EQ(BasketReader::getTotal(s), c.shown);
    }
}

TEST_F(SellStateGetters, RowsFollowTheBasketAndFlagTheLastAdded)
{
    put(makeProduct(1, 5));
    put(makeProduct(2, 5));
    const SellState s = withBasket({{2, 3}, {404, 1}, {1, Number(0.25)}}, 1);
    const auto products = BasketReader::getTabProducts(s);
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0].first.id, 2);
    EXPECT_EQ(products[1].second, Number(0.25));
    const auto rows = BasketReader::getTabProductsForList(s);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].isLastAdded);
    EXPECT_TRUE(rows[1].isLastAdded);
    EXPECT_EQ(rows[1].name, "Product name 1");
    EXPECT_EQ(BasketReader::getProductById(2)->id, 2);
    EXPECT_FALSE(BasketReader::getProductById(404).has_value());
}

TEST_F(SellStateGetters, PaymentReasonsAndTheNoPriceWalk)
{
    put(makeProduct(1, 5, 100));
    put(makeProduct(2, 5, 0));
    using W = WarningTypeGoToPaymentButton;
    const struct {
        Basket basket;
        std::optional<bool> noPrice;
        std::vector<W> reasons;
    } cases[] = {
        {{}, false, {W::noProductInCurrentBucket}},
        {{{1, 1}}, false, {}},
        {{{1, 1}, {2, 1}}, true, {W::currentBucketContainsNoPriceProduct}},
        {{{404, 1}, {2, 1}}, std::nullopt, {W::currentBucketContainsNoPriceProduct}},
        {{{1, 1}, {404, 1}}, std::nullopt, {}}, // goes without the line no longer stored
        {{{404, 1}}, std::nullopt, {W::noProductInCurrentBucket}},
    };
    // The no-price walk answers nullopt whenever any line's product is not stored, even when
    // another line has no price. canGoToPayment instead skips such lines, so a basket holding only
    // id 404 counts as empty.
    for (const auto& c : cases) {
        const SellState s = withBasket(c.basket);
        EXPECT_EQ(BasketReader::currentTabContainsNoPriceProduct(s), c.noPrice);
        EXPECT_EQ(BasketReader::canGoToPayment(s), c.reasons);
    }
    EXPECT_EQ(warningText(W::currentBucketContainsNoPriceProduct),
        "Joriy savatda narxi belgilanmagan mahsulot mavjud!");
    EXPECT_EQ(warningText(WarningTypeProductEnum::unAvailableInStore),
        "Mahsulot joriy filialda mavjud emas!");
    EXPECT_EQ(
        warningText(WarningTypeProductEnum::priceUnAvailable), "Mahsulotga narx belgilanmagan!");
}

TEST_F(SellStateGetters, TheGridsProductsOfACustomCategoryKeepItsOrder)
{
    for (int id = 1; id <= 3; ++id) {
        put(makeProduct(id, 1));
    }
    SellState s;
    EXPECT_EQ(BasketReader::getProducts(s).size(), 3u) << "every stored product";
    // Once the status is customCategory, the grid takes the category's id list {3, 404, 1} in that
    // order and skips the id with no stored product, instead of giving every stored product.
    s.status = SellStateStatus::customCategory;
    s.currentCategory = CustomCategoryModel(9, "Mine", {3, 404, 1});
    const auto products = BasketReader::getProducts(s);
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0].id, 3);
    EXPECT_EQ(products[1].id, 1);
}

} // namespace
} // namespace zorv

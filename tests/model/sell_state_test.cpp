// The sell screen's state, its tabs and baskets, and the saved copy of it.
#include "features/sell/data/models/sell_state.h"
#include "features/sell/data/models/sell_state_nusk_model.h"
#include "features/sell/data/models/tab_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zorv {
namespace {

// Checks the sell screen's models against their own rules. A Basket keeps its entries in the order
// ids first arrived, yet compares them as a set of id and quantity pairs. TabModel::copyWith and
// SellState::copyWith replace only the fields named in a change set and keep the rest. A default
// SellState is the screen's empty state, and SellStateNuskModel::fromState followed by toSellState
// gives back an equal state. clientOf derives the name from the id, so two calls with one id build
// equal clients, while busyState gives one state that differs from the default in each field.
ClientModel clientOf(std::int64_t id)
{
    ClientModel c;
    c.id = id;
    c.name = "Client name " + std::to_string(id);
    return c;
}

TEST(Basket, SetKeepsThePositionOfAnExistingIdAndAppendsANewOne)
{
    Basket basket {{7, 1}, {9, 2}};
    // Setting 7 again must not move it: the expected order 7, 9, 4 keeps 7 first and puts the new
    // id 4 last.
    basket.set(7, 2.5);
    basket.set(4, 1);
    std::vector<std::int64_t> ids;
    for (const auto& [id, quantity] : basket) {
        ids.push_back(id);
    }
    EXPECT_EQ(ids, (std::vector<std::int64_t> {7, 9, 4}));
    ASSERT_NE(basket.find(7), nullptr);
    // A fractional quantity such as 2.5 is held as non-integer.
    EXPECT_FALSE(basket.find(7)->isInteger());
    EXPECT_EQ(basket.find(7)->toDouble(), 2.5);
    // remove reports whether the id was there: true the first time, false once 9 is gone.
    EXPECT_TRUE(basket.remove(9));
    EXPECT_FALSE(basket.remove(9));
    EXPECT_EQ(basket.find(9), nullptr);
    // Of the three ids 7, 9 and 4, removing 9 leaves two.
    EXPECT_EQ(basket.size(), 2u);
}

TEST(Basket, ComparesEntriesWhateverTheirOrder)
{
    EXPECT_EQ((Basket {{7, 1}, {9, 2}}), (Basket {{9, 2}, {7, 1}}));
    // An int 3 and a double 3.0 compare equal as quantities.
    EXPECT_EQ((Basket {{7, 3}}), (Basket {{7, 3.0}}));
    EXPECT_NE((Basket {{7, 1}}), (Basket {{7, 2}}));
    EXPECT_NE((Basket {{7, 1}}), (Basket {{8, 1}}));
    // An extra entry on one side makes the baskets unequal, so equality is not a check that one
    // basket holds the other.
    EXPECT_NE((Basket {{7, 1}}), (Basket {{7, 1}, {8, 1}}));
}

TEST(TabModel, CopyWithKeepsIdNumberAndWhatIsNotGiven)
{
    const TabModel tab {
        .id = 1'700'000'000'000, .number = 2, .basket = {{7, 1}}, .client = clientOf(5)};

    // Only the basket is given, so id, number and client must all come from tab.
    const TabModel newBasket = tab.copyWith({.basket = Basket {{9, 3}}});
    EXPECT_EQ(newBasket.id, tab.id);
    EXPECT_EQ(newBasket.number, 2);
    EXPECT_EQ(newBasket.basket, (Basket {{9, 3}}));
    EXPECT_EQ(newBasket.client, clientOf(5));

    // An empty change set copies every field.
    EXPECT_EQ(tab.copyWith({}), tab);
    EXPECT_EQ(tab.copyWith({.client = clientOf(6)}).client, clientOf(6));
    EXPECT_EQ(tab.copyWith({.client = clientOf(6)}).basket, tab.basket);
}

TEST(TabModel, EmptyTabHasNoIdNumberBasketOrClient)
{
    // An empty tab uses -1 for both id and number.
    EXPECT_EQ(TabModel::empty().id, -1);
    EXPECT_EQ(TabModel::empty().number, -1);
    EXPECT_TRUE(TabModel::empty().basket.empty());
    EXPECT_FALSE(TabModel::empty().client.has_value());
}

TEST(SellState, DefaultIsTheScreensEmptyState)
{
    const SellState state;
    EXPECT_EQ(state.status, SellStateStatus::category);
    EXPECT_EQ(state.currentTab, TabModel::empty());
    EXPECT_EQ(state.currentCategory, AnyCategoryModel(CategoryModel::empty()));
    EXPECT_TRUE(state.tabs.empty());
    EXPECT_TRUE(state.categoryPath.empty());
    EXPECT_FALSE(state.toAnimateBucket);
    EXPECT_EQ(state.tabSign, 0);
    EXPECT_EQ(state.socketMessageCount, 0);
    EXPECT_EQ(state.lastAddedProductId, -1);
}

// A state that differs from the empty one in every field.
SellState busyState()
{
    const TabModel first {
        .id = 1, .number = 1, .basket = {{7, 2.5}, {9, 3}}, .client = clientOf(5)};
    const TabModel second {.id = 2, .number = 2, .basket = {{4, 1}}, .client = std::nullopt};
    const CategoryModel drinks(3, "Drinks", nullptr, 2, {SubCategoryModel(31, "Juice")});
    // currentTab is the second tab, and currentCategory holds a different variant alternative from
    // the default CategoryModel.
    return SellState {
        .status = SellStateStatus::customCategory,
        .currentTab = second,
        .currentCategory = CustomCategoryModel(12, "Tez", {4, 7}),
        .tabs = {first, second},
        .categoryPath = {drinks, SubCategoryModel(31, "Juice")},
        .toAnimateBucket = true,
        .tabSign = 2,
        .socketMessageCount = 4,
        .lastAddedProductId = 4,
    };
}

TEST(SellState, CopyWithReplacesOnlyTheGivenFieldsAndEqualityNoticesEachOne)
{
    const SellState empty;
    const SellState busy = busyState();
    EXPECT_EQ(empty.copyWith({}), empty);

    // One change set per field, each naming that field alone, so the order in which they are
    // applied cannot matter.
    const std::vector<SellState::Changes> eachField = {
        {.status = busy.status},
        {.currentTab = busy.currentTab},
        {.currentCategory = busy.currentCategory},
        {.tabs = busy.tabs},
        {.categoryPath = busy.categoryPath},
        {.toAnimateBucket = busy.toAnimateBucket},
        {.tabSign = busy.tabSign},
        {.socketMessageCount = busy.socketMessageCount},
        {.lastAddedProductId = busy.lastAddedProductId},
    };
    SellState all = empty;
    for (std::size_t i = 0; i < eachField.size(); ++i) {
        const SellState changed = empty.copyWith(eachField[i]);
        // Each single change must make the state unequal to the empty one, which proves equality
        // looks at that field; the index names the field if it does not.
        EXPECT_NE(changed, empty) << "field " << i;
        // Applying every change set in turn must rebuild busyState exactly, so copyWith keeps the
        // fields set by earlier steps.
        all = all.copyWith(eachField[i]);
    }
    EXPECT_EQ(all, busy);
}

TEST(SellState, CategoriesOfDifferentKindsAreNotEqual)
{
    // The id and name are the same but the alternative differs, so equality must compare the kind
    // of category and not only the shared fields.
    const SellState asCategory
        = SellState {}.copyWith({.currentCategory = CategoryModel(3, "A", nullptr, 0, {})});
    const SellState asSub = SellState {}.copyWith({.currentCategory = SubCategoryModel(3, "A")});
    EXPECT_NE(asCategory, asSub);
}

TEST(SellStateNuskModel, FromStateAndBackGivesAnEqualState)
{
    // Both the default state and the busy one must survive the round trip.
    for (const SellState& state : {SellState {}, busyState()}) {
        const auto saved = SellStateNuskModel::fromState(state);
        // The saved model holds tabs and tabSign as they are.
        EXPECT_EQ(saved.tabs, state.tabs);
        EXPECT_EQ(saved.tabSign, state.tabSign);
        EXPECT_EQ(saved.toSellState(), state);
    }
}

} // namespace
} // namespace zorv

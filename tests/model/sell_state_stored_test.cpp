// The stored forms of the saved sell screen, its tabs and its status.
#include "features/sell/data/models/sell_state_adapters.h"
#include "record_codec.h"
#include "storage/nusk/nusk_adapters.h"
#include "storage/nusk/stored_record.h"
#include "storage/nusk/type_ids.h"
#include "store/adapters/builtin_adapters.h"
#include "store/binary/binary_reader.h"
#include "store/binary/binary_writer.h"
#include "store/registry/type_registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zorv {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Deriving from RecordCodec lets the tests call encode and decode without naming a codec object.
class SellStateStored : public ::testing::Test, public test::RecordCodec { };

ClientModel client(std::int64_t id)
{
    ClientModel c;
    c.id = id;
    c.name = "Client name " + std::to_string(id);
    c.balance = 12.5;
    return c;
}

// Builds a saved state that covers every kind of value: a tab with a client and one without, a
// custom category as the current one, and a path holding a category and a subcategory. The baskets
// include the real quantity 2.5 and the whole quantities 3 and 1. fromState turns the screen state
// into its stored model.
SellStateNuskModel twoTabs()
{
    const TabModel withClient {
        .id = 1'765'000'000'000, .number = 1, .basket = {{7, 2.5}, {9, 3}}, .client = client(4)};
    const TabModel noClient {
        .id = 1'765'000'000'500, .number = 2, .basket = {{9, 1}}, .client = std::nullopt};
    return SellStateNuskModel::fromState(SellState {
        .status = SellStateStatus::customCategory,
        .currentTab = noClient,
        .currentCategory = CustomCategoryModel(12, "Tez", {9, 7}),
        .tabs = {withClient, noClient},
        .categoryPath = {CategoryModel(3, "Drinks", nullptr, 2, {SubCategoryModel(31, "Juice")}),
            SubCategoryModel(31, "Juice")},
        .toAnimateBucket = true,
        .tabSign = 2,
        .socketMessageCount = 3,
        .lastAddedProductId = 9,
    });
}

// A status body is two bytes, 0x3B and then the status's position. For example, category at
// position 2 gives {0x3B, 0x02}. Every position below kSellStateStatusCount round-trips, and the
// byte 0x06 is refused with std::out_of_range.
TEST_F(SellStateStored, StatusIsOneByteOfItsPosition)
{
    EXPECT_EQ(encode(store::Value::record(SellStateStatus::category)), (Bytes {0x3B, 0x02}));
    for (int position = 0; position < kSellStateStatusCount; ++position) {
        const auto status = static_cast<SellStateStatus>(position);
        EXPECT_EQ(decode(encode(store::Value::record(status))).as<SellStateStatus>(), status);
    }
    EXPECT_THROW(decode(Bytes {0x3B, 0x06}), std::out_of_range);
}

// Basket keys are stored as integers, and each quantity keeps its kind: 2.5 as a double and 3 as
// an int. After reading, isInteger tells them apart again. A missing client is written as null in
// field 3 rather than left out.
TEST_F(SellStateStored, BasketKeepsRealAndWholeQuantitiesUnderIntegerKeys)
{
    const TabModel tab {.id = 1, .number = 1, .basket = {{7, 2.5}, {9, 3}}, .client = std::nullopt};
    const Bytes bytes = encode(store::Value::record(tab));
    const auto fields = entries(bytes);
    const store::Map& basket = fields.at(2).asMap();
    ASSERT_EQ(basket.size(), 2u);
    EXPECT_EQ(basket[0].key, store::Value(7));
    EXPECT_TRUE(basket[0].value.isDouble());
    EXPECT_EQ(basket[1].key, store::Value(9));
    EXPECT_TRUE(basket[1].value.isInt());
    EXPECT_TRUE(fields.at(3).isNull()) << "a tab without client stores null";

    const TabModel back = decode(bytes).as<TabModel>();
    EXPECT_EQ(back, tab);
    EXPECT_FALSE(back.basket.find(7)->isInteger());
    EXPECT_TRUE(back.basket.find(9)->isInteger());
    EXPECT_FALSE(back.client.has_value());
}

// The saved state writes 47 and then a count of 9. Each category is stored as a record of its own
// kind (CustomCategoryModel, CategoryModel or SubCategoryModel), so reading gives back the same
// variant alternatives and toSellState matches.
TEST_F(SellStateStored, SavedStateRoundTripsWithEachCategoryAsItsOwnKind)
{
    const SellStateNuskModel saved = twoTabs();
    const Bytes bytes = encode(store::Value::record(saved));
    EXPECT_EQ(bytes[0], 47);
    EXPECT_EQ(bytes[1], 9);

    const auto fields = entries(bytes);
    EXPECT_TRUE(fields.at(2).is<CustomCategoryModel>());
    const store::List& path = fields.at(4).asList();
    ASSERT_EQ(path.size(), 2u);
    EXPECT_TRUE(path[0].is<CategoryModel>());
    EXPECT_TRUE(path[1].is<SubCategoryModel>());

    const auto back = decode(bytes).as<SellStateNuskModel>();
    EXPECT_EQ(back, saved);
    EXPECT_TRUE(std::holds_alternative<CustomCategoryModel>(back.currentCategory));
    EXPECT_TRUE(std::holds_alternative<CategoryModel>(back.categoryPath[0]));
    EXPECT_EQ(back.toSellState(), saved.toSellState());
}

// Field 9 is written only when stockNotes is non-empty, which raises the count byte from 9 to 10.
// Its map is keyed by the ints 7 and 9. The lists keep their given order, so 4000, 3000, 5000
// comes back unsorted.
TEST_F(SellStateStored, StockNotesAreATenthFieldOnlyWhenThereAreAny)
{
    SellStateNuskModel saved = twoTabs();
    EXPECT_EQ(encode(store::Value::record(saved))[1], 9) << "no notes: the nine fields";
    saved.stockNotes = {{7, {20'000, 17'500}}, {9, {4'000, 3'000, 5'000}}};
    const Bytes bytes = encode(store::Value::record(saved));
    EXPECT_EQ(bytes[1], 10);
    const auto fields = entries(bytes);
    const store::Map& notes = fields.at(9).asMap();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].key, store::Value(7));
    const auto back = decode(bytes).as<SellStateNuskModel>();
    EXPECT_EQ(back, saved);
    EXPECT_EQ(back.stockNotes.at(9), (std::vector<std::int64_t> {4'000, 3'000, 5'000}));
}

// A default SellState, with nothing in it, still writes and reads back equal.
TEST_F(SellStateStored, EmptyStateRoundTrips)
{
    const auto saved = SellStateNuskModel::fromState(SellState {});
    EXPECT_EQ(decode(encode(store::Value::record(saved))).as<SellStateNuskModel>(), saved);
}

// body() is given a type id, a declared field count and a filler that writes the fields. This lets
// the test make bodies that the model's own writer never produces.
TEST_F(SellStateStored, BodiesMissingOrMistypingARequiredFieldCannotBeRead)
{
    using Fill = std::function<void(nusk::RecordWriter&)>;
    const store::Value tab = store::Value::record(TabModel::empty());
    const store::Value category = store::Value::record(CategoryModel::empty());
    // The nine fields of a saved state, with one left out or replaced.
    auto state = [&](int skip, std::optional<store::Value> replacement) -> Fill {
        return [=](nusk::RecordWriter& f) {
            // Each of the nine slots holds a readable value: a status, an empty tab, an empty
            // category, two empty lists, false, two zeros and -1.
            const std::vector<store::Value> values
                = {store::Value::record(SellStateStatus::category), tab, category, store::List {},
                    store::List {}, false, 0, 0, -1};
            for (int n = 0; n < 9; ++n) {
                if (n == skip && !replacement) {
                    continue;
                }
                f.field(n, n == skip ? *replacement : values[n]);
            }
        };
    };
    struct Case {
        std::string what;
        int typeId;
        int count;
        Fill fill;
    };
    // The tab cases leave out the basket, key the basket by the text "7", give a quantity as the
    // text "1", or give the client as a text. The state cases put a tab where the current category
    // goes, a category inside the tabs list, or 1.5 as tabSign.
    std::vector<Case> cases = {
        {"tab without basket", nusk::TypeIds::TabModel, 2,
            [](auto& f) { f.field(0, 1).field(1, 1); }},
        {"tab basket keyed by text", nusk::TypeIds::TabModel, 3,
            [](auto& f) {
                f.field(0, 1).field(1, 1).field(
                    2, store::Value(store::Map {{store::Value("7"), store::Value(1)}}));
            }},
        {"tab quantity as a text", nusk::TypeIds::TabModel, 3,
            [](auto& f) {
                f.field(0, 1).field(1, 1).field(
                    2, store::Value(store::Map {{store::Value(7), store::Value("1")}}));
            }},
        {"tab client as a text", nusk::TypeIds::TabModel, 4,
            [](auto& f) {
                f.field(0, 1)
                    .field(1, 1)
                    .field(2, store::Value(store::Map {}))
                    .field(3, std::string("c"));
            }},
        {"state current category as a tab", nusk::TypeIds::SellStateNuskModel, 9, state(2, tab)},
        {"state tabs holding a category", nusk::TypeIds::SellStateNuskModel, 9,
            state(3, store::List {category})},
        {"state tabSign as a real", nusk::TypeIds::SellStateNuskModel, 9, state(6, 1.5)},
    };
    // Adds nine cases, each leaving out one field n and declaring a count of 8, so each required
    // field is checked on its own.
    for (int n = 0; n < 9; ++n) {
        cases.push_back({"state without field " + std::to_string(n),
            nusk::TypeIds::SellStateNuskModel, 8, state(n, std::nullopt)});
    }
    // Every case must fail with store::NuskTypeError specifically, not with some other exception.
    for (const auto& c : cases) {
        EXPECT_THROW(decode(body(c.typeId, c.count, c.fill)), store::NuskTypeError) << c.what;
    }
    // The same filler with nothing left out does read.
    EXPECT_NO_THROW(decode(body(nusk::TypeIds::SellStateNuskModel, 9, state(-1, std::nullopt))));
}

} // namespace
} // namespace zorv

/*
 * Translates the saved sell state and its parts to and from the store's binary records. Each
 * adapter reports its type id, reads a record by field number and writes the same numbers back, so
 * the reader and writer of one type must change together. Baskets and category lists are written
 * by the helpers here as plain store maps and lists. Each category is tagged with its own kind so
 * that it comes back as that kind.
 */
#include "features/sell/data/models/sell_state_adapters.h"

#include "storage/nusk/stored_record.h"
#include "storage/nusk/type_ids.h"

#include <variant>

namespace zorv {

namespace {

// Entries are written in the basket's iteration order, so the added order survives. Each quantity
// keeps its whole or real kind through toStoredValue.
store::Value basketToValue(const Basket& basket)
{
    store::Map map;
    map.reserve(basket.size());
    for (const auto& [productId, quantity] : basket) {
        map.push_back({store::Value(productId), nusk::toStoredValue(quantity)});
    }
    return store::Value(std::move(map));
}

Basket basketFromValue(const store::Value& value)
{
    // Because set is used, a repeated key keeps its first position and its last quantity, so a
    // stored map with key 7 twice reads back as one line.
    Basket basket;
    for (const store::MapEntry& entry : value.asMap()) {
        // A key that is not an integer stops the whole read with NuskTypeError; the line is not
        // simply dropped.
        if (!entry.key.isInt()) {
            throw store::NuskTypeError("a basket key must be an int, not " + entry.key.typeName());
        }
        basket.set(entry.key.asInt(), nusk::fromStoredValue<Number>(entry.value));
    }
    return basket;
}

// Each kind is written by its own adapter, so it reads back as the same kind.
store::Value categoryToValue(const AnyCategoryModel& category)
{
    return std::visit([](const auto& c) { return store::Value::from(c); }, category);
}

AnyCategoryModel categoryFromValue(const store::Value& value)
{
    // The three kinds are tried in a fixed order. A value of none of them throws, so a category of
    // another kind fails the whole record.
    if (value.is<CategoryModel>()) {
        return value.as<CategoryModel>();
    }
    if (value.is<SubCategoryModel>()) {
        return value.as<SubCategoryModel>();
    }
    if (value.is<CustomCategoryModel>()) {
        return value.as<CustomCategoryModel>();
    }
    throw store::NuskTypeError("a category field cannot hold a " + value.typeName());
}

store::Value categoriesToValue(const std::vector<AnyCategoryModel>& categories)
{
    store::List list;
    list.reserve(categories.size());
    for (const auto& category : categories) {
        list.push_back(categoryToValue(category));
    }
    return store::Value(std::move(list));
}

std::vector<AnyCategoryModel> categoriesFromValue(const store::Value& value)
{
    std::vector<AnyCategoryModel> categories;
    for (const store::Value& element : value.asList()) {
        categories.push_back(categoryFromValue(element));
    }
    return categories;
}

const store::Value& requiredValue(const nusk::RecordFields& fields, int number)
{
    // required<Value> fails for a missing field and takes any kind.
    static_cast<void>(fields.required<store::Value>(number));
    // required is called only so that a missing field fails. The reference from find points into
    // fields, which must outlive its use.
    return *fields.find(number);
}

} // namespace

int SellStateStatusAdapter::typeId() const
{
    return nusk::TypeIds::SellStateStatus;
}

SellStateStatus SellStateStatusAdapter::readValue(store::BinaryReader& reader) const
{
    // Reads one position and rejects any position at or above kSellStateStatusCount.
    return nusk::readEnum<SellStateStatus>(reader, kSellStateStatusCount);
}

void SellStateStatusAdapter::writeValue(
    store::BinaryWriter& writer, const SellStateStatus& value) const
{
    nusk::writeEnum(writer, value);
}

int TabModelAdapter::typeId() const
{
    return nusk::TypeIds::TabModel;
}

TabModel TabModelAdapter::readValue(store::BinaryReader& reader) const
{
    // Field 3 is optional, so a record without a client reads as a tab without one.
    const auto fields = nusk::RecordFields::read(reader);
    return TabModel {
        .id = fields.required<std::int64_t>(0),
        .number = fields.required<std::int64_t>(1),
        .basket = basketFromValue(requiredValue(fields, 2)),
        .client = fields.optional<ClientModel>(3),
    };
}

void TabModelAdapter::writeValue(store::BinaryWriter& writer, const TabModel& value) const
{
    nusk::RecordWriter(writer, 4)
        .field(0, value.id)
        .field(1, value.number)
        .field(2, basketToValue(value.basket))
        .field(3, value.client);
}

int SellStateNuskModelAdapter::typeId() const
{
    return nusk::TypeIds::SellStateNuskModel;
}

SellStateNuskModel SellStateNuskModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto fields = nusk::RecordFields::read(reader);
    // Field 9 may be absent, as in bodies written without stock notes, and then reads as an empty
    // StockNotes.
    return SellStateNuskModel {
        .status = fields.required<SellStateStatus>(0),
        .currentTab = fields.required<TabModel>(1),
        .currentCategory = categoryFromValue(requiredValue(fields, 2)),
        .tabs = fields.required<std::vector<TabModel>>(3),
        .categoryPath = categoriesFromValue(requiredValue(fields, 4)),
        .toAnimateBucket = fields.required<bool>(5),
        .tabSign = fields.required<std::int64_t>(6),
        .socketMessageCount = fields.required<std::int64_t>(7),
        .lastAddedProductId = fields.required<std::int64_t>(8),
        .stockNotes = fields.optional<StockNotes>(9).value_or(StockNotes {}),
    };
}

void SellStateNuskModelAdapter::writeValue(
    store::BinaryWriter& writer, const SellStateNuskModel& value) const
{
    // A saved state without stock notes keeps the nine fields it always had.
    const bool notes = !value.stockNotes.empty();
    // Empty notes are left out, so such a state writes only fields 0 to 8 and reads back with
    // empty notes, equal to what was written.
    nusk::RecordWriter fields(writer, notes ? 10 : 9);
    fields.field(0, value.status)
        .field(1, value.currentTab)
        .field(2, categoryToValue(value.currentCategory))
        .field(3, value.tabs)
        .field(4, categoriesToValue(value.categoryPath))
        .field(5, value.toAnimateBucket)
        .field(6, value.tabSign)
        .field(7, value.socketMessageCount)
        .field(8, value.lastAddedProductId);
    if (notes) {
        fields.field(9, value.stockNotes);
    }
}

} // namespace zorv

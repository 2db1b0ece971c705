// The stored forms of the references, the order status and the orders.
#include "features/common/data/models/reference_adapters.h"
#include "features/payment/data/models/order_adapters.h"
#include "model/order_samples.h"
#include "record_codec.h"
#include "storage/nusk/stored_record.h"
#include "storage/nusk/type_ids.h"
#include "store/binary/binary_reader.h"
#include "store/binary/binary_writer.h"
#include "store/registry/type_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace zorv {
namespace {

using Bytes = std::vector<std::uint8_t>;

// RecordCodec supplies encode, decode, roundTrip, bodyWithTag and registry to every test here.
class StoredRecords : public ::testing::Test, public test::RecordCodec { };

// A sale with every optional field set, a fractional line, a text outside
// ASCII and a child order.
OrderModel sampleOrder()
{
    // Starts from the sample sale and sets clientId, a JSON updatedBy holding every JSON kind, a
    // deletedBy and a Cyrillic product name. It then appends a third line and adds one child order
    // copying the first line.
    OrderModel o = test::sampleSale();
    o.clientId = 12;
    o.updatedBy = Json::parse(R"({"who": [1, 2.5, "x", null, true]})");
    o.deletedBy = Json(3);
    o.items[0].productName = "Чай";
    // Only its quantity, 1.25, is set. The tests read it back as items[2] to check a fractional
    // quantity and an unset howManyInBox.
    OrderItemModel loose;
    loose.quantity = 1.25;
    o.items.push_back(loose);
    o.nuskId = 3;
    OrderChildModel child;
    child.id = 40;
    child.externalId = "child";
    child.items = {o.items[0]};
    o.children = {child};
    return o;
}

// Pins the exact bytes of a small record, so any change to the tag, field count, field numbers or
// value encoding fails here.
TEST_F(StoredRecords, IdNameModelGoldenBytes)
{
    EXPECT_EQ(encode(store::Value::record(IdNameModel {7, "A"})),
        (Bytes {0x37, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1C, 0x40, 0x01, 0x04,
            0x01, 0x00, 0x00, 0x00, 0x41}));
}

// Pins the bytes for one text and one empty text. The two round trips then cover a non-empty pair
// and the empty IdNameModel.
TEST_F(StoredRecords, ValueLabelModelIsTwoTextsUnderItsOwnTag)
{
    EXPECT_EQ(encode(store::Value::record(ValueLabelModel {"a", ""})),
        (Bytes {0x3A, 0x02, 0x00, 0x04, 0x01, 0x00, 0x00, 0x00, 0x61, 0x01, 0x04, 0x00, 0x00, 0x00,
            0x00}));
    EXPECT_EQ(roundTrip(ValueLabelModel {"card", "Karta"}), (ValueLabelModel {"card", "Karta"}));
    EXPECT_EQ(roundTrip(IdNameModel::empty()), IdNameModel::empty());
}

// A status is written as the status tag followed by a single byte holding its position.
TEST_F(StoredRecords, OrderStatusIsOneBytePosition)
{
    const struct {
        OrderStatus status;
        std::uint8_t position;
    } cases[] = {{OrderStatus::neW, 0}, {OrderStatus::cancelled, 2}, {OrderStatus::onTheWay, 5},
        {OrderStatus::sold, 6}, {OrderStatus::failed, 8}, {OrderStatus::finished, 9}};
    for (const auto& c : cases) {
        const Bytes bytes = encode(store::Value::record(c.status));
        EXPECT_EQ(bytes, (Bytes {0x30, c.position}));
        EXPECT_EQ(decode(bytes).as<OrderStatus>(), c.status);
    }
    // Positions past the last one listed (finished at 9) are rejected, including the largest byte
    // value.
    EXPECT_THROW(decode({0x30, 10}), std::out_of_range);
    EXPECT_THROW(decode({0x30, 0xFF}), std::out_of_range);
    // A status tag with no byte after it fails in the reader itself, and the message is checked
    // word for word.
    try {
        decode({0x30});
        FAIL() << "a missing byte must fail";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Not enough bytes available.");
    }
}

// Each adapter's type number must equal the listed one, and hashing an adapter must give the same
// result as hashing that number.
TEST_F(StoredRecords, AdaptersAreKnownByTheirTypeNumber)
{
    const std::pair<std::shared_ptr<store::TypeAdapter>, int> cases[] = {
        {std::make_shared<OrderModelAdapter>(), 12},
        {std::make_shared<OrderItemModelAdapter>(), 14},
        {std::make_shared<OrderStatusAdapter>(), 16},
        {std::make_shared<OrderPaymentTypeModelAdapter>(), 18},
        {std::make_shared<DiscountModelAdapter>(), 3},
        {std::make_shared<CreatedByModelAdapter>(), 25},
        {std::make_shared<OrderChildModelAdapter>(), 32},
        {std::make_shared<IdNameModelAdapter>(), 23},
        {std::make_shared<ValueLabelModelAdapter>(), 26},
    };
    for (const auto& [adapter, id] : cases) {
        EXPECT_EQ(adapter->typeId(), id);
        EXPECT_EQ(std::hash<store::TypeAdapter> {}(*adapter), std::hash<int> {}(id));
    }
    // Two instances of one adapter type compare equal, while adapters of different types do not.
    EXPECT_EQ(OrderStatusAdapter(), OrderStatusAdapter());
    EXPECT_FALSE(OrderStatusAdapter() == OrderModelAdapter());
}

// Beyond plain equality, the round trip must keep the integer-or-fraction kind of each quantity
// and leave an absent howManyInBox absent. A default order must round-trip as well.
TEST_F(StoredRecords, OrderRoundTripsEqualToItself)
{
    const OrderModel order = sampleOrder();
    const OrderModel back = roundTrip(order);
    EXPECT_EQ(back, order);
    EXPECT_TRUE(back.items[0].quantity.isInteger());
    EXPECT_FALSE(back.items[2].quantity.isInteger());
    EXPECT_FALSE(back.items[2].howManyInBox);
    EXPECT_EQ(back.updatedBy, order.updatedBy);
    EXPECT_EQ(roundTrip(OrderModel {}), OrderModel {});
}

TEST_F(StoredRecords, OrderBodyStartsWithChildrenAndEndsWithComment)
{
    // A default order is enough here, since its layout, not its content, is checked. The size
    // check guards the indexing below.
    const Bytes bytes = encode(store::Value::record(OrderModel {}));
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0x2C); // tag 44
    EXPECT_EQ(bytes[1], 25); // field count
    EXPECT_EQ(bytes[2], 24); // children first
    EXPECT_EQ(bytes[3], 10); // a general list
    // An empty comment is its number and the null tag, the last two bytes.
    EXPECT_EQ(bytes[bytes.size() - 2], 25);
    EXPECT_EQ(bytes[bytes.size() - 1], 0);
}

// Tag 64 with 24 fields, the first numbered 1. The last two bytes are number 25 and the null tag,
// even after comment is set, so a round trip always loses the comment.
TEST_F(StoredRecords, ChildOrderLosesNoFieldAndWritesANullComment)
{
    OrderChildModel child = sampleOrder().children[0];
    const Bytes bytes = encode(store::Value::record(child));
    EXPECT_EQ(bytes[0], 0x40); // tag 64
    EXPECT_EQ(bytes[1], 24);
    EXPECT_EQ(bytes[2], 1);
    EXPECT_EQ(bytes[bytes.size() - 2], 25);
    EXPECT_EQ(bytes[bytes.size() - 1], 0);
    EXPECT_EQ(roundTrip(child), child);
    child.comment = "never stored";
    EXPECT_FALSE(roundTrip(child).comment);
}

// Tag 46 with 11 fields. The last four bytes are field 11 and field 13, each followed by the null
// tag.
TEST_F(StoredRecords, LineWithoutOptionalsStoresNullUnder11And13)
{
    const OrderItemModel line;
    const Bytes bytes = encode(store::Value::record(line));
    EXPECT_EQ(bytes[0], 0x2E); // tag 46
    EXPECT_EQ(bytes[1], 11);
    ASSERT_GE(bytes.size(), 4u);
    // Copies the last four bytes so they can be compared as a whole.
    const Bytes tail(bytes.end() - 4, bytes.end());
    EXPECT_EQ(tail, (Bytes {11, 0, 13, 0}));
    const OrderItemModel back = roundTrip(line);
    EXPECT_FALSE(back.howManyInBox);
    EXPECT_FALSE(back.isPcs);
}

TEST_F(StoredRecords, BodiesWithUnknownRepeatedOrMissingFields)
{
    // Unknown numbers are ignored, a repeated number keeps the later value,
    // the order of the entries does not matter.
    const Bytes odd = bodyWithTag(0x37, 4, [](nusk::RecordWriter& f) {
        // The count of 4 matches the four entries written out of order. Number 9 is unknown, and
        // number 1 appears twice, so decoding gives id 3 and name "later".
        f.field(1, std::string("first")).field(9, true).field(0, std::int64_t {3});
        f.field(1, std::string("later"));
    });
    EXPECT_EQ(decode(odd).as<IdNameModel>(), (IdNameModel {3, "later"}));

    // Id alone, with no name, fails. The next cases give the id as text, as the real 7.0, and the
    // name as null, and each one must fail as a type error.
    const Bytes noName = bodyWithTag(0x37, 1, [](nusk::RecordWriter& f) { f.field(0, 7); });
    EXPECT_THROW(decode(noName), store::NuskTypeError);
    const Bytes textId = bodyWithTag(0x37, 2,
        [](nusk::RecordWriter& f) { f.field(0, std::string("7")).field(1, std::string("A")); });
    EXPECT_THROW(decode(textId), store::NuskTypeError);
    const Bytes realId = bodyWithTag(
        0x37, 2, [](nusk::RecordWriter& f) { f.field(0, 7.0).field(1, std::string("A")); });
    EXPECT_THROW(decode(realId), store::NuskTypeError);
    const Bytes nullName = bodyWithTag(0x37, 2,
        [](nusk::RecordWriter& f) { f.field(0, 7).field(1, std::optional<std::string>()); });
    EXPECT_THROW(decode(nullName), store::NuskTypeError);
    // A body that ends before its count is reached.
    EXPECT_THROW(decode({0x37, 0x02, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0x1C, 0x40}), std::out_of_range);
}

TEST_F(StoredRecords, OrderBodyLackingARequiredFieldFails)
{
    // Re-encode a real order leaving out one field at a time: the optional
    // fields may go, every other one is required.
    const OrderModel order = sampleOrder();
    const store::Value full = store::Value::record(order);
    const Bytes bytes = encode(full);
    // Reads past the 0x2C tag into the field map, so each real field value can be written again
    // below.
    store::BinaryReader reader(bytes, registry());
    ASSERT_EQ(reader.readByte(), 0x2C);
    const auto fields = nusk::RecordFields::read(reader);
    const std::vector<int> optional = {13, 14, 15, 16, 25};
    for (int skipped : {24, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
             21, 22, 23, 25}) {
        // The count is 24 because exactly one of the 25 fields is left out. The rest are written
        // in the encoder's order, with 24 first.
        const Bytes without = bodyWithTag(0x2C, 24, [&](nusk::RecordWriter& f) {
            for (int n : {24, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                     21, 22, 23, 25}) {
                if (n != skipped) {
                    f.field(n, *fields.find(n));
                }
            }
        });
        const bool isOptional
            = std::find(optional.begin(), optional.end(), skipped) != optional.end();
        if (isOptional) {
            EXPECT_NO_THROW(decode(without)) << "field " << skipped;
        } else {
            EXPECT_THROW(decode(without), store::NuskTypeError) << "field " << skipped;
        }
    }
}

TEST_F(StoredRecords, OrderFieldOfAnotherKindFails)
{
    const OrderModel order = sampleOrder();
    const Bytes bytes = encode(store::Value::record(order));
    store::BinaryReader reader(bytes, registry());
    reader.readByte();
    const auto fields = nusk::RecordFields::read(reader);
    const std::pair<int, store::Value> wrong[] = {
        {8, store::Value("350000")},
        {22, store::Value(1)},
        {2, store::Value::record(ValueLabelModel {})},
        {17, store::Value(1)},
        {15, store::Value("12")},
        {3, store::Value()},
    };
    for (const auto& [number, value] : wrong) {
        // The count is 26: all 25 real fields, then one repeated number holding a value of the
        // wrong kind. Because a repeated number keeps its later value, the decoder sees only the
        // wrong one, including a null for field 3.
        const Bytes changed = bodyWithTag(0x2C, 26, [&](nusk::RecordWriter& f) {
            for (int n = 1; n <= 25; ++n) {
                f.field(n, *fields.find(n));
            }
            f.field(number, value); // the later entry wins
        });
        EXPECT_THROW(decode(changed), store::NuskTypeError) << "field " << number;
    }
}

TEST(StoredFieldKinds, EachFieldKindTakesItsTagAndReadsBackAsItself)
{
    using store::Value;
    // Whole-number and text lists get their own kinds, while a Number list becomes a general list.
    // Number(2) is stored as an int and Number(2.0) as a double, so the integer kind survives.
    EXPECT_EQ(nusk::toStoredValue(std::vector<std::int64_t> {1, 2}).kind(), Value::Kind::IntList);
    EXPECT_EQ(nusk::toStoredValue(std::vector<std::string> {"a"}).kind(), Value::Kind::StringList);
    EXPECT_EQ(nusk::toStoredValue(std::vector<Number> {1, 2.5}).kind(), Value::Kind::List);
    EXPECT_EQ(nusk::toStoredValue("text").kind(), Value::Kind::String);
    EXPECT_TRUE(nusk::toStoredValue(std::optional<bool>()).isNull());
    EXPECT_TRUE(nusk::toStoredValue(Number(2)).isInt());
    EXPECT_TRUE(nusk::toStoredValue(Number(2.0)).isDouble());

    const std::map<std::int64_t, Number> basket {{7, 2}, {3, 0.5}};
    const Value stored = nusk::toStoredValue(basket);
    ASSERT_EQ(stored.kind(), Value::Kind::Map);
    // The std::map is ordered by key, so key 3 comes first in the stored map.
    EXPECT_EQ(stored.asMap().front().key, Value(3));
    const auto back = nusk::fromStoredValue<std::map<std::int64_t, Number>>(stored);
    EXPECT_EQ(back, basket);
    EXPECT_TRUE(back.at(7).isInteger());
    EXPECT_FALSE(back.at(3).isInteger());

    // Text where a number is expected, and a text element inside an int list, both fail as type
    // errors rather than being converted.
    EXPECT_THROW(nusk::fromStoredValue<Number>(Value("1")), store::NuskTypeError);
    EXPECT_THROW(nusk::fromStoredValue<std::vector<std::int64_t>>(Value(store::List {Value("x")})),
        store::NuskTypeError);
}

TEST(StoredJson, AnyJsonValueConvertsToAStoredValueAndBack)
{
    const Json samples[] = {Json(nullptr), Json(1), Json(-2.5), Json(true), Json("t"),
        Json::parse(R"([1, [2, {"a": null}], "x"])"),
        Json::parse(R"({"b": 1, "a": {"c": [true, 1.0]}})")};
    for (const Json& j : samples) {
        // Compared through dump, so key order and the difference between 1 and 1.0 count. The int
        // and double checks below make that difference explicit.
        const Json back = nusk::valueToJson(nusk::jsonToValue(j));
        EXPECT_EQ(back.dump(), j.dump());
    }
    EXPECT_TRUE(nusk::jsonToValue(Json(1)).isInt());
    EXPECT_TRUE(nusk::jsonToValue(Json(1.0)).isDouble());
    // A record has no JSON form, so converting one throws.
    EXPECT_THROW(nusk::valueToJson(store::Value::record(IdNameModel {})), store::NuskTypeError);
}

} // namespace
} // namespace zorv

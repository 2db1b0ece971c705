// The stored forms of the finance, socket, remote-order and shift records,
// and the finance counterpart's JSON.
#include "features/finance/data/models/finance_operation_model_adapter.h"
#include "features/finance/data/models/store_account.h"
#include "features/orders/data/models/order_from_socket_model_adapter.h"
#include "features/sell/data/models/socket_message_model.h"
#include "features/shift/data/models/shift_model_adapter.h"
#include "record_codec.h"
#include "storage/nusk/stored_record.h"
#include "storage/nusk/type_ids.h"
#include "store/adapters/builtin_adapters.h"
#include "store/binary/binary_reader.h"
#include "store/binary/binary_writer.h"
#include "store/registry/type_registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zorv {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Mixing RecordCodec into the fixture lets each test call encode, decode, body and fieldNumbers
// directly.
class EdgeRecords : public ::testing::Test, public test::RecordCodec { };

TEST_F(EdgeRecords, FinanceOperationRoundTripsUnderFieldsOneToSix)
{
    const FinanceOperationModel op {.extraText = "x",
        .comment = "Ijara",
        .amount = 9'007'199'254'740'992,
        .isIncome = true,
        .sender = "Sender name 3",
        .senderType = "Sender Type"};
    EXPECT_EQ(roundTrip(op), op);
    const Bytes bytes = encode(store::Value::record(op));
    // The finance record's header starts with 65, and its six fields are numbered 1 to 6 in order.
    EXPECT_EQ(bytes[0], 65);
    EXPECT_EQ(fieldNumbers(bytes), (std::vector<int> {1, 2, 3, 4, 5, 6}));
}

TEST_F(EdgeRecords, BodiesWithoutARequiredFieldCannotBeRead)
{
    using Fill = std::function<void(nusk::RecordWriter&)>;
    struct Case {
        std::string what;
        int typeId;
        int count;
        Fill fill;
    };
    // Each case writes a body with the given type id and declared field count, filled by its
    // lambda. Every one must fail with NuskTypeError, either because a required field is missing
    // or because it has the wrong kind.
    const std::vector<Case> cases = {
        {"finance operation without field 4", nusk::TypeIds::FinanceOperationModel, 5,
            [](auto& f) {
                // Field 4 is skipped; in the next case it holds a bool, and field 3 holds the
                // amount as text instead of an integer.
                f.field(1, std::string(""))
                    .field(2, std::string(""))
                    .field(3, 5)
                    .field(5, std::string(""))
                    .field(6, std::string(""));
            }},
        {"finance amount as a text", nusk::TypeIds::FinanceOperationModel, 6,
            [](auto& f) {
                f.field(1, std::string(""))
                    .field(2, std::string(""))
                    .field(3, std::string("5"))
                    .field(4, true)
                    .field(5, std::string(""))
                    .field(6, std::string(""));
            }},
        {"shift without field 3", nusk::TypeIds::ShiftModel, 2,
            [](auto& f) { f.field(1, 1).field(5, std::string("a")); }},
        {"socket message without field 1", nusk::TypeIds::SocketMessageModel, 1,
            [](auto& f) { f.field(3, std::string("v")); }},
        {"socket message flag as an integer", nusk::TypeIds::SocketMessageModel, 2,
            [](auto& f) { f.field(1, std::string("t")).field(7, 1); }},
        {"remote order without title", nusk::TypeIds::OrderFromSocketModel, 2,
            [](auto& f) { f.field(0, 1).field(1, 2); }},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(decode(body(c.typeId, c.count, c.fill)), store::NuskTypeError) << c.what;
    }
}

TEST_F(EdgeRecords, BodyEndingBeforeItsCountFailsWithNotEnoughBytes)
{
    Bytes bytes = body(nusk::TypeIds::OrderFromSocketModel, 3,
        [](auto& f) { f.field(0, 1).field(1, 2).field(2, std::string("t")); });
    // Dropping the last three bytes leaves fewer bytes than the three declared fields need. The
    // read fails with std::out_of_range carrying kNotEnoughBytes, not with NuskTypeError.
    bytes.resize(bytes.size() - 3);
    try {
        decode(bytes);
        ADD_FAILURE() << "a cut body was read";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), store::kNotEnoughBytes);
    }
}

TEST_F(EdgeRecords, ShiftOptionalTextsReadBackEmptyWhenLeftOut)
{
    // Only fields 1, 3, 5 and 9 are present; the absent fields 7 and 11 read back as nullopt
    // rather than failing.
    const auto shift = decode(body(nusk::TypeIds::ShiftModel, 4, [](auto& f) {
        f.field(1, 1).field(3, 2).field(5, std::string("a")).field(9, std::string("c"));
    })).as<ShiftModel>();
    EXPECT_EQ(shift, (ShiftModel {1, 2, "a", std::nullopt, "c", std::nullopt}));

    const ShiftModel full {7, -8, "a", "b", "c", "d"};
    EXPECT_EQ(roundTrip(full), full);
    // A full shift writes all six odd field numbers from 1 to 11.
    EXPECT_EQ(
        fieldNumbers(encode(store::Value::record(full))), (std::vector<int> {1, 3, 5, 7, 9, 11}));
}

TEST_F(EdgeRecords, SocketMessageKeepsAnyValueAndEmptyOptionals)
{
    const SocketMessageModel message {.text = "hi", .value = store::StringList {"a", "b"}};
    const Bytes bytes = encode(store::Value::record(message));
    // All six fields are written even when the four optionals are empty.
    EXPECT_EQ(fieldNumbers(bytes), (std::vector<int> {1, 3, 5, 7, 9, 11}));
    EXPECT_EQ(decode(bytes).as<SocketMessageModel>(), message);

    // Field 3 holds the list as it is; the four optional fields are tag 0.
    store::BinaryReader reader(bytes, registry());
    // These skip the three header bytes (type tag, field count, number of the first field) and
    // field 1's value, leaving the reader on field 3's number.
    reader.readByte();
    reader.readByte();
    reader.readByte();
    reader.read();
    EXPECT_EQ(reader.readByte(), 3);
    EXPECT_EQ(reader.read(), store::Value(store::StringList {"a", "b"}));
    for (int number : {5, 7, 9, 11}) {
        EXPECT_EQ(reader.readByte(), number);
        EXPECT_EQ(reader.readByte(), 0) << "field " << number;
    }

    // A body with only field 1 reads back with a null value and every optional empty.
    const auto onlyText = decode(body(nusk::TypeIds::SocketMessageModel, 1, [](auto& f) {
        f.field(1, std::string("t"));
    })).as<SocketMessageModel>();
    EXPECT_EQ(onlyText, SocketMessageModel {.text = "t"});
    EXPECT_TRUE(onlyText.value.isNull());
}

TEST_F(EdgeRecords, SocketMessageTimeAcceptsBothStoredDateTimeKinds)
{
    const SocketMessageModel utc {.text = "t",
        .value = 5,
        .extraText = "e",
        .flag = false,
        .time = store::DateTime::fromMillisecondsSinceEpoch(1'700'000'000'123, true),
        .number = 9};
    EXPECT_EQ(roundTrip(utc), utc);

    // Field 9 also takes a DateTimeWithoutTZ record: 5'000 reads back as 5 milliseconds since the
    // epoch, so the stored value is divided by 1000.
    const auto local = decode(body(nusk::TypeIds::SocketMessageModel, 2, [](auto& f) {
        f.field(1, std::string("t"))
            .field(9, store::Value::record(store::DateTimeWithoutTZ(5'000)));
    })).as<SocketMessageModel>();
    ASSERT_TRUE(local.time.has_value());
    EXPECT_EQ(local.time->millisecondsSinceEpoch(), 5);
}

TEST_F(EdgeRecords, RemoteOrdersCompareByAllThreeFields)
{
    const OrderFromSocketModel a {.orderId = 12, .extraNumber = 1, .title = "Buyurtma"};
    EXPECT_EQ(roundTrip(a), a);
    // Only extraNumber differs (1 versus 2), yet the orders are unequal, so equality covers all
    // three fields.
    EXPECT_NE(a, (OrderFromSocketModel {.orderId = 12, .extraNumber = 2, .title = "Buyurtma"}));
    EXPECT_EQ(fieldNumbers(encode(store::Value::record(a))), (std::vector<int> {0, 1, 2}));
}

TEST(StoreAccount, SampleToJsonHasItsKeysInOrderAndAnEmptyType)
{
    const Json json = StoreAccount::sample(3).toJson();
    // The keys come out in this order. The amount 10000 is also given as "10 000". type is written
    // as an empty object even though its value is "Sender Type".
    EXPECT_EQ(json.dump(),
        R"({"id":3,"name":"Sender name 3","amount":10000,"amount_formatted":"10 000","type":{}})");
    EXPECT_EQ(StoreAccount::sample(3).type.value, "Sender Type");
    EXPECT_NE(StoreAccount::sample(3), StoreAccount::sample(4));
}

} // namespace
} // namespace zorv

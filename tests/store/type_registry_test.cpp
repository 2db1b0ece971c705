/*
 * Tests the type registry and value conversions. It checks which type ids an application may
 * register and how they shift on disk, and the exact bytes of the built-in date and big-number
 * adapters along with the errors their readers raise. It also checks how an adapter is picked for
 * a record with several registered bases, and how Value converts to and from typed lists,
 * optionals and vectors. The fixture registers the default adapters into a fresh registry whose
 * console lines are collected, and round-trips values through BinaryWriter and BinaryReader as hex
 * text.
 */
#include "store/adapters/builtin_adapters.h"
#include "store/binary/binary_reader.h"
#include "store/binary/binary_writer.h"
#include "store/binary/errors.h"
#include "store/registry/enum_adapter.h"
#include "store/registry/type_registry.h"
#include "store_test_util.h"
#include "test_records.h"

#include <gtest/gtest.h>

namespace zorv::store {

enum class Status { productSearch, loading, category };

struct Base1 {
    int x = 0;
    bool operator==(const Base1&) const = default;
};
struct Base2 {
    int y = 0;
    bool operator==(const Base2&) const = default;
};
struct Both : Base1, Base2 {
    bool operator==(const Both&) const = default;
};
// Lists the bases of Both as Base2 then Base1; the base-selection test below still expects Base1's
// adapter, the one registered first, to write Both.
template <> struct NuskRecordBases<Both> {
    using type = std::tuple<Base2, Base1>;
};

// Writes a marker byte, so tests see which adapter wrote a value.
template <class T> class MarkerAdapter final : public TypeAdapterOf<T> {
public:
    explicit MarkerAdapter(int id)
        : id_(id)
    { }
    int typeId() const override { return id_; }
    T readValue(BinaryReader& r) const override
    {
        // Consumes the marker byte that writeValue wrote and returns a default value, so only the
        // adapter's id is observable.
        r.readByte();
        return T {};
    }
    void writeValue(BinaryWriter& w, const T&) const override { w.writeByte(id_); }

private:
    int id_;
};

namespace {

using test::hexBytes;
using test::hexOf;

class TypeRegistryTest : public ::testing::Test {
protected:
    TypeRegistryTest() { registerDefaultAdapters(registry); }

    std::string valueHex(const Value& v)
    {
        BinaryWriter w(registry);
        w.write(v);
        return hexOf(w.toBytes());
    }
    Value read(const std::string& hex)
    {
        auto bytes = hexBytes(hex);
        BinaryReader r(bytes, registry);
        return r.read();
    }

    std::vector<std::string> console;
    // Console lines the registry emits, such as warnings, are collected here for assertions.
    TypeRegistryImpl registry {[this](const std::string& line) { console.push_back(line); }};
};

TEST_F(TypeRegistryTest, ApplicationIdsAreOffsetBy32WithinLimits)
{
    // Adapter id 0 is found under 32, and 223 under 255: application ids are shifted by 32, so 0
    // through 223 fill the one-byte range up to 255.
    registry.registerAdapter<IdName>(std::make_shared<IdNameAdapter>(0));
    EXPECT_NE(registry.findAdapterForTypeId(32), nullptr);
    registry.registerAdapter<Base1>(std::make_shared<MarkerAdapter<Base1>>(223));
    EXPECT_NE(registry.findAdapterForTypeId(255), nullptr);

    const struct {
        int id;
        const char* message;
    } refused[]
        = {{224, "NuskError: TypeId 224 not allowed."}, {-1, "NuskError: TypeId -1 not allowed."},
            {0, "NuskError: There is already a TypeAdapter for typeId 0."}};
    // Each case must throw NuskError with the exact message: 224 lies above the range, -1 below
    // it, and 0 is already taken. FAIL() is reached only if nothing was thrown.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.id);
        try {
            registry.registerAdapter<Base2>(std::make_shared<MarkerAdapter<Base2>>(c.id));
            FAIL();
        } catch (const NuskError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The first registration of id 0 stays.
    EXPECT_EQ(registry.findAdapterForTypeId(32)->kind, &RecordType::of<IdName>());
    // None of the refused attempts left a Base2 adapter behind.
    EXPECT_EQ(registry.findAdapterForValue(Value::record(Base2 {})), nullptr);
}

TEST_F(TypeRegistryTest, BuiltInAdapterBodies)
{
    // The two DateTime values differ only in their UTC flag, and so do the last bytes.
    EXPECT_EQ(valueHex(Value::record(DateTime {0, true})), "12 00 00 00 00 00 00 00 00 01");
    EXPECT_EQ(valueHex(Value::record(DateTime {0, false})), "12 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(valueHex(Value::record(BigInt::parse("-12345"))), "11 06 2D 31 32 33 34 35");
    // 1.5 ms before the epoch is stored as -1 ms.
    EXPECT_EQ(valueHex(Value::record(DateTime {-1500, true})),
        valueHex(Value::record(DateTime {-1000, true})));
}

TEST_F(TypeRegistryTest, TypeSixteenReadsBackAndIsWrittenAsSixteen)
{
    Value v = read("10 00 00 00 00 00 40 8F 40"); // 1000 ms
    // The leading byte 0x10 is type 16; the value reads back as the kind without a time zone, not
    // UTC, and is written again with that same byte.
    ASSERT_TRUE(v.is<DateTimeWithoutTZ>());
    EXPECT_EQ(v.as<DateTimeWithoutTZ>().millisecondsSinceEpoch(), 1000);
    EXPECT_FALSE(v.as<DateTimeWithoutTZ>().isUtc);
    EXPECT_EQ(valueHex(v), "10 00 00 00 00 00 40 8F 40");
    // It also is a date-time.
    EXPECT_TRUE(v.is<DateTime>());
    EXPECT_EQ(v.as<DateTime>().microsecondsSinceEpoch, 1'000'000);
}

TEST_F(TypeRegistryTest, BuiltInAdapterReadErrors)
{
    // 9e15 ms lies outside the date range; a type-18 value without its flag.
    EXPECT_THROW(read("12 00 00 C8 4E 67 6D 3F 43 01"), std::out_of_range);
    try {
        read("12 00 00 00 00 00 00 00 00");
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Not enough bytes available.");
    }
    // Type-17 bodies that do not parse, here a malformed one and an empty one, raise
    // invalid_argument rather than running out of bytes.
    EXPECT_THROW(read("11 02 31 41"), std::invalid_argument);
    EXPECT_THROW(read("11 00"), std::invalid_argument);
    BinaryWriter w(registry);
    // Writing this 256-digit value is refused with NuskError before any reader is involved.
    EXPECT_THROW(w.write(Value::record(BigInt::parse(std::string(256, '9')))), NuskError);
}

TEST_F(TypeRegistryTest, RecordLayoutAndEnumerationBytes)
{
    registry.registerAdapter<IdName>(std::make_shared<IdNameAdapter>());
    registry.registerAdapter<Status>(std::make_shared<EnumTypeAdapter<Status, 3, 27>>());
    // The first byte 0x37 is 55, the default IdNameAdapter id 23 plus 32, followed by the
    // adapter's field count and numbered fields.
    EXPECT_EQ(valueHex(Value::record(IdName {7, "A"})),
        "37 02 00 01 00 00 00 00 00 00 1C 40 01 04 01 00 00 00 41");
    EXPECT_EQ(valueHex(Value::record(Status::category)), "3B 02");
    EXPECT_EQ(read("37 02 00 01 00 00 00 00 00 00 1C 40 01 04 01 00 00 00 41").as<IdName>(),
        (IdName {7, "A"}));
    EXPECT_EQ(read("3B 02").as<Status>(), Status::category);
    // Byte 02 reads as category, the third enumerator, so 03 names no member and throws
    // out_of_range.
    EXPECT_THROW(read("3B 03"), std::out_of_range);
}

TEST_F(TypeRegistryTest, ExactKindBeatsBaseAndFirstRegisteredBaseWins)
{
    registry.registerAdapter<Base1>(std::make_shared<MarkerAdapter<Base1>>(1));
    registry.registerAdapter<Base2>(std::make_shared<MarkerAdapter<Base2>>(2));
    // Both derives from Base1 and Base2: the earlier registration writes it.
    EXPECT_EQ(valueHex(Value::record(Both {})), "21 01");
    registry.registerAdapter<Both>(std::make_shared<MarkerAdapter<Both>>(3));
    // Once Both has its own adapter, the exact kind wins: 0x23 is 35, id 3 plus 32.
    EXPECT_EQ(valueHex(Value::record(Both {})), "23 03");
    // Although a DateTimeWithoutTZ also counts as a DateTime, its own built-in adapter writes it,
    // with type byte 0x10.
    EXPECT_EQ(valueHex(Value::record(DateTimeWithoutTZ(0))), "10 00 00 00 00 00 00 00 00");
}

TEST_F(TypeRegistryTest, AdapterForEveryValueWarnsAndStillRegisters)
{
    // An adapter registered for Value matches every value, so it logs one warning but is kept. A
    // later lookup for an unrelated IdName record returns it with id 41, which is 9 plus 32.
    registry.registerAdapter<Value>(std::make_shared<MarkerAdapter<Base1>>(9));
    ASSERT_EQ(console.size(), 1U);
    EXPECT_EQ(
        console[0].rfind("Registering type adapters for dynamic type is must be avoided", 0), 0U);
    EXPECT_EQ(registry.findAdapterForValue(Value::record(IdName {}))->typeId, 41);
}

TEST(TypeAdapterIdentity, EqualByKindHashedByTypeId)
{
    IdNameAdapter a(1);
    IdNameAdapter b(2);
    MarkerAdapter<Base1> c(1);
    // Adapters of the same kind compare equal even with different ids, while the hash uses only
    // the type id, so a hashes like the int 1.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_EQ(std::hash<TypeAdapter> {}(a), std::hash<int> {}(1));
}

TEST(ValueConversions, TypedListsAcceptGeneralListsAndOptionals)
{
    // A general list converts to IntList when every element is an int; a string element throws
    // NuskTypeError instead.
    EXPECT_EQ(Value(List {Value(1), Value(2)}).to<IntList>(), (IntList {1, 2}));
    EXPECT_EQ(Value(IntList {3}).to<IntList>(), (IntList {3}));
    EXPECT_EQ(Value().to<std::optional<std::string>>(), std::nullopt);
    EXPECT_EQ(Value("a").to<std::optional<std::string>>(), "a");
    EXPECT_THROW(Value("a").to<std::int64_t>(), NuskTypeError);
    EXPECT_THROW(Value(List {Value("x")}).to<IntList>(), NuskTypeError);
    const auto records = Value::from(std::vector<IdName> {{1, "a"}, {2, "b"}});
    EXPECT_EQ(records.to<std::vector<IdName>>(), (std::vector<IdName> {{1, "a"}, {2, "b"}}));
    // A record of one kind cannot be read as an unrelated record kind.
    EXPECT_THROW(Value::record(IdName {}).as<Base1>(), NuskTypeError);
}

TEST(ValueConversions, VectorsTakeTheTypedListOfTheirDeclaredElementType)
{
    // Signed and unsigned integer widths all map to IntList, float maps to DoubleList, uint8_t
    // maps to Bytes, and records map to a general List.
    EXPECT_EQ(Value::from(std::vector<int> {1, -2}).kind(), Value::Kind::IntList);
    EXPECT_EQ(Value::from(std::vector<unsigned> {7}).kind(), Value::Kind::IntList);
    EXPECT_EQ(Value::from(std::vector<short> {3}).kind(), Value::Kind::IntList);
    EXPECT_EQ(Value::from(std::vector<float> {0.5F}).kind(), Value::Kind::DoubleList);
    EXPECT_EQ(Value::from(std::vector<bool> {true}).kind(), Value::Kind::BoolList);
    EXPECT_EQ(Value::from(std::vector<std::string> {"a"}).kind(), Value::Kind::StringList);
    EXPECT_EQ(Value::from(std::vector<std::uint8_t> {1}).kind(), Value::Kind::Bytes);
    EXPECT_EQ(Value::from(std::vector<IdName> {}).kind(), Value::Kind::List);

    // And back, from the typed list or from a general list of the same values.
    EXPECT_EQ(
        Value::from(std::vector<int> {1, -2}).to<std::vector<int>>(), (std::vector<int> {1, -2}));
    // Each element of the general list is converted to the requested unsigned element type.
    EXPECT_EQ(Value(List {Value(4)}).to<std::vector<unsigned>>(), (std::vector<unsigned> {4}));
    EXPECT_EQ(Value::from(std::vector<float> {0.5F}).to<std::vector<float>>(),
        (std::vector<float> {0.5F}));
    EXPECT_THROW(Value(StringList {"x"}).to<std::vector<int>>(), NuskTypeError);
}

} // namespace
} // namespace zorv::store

/*
 * Checks the frame format both ways: a BinaryWriter on a registry loaded with the default adapters
 * encodes values, keys and whole frames, and a BinaryReader on the same registry decodes them. A
 * frame, as withCrc builds it, is a little-endian four-byte length, the key and value content,
 * then a little-endian CRC-32 over the length and content. readFrame gives no frame for a short
 * buffer, a bad length or a wrong checksum, but throws when the checksum holds and the content
 * cannot be decoded. Other tests pin the writer's limits, nesting limits, UTF-8 checks, buffer
 * growth, frame equality and Crc32 itself.
 */
#include "store/adapters/builtin_adapters.h"
#include "store/binary/binary_reader.h"
#include "store/binary/binary_writer.h"
#include "store/binary/crc32.h"
#include "store/binary/errors.h"
#include "store/registry/type_registry.h"
#include "store_test_util.h"
#include "utils/platform/compiler_warnings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace zorv::store {
namespace {

using test::hexBytes;
using test::hexOf;

// Each helper makes its own writer, so bytes from one call never run into the next.
class BinaryFormat : public ::testing::Test {
protected:
    BinaryFormat() { registerDefaultAdapters(registry); }

    // Also checks that the length writeFrame returns equals the number of bytes it wrote.
    std::string frameHex(const Frame& frame)
    {
        BinaryWriter w(registry);
        const auto len = w.writeFrame(frame);
        EXPECT_EQ(len, w.size());
        return hexOf(w.toBytes());
    }
    std::string valueHex(const Value& value)
    {
        BinaryWriter w(registry);
        w.write(value);
        return hexOf(w.toBytes());
    }
    // The bytes are copied into a vector the reader reads from, and the reader must stop with no
    // bytes left, so a value that decodes but takes the wrong number of bytes still fails.
    Value readBack(const Value& value)
    {
        BinaryWriter w(registry);
        w.write(value);
        std::vector<std::uint8_t> bytes(w.toBytes().begin(), w.toBytes().end());
        BinaryReader r(bytes, registry);
        Value out = r.read();
        EXPECT_EQ(r.availableBytes(), 0U);
        return out;
    }

    // The string callback the registry is built with does nothing in these tests.
    TypeRegistryImpl registry {[](const std::string&) {}};
};

// One worked frame: a name for the trace, the frame, and the exact hex it must encode to.
struct FrameExample {
    const char* name;
    Frame frame;
    const char* hex;
};

TEST_F(BinaryFormat, FrameExamplesEncodeToTheirBytesAndDecodeBack)
{
    const FrameExample examples[] = {
        {"deletion of int key 5", Frame::deletion(5), "0D 00 00 00 00 05 00 00 00 CB 03 98 20"},
        {"text key a storing true", Frame::valueFrame("a", true),
            "0D 00 00 00 01 01 61 03 01 6E 7F A5 87"},
        {"text key x storing null", Frame::valueFrame("x", Value()),
            "0C 00 00 00 01 01 78 00 8A 34 15 6C"},
        {"int key 0 storing 1", Frame::valueFrame(0, 1),
            "16 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 F0 3F 13 F7 65 F2"},
        {"text key lang storing uz", Frame::valueFrame("lang", "uz"),
            "15 00 00 00 01 04 6C 61 6E 67 04 02 00 00 00 75 7A 1A 6E FB 85"},
    };
    // Each example is checked both ways: encoded to its exact hex, then decoded from that hex.
    for (const auto& ex : examples) {
        SCOPED_TRACE(ex.name);
        EXPECT_EQ(frameHex(ex.frame), ex.hex);

        const auto bytes = hexBytes(ex.hex);
        BinaryReader r(bytes, registry);
        auto frame = r.readFrame(0);
        ASSERT_TRUE(frame.has_value());
        EXPECT_EQ(frame->key, ex.frame.key);
        EXPECT_EQ(frame->deleted, ex.frame.deleted);
        EXPECT_EQ(frame->value, ex.frame.value);
        // The stored length counts the whole frame, so it equals the byte count, and the reader
        // ends exactly at the frame's end.
        EXPECT_EQ(frame->length, bytes.size());
        EXPECT_EQ(frame->offset, 0);
        EXPECT_EQ(r.offset(), bytes.size());
    }
}

// A null value and a deletion are told apart by the deleted flag, not by the value, so a key set
// to null stays present.
TEST_F(BinaryFormat, NullValueFrameIsNotADeletion)
{
    const auto bytes = hexBytes("0C 00 00 00 01 01 78 00 8A 34 15 6C");
    BinaryReader r(bytes, registry);
    auto frame = r.readFrame(0);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->deleted);
    EXPECT_TRUE(frame->value.isNull());
}

TEST_F(BinaryFormat, EveryTagRoundTrips)
{
    Map map {{Value("a"), Value(1)}, {Value(2), Value(List {Value(), Value(true)})}};
    const struct {
        const char* name;
        Value value;
        int tag;
    } cases[] = {
        {"null", Value(), 0},
        {"int", Value(-7), 1},
        {"double", Value(1.0), 2},
        {"bool", Value(false), 3},
        {"text", Value("héllo ✓ 𝄞"), 4},
        {"bytes", Value(Bytes {0, 1, 255}), 5},
        {"int list", Value(IntList {1, 2}), 6},
        {"double list", Value(DoubleList {0.5, -2.25}), 7},
        {"bool list", Value(BoolList {true, false, true}), 8},
        {"text list", Value(StringList {"", "b"}), 9},
        {"general list", Value(List {Value(1), Value("x"), Value()}), 10},
        {"map", Value(map), 11},
        {"date-time utc", Value::record(DateTime {1'000'000, true}), 18},
        {"date-time local", Value::record(DateTime {-2'000, false}), 18},
        {"date-time without zone", Value::record(DateTimeWithoutTZ(5'000)), 16},
        {"big int", Value::record(BigInt::parse("-123456789012345678901234567890")), 17},
    };
    // The first byte is the tag. Both date-time forms share one tag, and the form without a zone
    // has its own. Each value must come back equal and of the same kind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BinaryWriter w(registry);
        w.write(c.value);
        EXPECT_EQ(w.toBytes()[0], c.tag);
        Value back = readBack(c.value);
        EXPECT_EQ(back, c.value);
        EXPECT_EQ(back.kind(), c.value.kind());
    }
}

TEST_F(BinaryFormat, NumbersKeepTheirKindAndIntegerPrecision)
{
    EXPECT_EQ(readBack(Value(-7)).asInt(), -7);
    Value real = readBack(Value(1.0));
    EXPECT_TRUE(real.isDouble());
    // 1.0 reads back as a double, not as the integer 1.
    EXPECT_EQ(valueHex(Value(1.0)), "02 00 00 00 00 00 00 F0 3F");
}

// An integer is stored as a double, exact up to 2^53 in magnitude: every integer up to there
// reads back as written, and every one beyond is refused, not rounded to a neighbour (2^53 + 1
// would become 2^53), alone or in a list of integers.
TEST_F(BinaryFormat, IntegersReadBackAsWrittenOrAreRefused)
{
    // 2^53, the largest magnitude at which every integer still has an exact double.
    const std::int64_t twoTo53 = 9007199254740992;
    for (const std::int64_t kept : {twoTo53, -twoTo53, twoTo53 - 1, -twoTo53 + 1}) {
        SCOPED_TRACE(kept);
        EXPECT_EQ(readBack(Value(kept)).asInt(), kept);
        EXPECT_EQ(readBack(Value(IntList {0, kept})).asIntList(), (IntList {0, kept}));
    }
    for (const std::int64_t refused : {twoTo53 + 1, -twoTo53 - 1, twoTo53 + 2, -twoTo53 - 2,
             std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
        SCOPED_TRACE(refused);
        const std::string message = "NuskError: Integers are stored exactly only up to 2^53 in "
                                    "magnitude, got "
            + std::to_string(refused) + ".";
        // Each refused integer is tried alone and inside an IntList, and both must fail with the
        // same message naming the number.
        for (const Value& value : {Value(refused), Value(IntList {0, refused})}) {
            BinaryWriter w(registry);
            try {
                w.write(value);
                ADD_FAILURE() << "stored";
            } catch (const NuskError& e) {
                EXPECT_EQ(e.what(), message);
            }
        }
    }
}

// An IntList and a general List holding the same numbers get different encodings. A vector of
// optional integers becomes a general list, since it can hold nulls.
TEST_F(BinaryFormat, ListTagFollowsTheDeclaredElementType)
{
    EXPECT_EQ(valueHex(Value(IntList {1, 2})),
        "06 02 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 40");
    EXPECT_EQ(valueHex(Value(List {Value(1), Value(2)})),
        "0A 02 00 00 00 01 00 00 00 00 00 00 F0 3F 01 00 00 00 00 00 00 00 40");
    EXPECT_EQ(valueHex(Value::from(std::vector<std::optional<std::int64_t>> {1, std::nullopt})),
        "0A 02 00 00 00 01 00 00 00 00 00 00 F0 3F 00");
}

// A map keeps its insertion order rather than sorting its keys: "z", "a", 0 come back in that
// order.
TEST_F(BinaryFormat, EmptyMapAndMapOrder)
{
    EXPECT_EQ(valueHex(Value(Map {})), "0B 00 00 00 00");
    Map map {{Value("z"), Value(1)}, {Value("a"), Value(2)}, {Value(0), Value(3)}};
    const Value backValue = readBack(Value(map));
    const Map& back = backValue.asMap();
    ASSERT_EQ(back.size(), 3U);
    EXPECT_EQ(back[0].key, Value("z"));
    EXPECT_EQ(back[1].key, Value("a"));
    EXPECT_EQ(back[2].key, Value(0));
}

// An empty text key is accepted and takes only two bytes.
TEST_F(BinaryFormat, EmptyTextKeyIsKindOneWithCountZero)
{
    BinaryWriter w(registry);
    w.writeKey(Key(""));
    EXPECT_EQ(hexOf(w.toBytes()), "01 00");
}

// Every byte of a valid frame is flipped with three different masks. Each altered copy must either
// throw or make readFrame return nothing; it must never yield a frame.
TEST_F(BinaryFormat, ChangingAnyByteOfAFrameMakesItUnreadable)
{
    BinaryWriter w(registry);
    w.writeFrame(Frame::valueFrame("lang", "uz"));
    const std::vector<std::uint8_t> good(w.toBytes().begin(), w.toBytes().end());
    for (std::size_t i = 0; i < good.size(); ++i) {
        for (int flip : {0x01, 0x80, 0xFF}) {
            auto bytes = good;
            bytes[i] ^= static_cast<std::uint8_t>(flip);
            BinaryReader r(bytes, registry);
            std::optional<Frame> frame;
            try {
                frame = r.readFrame(0);
            } catch (const std::exception&) {
                continue; // a length change can only shorten to bytes that fail to decode
            }
            EXPECT_FALSE(frame.has_value()) << "byte " << i << " flip " << flip;
        }
    }
}

// A frame around `content` (what lies between the length field and the
// checksum), with a correct length and checksum.
std::vector<std::uint8_t> withCrc(const std::vector<std::uint8_t>& content)
{
    // The length counts the four length bytes and the four checksum bytes besides the content: the
    // nine content bytes in the gap test give 17.
    const auto length = static_cast<std::uint32_t>(content.size() + 8);
    std::vector<std::uint8_t> body;
    // Little-endian, low byte first, in the same order as the checksum below.
    for (int i = 0; i < 4; ++i) {
        body.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    }
    ZORV_GCC12_FALSE_COPY_WARNINGS_OFF
    body.insert(body.end(), content.begin(), content.end());
    ZORV_GCC12_FALSE_COPY_WARNINGS_ON
    const std::uint32_t crc = Crc32::compute(body);
    for (int i = 0; i < 4; ++i) {
        body.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    }
    return body;
}

TEST_F(BinaryFormat, GapBetweenValueAndChecksumIsPassedOver)
{
    // int key 1, value true, two stray bytes, then the checksum.
    auto bytes = withCrc(hexBytes("00 01 00 00 00 03 01 AA BB"));
    // One byte past the frame checks that the reader stops at the frame's length rather than at
    // the end of the buffer.
    bytes.push_back(0x42); // next frame would start here
    BinaryReader r(bytes, registry);
    auto frame = r.readFrame(0);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->value, Value(true));
    // The offset reaches 17, the full frame length, so the stray bytes between the value and the
    // checksum are skipped. The limit still covers the whole buffer.
    EXPECT_EQ(r.offset(), 17U);
    EXPECT_EQ(r.limit(), bytes.size());
}

TEST_F(BinaryFormat, UndecodableFramesWithGoodChecksumThrow)
{
    const struct {
        const char* name;
        const char* body;
        const char* message;
    } cases[] = {
        {"length 8 has no key", "", "Not enough bytes available."},
        {"bad key kind", "07 00",
            "NuskError: Unsupported key type. Frame might be "
            "corrupted."},
        {"value runs into checksum", "00 01 00 00 00 04 05 00",
            "Not enough bytes "
            "available."},
        {"unknown type id", "00 01 00 00 00 0D",
            "NuskError: Cannot read, unknown "
            "typeId: 13. Did you forget to "
            "register an adapter?"},
        {"malformed utf-8 key", "01 02 C3 28",
            "NuskError: Malformed UTF-8 in a "
            "text key."},
        {"non-integer in int slot", "00 01 00 00 00 01 00 00 00 00 00 00 F8 3F",
            "NuskError: Stored number is not an integer within 2^53: 1.500000."},
        {"huge list count", "00 01 00 00 00 0A FF FF FF FF",
            "Not enough bytes "
            "available."},
    };
    // Every body gets a correct length and checksum, so readFrame passes its integrity check and
    // must throw the exact decode message, unlike the bad-length cases below, which return
    // nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = withCrc(hexBytes(c.body));
        BinaryReader r(bytes, registry);
        try {
            r.readFrame(0);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(BinaryFormat, ReadFrameReturnsNoneForShortOrBadLength)
{
    const char* cases[] = {"", "0D 00 00", "07 00 00 00 00 00 00", "FF 00 00 00 00 05 00 00 00"};
    for (const char* hex : cases) {
        SCOPED_TRACE(hex);
        auto bytes = hexBytes(hex);
        BinaryReader r(bytes, registry);
        EXPECT_FALSE(r.readFrame(0).has_value());
        // Nothing is consumed: the offset stays at 0 on every rejected case.
        EXPECT_EQ(r.offset(), 0U);
    }
}

// Starts at 4096 bytes, and 4000 fit. At 4200 bytes, twice the need is 8400, and the next power of
// two is 16384. Bytes written before the growth keep their values.
TEST_F(BinaryFormat, WriterGrowsToThePowerOfTwoOfTwiceTheNeed)
{
    BinaryWriter w(registry);
    EXPECT_EQ(w.capacity(), 4096U);
    w.writeByteList(std::vector<std::uint8_t>(4000, 1), false);
    EXPECT_EQ(w.capacity(), 4096U);
    w.writeByteList(std::vector<std::uint8_t>(200, 2), false);
    EXPECT_EQ(w.capacity(), 16384U);
    EXPECT_EQ(w.size(), 4200U);
    EXPECT_EQ(w.toBytes()[3999], 1);
    EXPECT_EQ(w.toBytes()[4000], 2);
}

// Each case must throw NuskError. The two lines after the loop show that the bounds are inclusive:
// key 4294967295 and a 255-byte text key are accepted.
TEST_F(BinaryFormat, WriterRefusesWhatTheFormatCannotHold)
{
    const struct {
        const char* name;
        Frame frame;
    } cases[] = {
        {"negative int key", Frame::valueFrame(-1, 1)},
        {"int key above uint32", Frame::valueFrame(std::int64_t {4294967296}, 1)},
        {"text key of 256 bytes", Frame::valueFrame(std::string(256, 'k'), 1)},
        {"malformed utf-8 text", Frame::valueFrame(1, std::string("\xC3\x28"))},
        {"integer beyond 2^53", Frame::valueFrame(1, (std::int64_t {1} << 53) + 2)},
        {"unregistered record", Frame::valueFrame(1, Value::record(std::string("x")))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BinaryWriter w(registry);
        EXPECT_THROW(w.writeFrame(c.frame), NuskError);
    }
    BinaryWriter w(registry);
    EXPECT_NO_THROW(w.writeFrame(Frame::valueFrame(std::int64_t {4294967295}, 1)));
    EXPECT_NO_THROW(w.writeFrame(Frame::valueFrame(std::string(255, 'k'), 1)));
}

// The error message carries the record's C++ type name, here Unregistered.
TEST_F(BinaryFormat, UnknownTypeMessageNamesTheType)
{
    struct Unregistered {
        bool operator==(const Unregistered&) const = default;
    };
    BinaryWriter w(registry);
    try {
        w.write(Value::record(Unregistered {}));
        FAIL();
    } catch (const NuskError& e) {
        EXPECT_STREQ(e.what(),
            "NuskError: Cannot write, unknown type: Unregistered. Did you "
            "forget to register an adapter?");
    }
}

// Nesting is limited both ways: the writer refuses 300 levels of lists, and the reader refuses
// 100000 nested one-element general lists ending in a zero byte.
TEST_F(BinaryFormat, DeeplyNestedValuesAreRefusedBothWays)
{
    Value v(1);
    for (int i = 0; i < 300; ++i) {
        v = Value(List {v});
    }
    BinaryWriter w(registry);
    EXPECT_THROW(w.write(v), NuskError);

    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 100000; ++i) {
        for (auto b : hexBytes("0A 01 00 00 00")) {
            bytes.push_back(b);
        }
    }
    bytes.push_back(0);
    BinaryReader r(bytes, registry);
    EXPECT_THROW(r.read(), NuskError);
}

TEST_F(BinaryFormat, MalformedUtf8TextsAreRejected)
{
    const char* bad[] = {"04 01 00 00 00 80", "04 02 00 00 00 C0 80", "04 03 00 00 00 ED A0 80",
        "04 04 00 00 00 F4 90 80 80", "09 01 00 00 00 01 00 00 00 FF"};
    // Each text, alone or inside a text list, must make read throw NuskError.
    for (const char* hex : bad) {
        SCOPED_TRACE(hex);
        auto bytes = hexBytes(hex);
        BinaryReader r(bytes, registry);
        EXPECT_THROW(r.read(), NuskError);
    }
}

// "123456789" must give the well-known CRC-32 check value. An empty range gives 0, and the start
// and length overload must give the same value for the digits at offset 1 of a padded buffer.
TEST(Crc32, MatchesTheStandardCheckValue)
{
    const std::string check = "123456789";
    std::vector<std::uint8_t> bytes(check.begin(), check.end());
    EXPECT_EQ(Crc32::compute(bytes), 0xCBF43926U);
    EXPECT_EQ(Crc32::compute(bytes, 0, 0), 0U);
    // A range inside a larger buffer.
    std::vector<std::uint8_t> padded = {0xAA};
    padded.insert(padded.end(), bytes.begin(), bytes.end());
    EXPECT_EQ(Crc32::compute(padded, 1, 9), 0xCBF43926U);
}

TEST(Crc32, AcceleratedFormAgreesWithTheByteTableForEveryLengthAndStart)
{
    // A fixed seed makes every run test the same bytes.
    std::mt19937 random(1);
    std::vector<std::uint8_t> bytes(1200);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(random());
    }
    for (std::size_t start = 0; start < 17; ++start) {
        // Lengths step by 1 + length / 16: every length up to 16, then 18, 20 and so on, with
        // larger gaps further out. This covers all small sizes and starts 0 to 16 without testing
        // every length.
        for (std::size_t length = 0; length + start <= bytes.size(); length += 1 + length / 16) {
            const auto range = std::span<const std::uint8_t>(bytes).subspan(start, length);
            ASSERT_EQ(
                Crc32::compute(bytes, start, length), Crc32::computeWithoutAcceleration(range))
                << "start " << start << " length " << length;
        }
    }
}

// Equality ignores the offset but not the length. The text forms are fixed: an unset length prints
// as null and an unset offset as -1.
TEST(FrameValue, EqualityIgnoresOffsetAndTextFormsAreStable)
{
    Frame a = Frame::valueFrame(1, "v");
    Frame b = a;
    b.offset = 99;
    EXPECT_EQ(a, b);
    b.length = 10;
    EXPECT_NE(a, b);
    EXPECT_EQ(Frame::deletion("k").toString(), "Frame.deleted(key: k, length: null)");
    a.length = 7;
    EXPECT_EQ(a.toString(), "Frame(key: 1, value: v, length: 7, offset: -1)");
}

} // namespace
} // namespace zorv::store

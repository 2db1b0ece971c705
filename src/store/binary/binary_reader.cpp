/*
 * Decodes the store's binary format. read() takes a tag byte and passes control to the typed
 * readers. These read a uint32 count unless the caller gives one, and for list and map elements
 * they recurse through read(). Tags that are not built in go to an adapter from the type registry,
 * which reads its body back through this same reader. readFrame checks a frame's length and
 * checksum, then narrows limit_ to the frame's key and value so that every nested read stays
 * inside the frame. It restores the limit afterwards.
 */
#include "store/binary/binary_reader.h"

#include "store/binary/crc32.h"
#include "store/binary/errors.h"
#include "store/binary/format.h"
#include "store/object/nusk_list.h"
#include "store/registry/type_registry.h"
#include "store/util/utf8.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace zorv::store {
namespace {

std::uint32_t loadUint32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
        | std::uint32_t(p[3]) << 24;
}

} // namespace

BinaryReader::BinaryReader(std::span<const std::uint8_t> buffer, const TypeRegistryImpl& registry)
    : buffer_(buffer)
    , typeRegistry_(registry)
    , limit_(buffer.size())
{ }

void BinaryReader::throwNotEnoughBytes()
{
    throw std::out_of_range(kNotEnoughBytes);
}

void BinaryReader::throwNotAnInteger(double d)
{
    throw NuskError("Stored number is not an integer within 2^53: " + std::to_string(d) + ".");
}

// Uses the caller's count when given, otherwise reads a uint32, and rejects any count whose
// elements could not fit in the bytes left, before a caller reserves memory for them. Example: a
// count of 1,000,000 for an int list with 100 bytes left fails because 100 / 8 = 12. Dividing
// instead of multiplying keeps the test free of overflow, and a minimum of 0 skips it.
std::size_t BinaryReader::readCount(
    std::optional<std::size_t> given, std::size_t minBytesPerElement)
{
    const std::size_t count = given ? *given : readUint32();
    if (minBytesPerElement > 0 && count > availableBytes() / minBytesPerElement) {
        throw std::out_of_range(kNotEnoughBytes);
    }
    return count;
}

std::string_view BinaryReader::readStringView()
{
    // Not passed through readCount, because viewBytes' own bound check already rejects a count
    // beyond the bytes left, and nothing is allocated before that check.
    const std::size_t n = readUint32();
    auto bytes = viewBytes(n);
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    utf8::check(text, "a text");
    return text;
}

std::string BinaryReader::readString(std::optional<std::size_t> byteCount)
{
    const std::size_t n = readCount(byteCount, 1);
    auto bytes = viewBytes(n);
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    utf8::check(text, "a text");
    return std::string(text);
}

Bytes BinaryReader::readByteList(std::optional<std::size_t> length)
{
    const std::size_t n = readCount(length, 1);
    auto bytes = viewBytes(n);
    return Bytes(bytes.begin(), bytes.end());
}

IntList BinaryReader::readIntList(std::optional<std::size_t> length)
{
    const std::size_t n = readCount(length, 8);
    IntList list;
    list.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        list.push_back(readInt());
    }
    return list;
}

DoubleList BinaryReader::readDoubleList(std::optional<std::size_t> length)
{
    const std::size_t n = readCount(length, 8);
    DoubleList list;
    list.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        list.push_back(readDouble());
    }
    return list;
}

BoolList BinaryReader::readBoolList(std::optional<std::size_t> length)
{
    const std::size_t n = readCount(length, 1);
    BoolList list;
    list.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        list.push_back(readBool());
    }
    return list;
}

StringList BinaryReader::readStringList(std::optional<std::size_t> length)
{
    const std::size_t n = readCount(length, 4);
    StringList list;
    list.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        list.push_back(readString());
    }
    return list;
}

List BinaryReader::readList(std::optional<std::size_t> length)
{
    const std::size_t n = readCount(length, 1);
    List list;
    list.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        list.push_back(read());
    }
    return list;
}

Map BinaryReader::readMap(std::optional<std::size_t> length)
{
    // Each entry is two tagged values, key then value, so it takes at least 2 bytes. Entries keep
    // their stored order in a vector, and duplicate keys are not merged.
    const std::size_t n = readCount(length, 2);
    Map map;
    map.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        Value key = read();
        Value value = read();
        map.push_back(MapEntry {std::move(key), std::move(value)});
    }
    return map;
}

NuskListPtr BinaryReader::readNuskList()
{
    // Every key takes at least 2 bytes (kind byte and a one-byte count).
    const std::size_t count = readUint32();
    const std::size_t nameLength = static_cast<std::size_t>(readByte());
    auto nameBytes = viewBytes(nameLength);
    // One character per byte, codes 0..255: Latin-1, re-encoded as UTF-8.
    std::string name;
    for (std::uint8_t c : nameBytes) {
        if (c < 0x80) {
            name.push_back(static_cast<char>(c));
        } else {
            // A code from 0x80 to 0xFF becomes two UTF-8 bytes; 0xE9, for example, gives 0xC0 | 3
            // = 0xC3 and 0x80 | 0x29 = 0xA9.
            name.push_back(static_cast<char>(0xC0 | (c >> 6)));
            name.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    // Checked against the bytes left after the name, before the vector reserves room for count
    // keys.
    if (count > availableBytes() / 2) {
        throw std::out_of_range(kNotEnoughBytes);
    }
    std::vector<Key> keys;
    keys.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        keys.push_back(readKey());
    }
    return std::make_shared<NuskListImpl>(std::move(name), std::move(keys), &typeRegistry_);
}

BinaryReader::Nesting::Nesting(BinaryReader& reader)
    : reader_(reader)
{
    // The test comes before the increment, and a throwing constructor never runs the destructor,
    // so a rejected level leaves depth_ unchanged.
    if (reader_.depth_ >= format::kMaxNestingDepth) {
        throw NuskError("Stored value is nested more than "
            + std::to_string(format::kMaxNestingDepth) + " levels deep.");
    }
    ++reader_.depth_;
}

Value BinaryReader::read()
{
    // Held for the whole call, so every value read inside it, including those an adapter reads,
    // counts one level deeper until this call returns or throws.
    const Nesting nesting(*this);

    const int tag = readByte();
    switch (tag) {
    case format::kTagNull:
        return Value();
    case format::kTagInt:
        return Value(readInt());
    case format::kTagDouble:
        return Value(readDouble());
    case format::kTagBool:
        return Value(readBool());
    case format::kTagString:
        return Value(readString());
    case format::kTagByteList:
        return Value(readByteList());
    case format::kTagIntList:
        return Value(readIntList());
    case format::kTagDoubleList:
        return Value(readDoubleList());
    case format::kTagBoolList:
        return Value(readBoolList());
    case format::kTagStringList:
        return Value(readStringList());
    case format::kTagList:
        return Value(readList());
    case format::kTagMap:
        return Value(readMap());
    case format::kTagNuskList:
        return Value(readNuskList());
    default: {
        // Tags not built into the format are type ids of registered records. The adapter reads the
        // body through this reader, so its nested reads stay bound by the same limit and depth.
        const ResolvedAdapter* resolved = typeRegistry_.findAdapterForTypeId(tag);
        if (resolved == nullptr) {
            throw NuskError("Cannot read, unknown typeId: " + std::to_string(tag)
                + ". Did you forget to register an adapter?");
        }
        return resolved->adapter->read(*this);
    }
    }
}

Key BinaryReader::readKey()
{
    const int kind = readByte();
    if (kind == format::kKeyKindInt) {
        // Stored as four unsigned bytes, so an int key always comes back between 0 and 4294967295.
        return Key(static_cast<std::int64_t>(readUint32()));
    }
    if (kind == format::kKeyKindString) {
        const auto n = static_cast<std::size_t>(readByte());
        auto bytes = viewBytes(n);
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        utf8::check(text, "a text key");
        return Key(std::string(text));
    }
    throw NuskError("Unsupported key type. Frame might be corrupted.");
}

void BinaryReader::limitAvailableBytes(std::size_t bytes)
{
    require(bytes);
    limit_ = offset_ + bytes;
}

std::optional<Frame> BinaryReader::readFrame(std::int64_t frameOffset)
{
    const std::size_t start = offset_;
    if (availableBytes() < format::kFrameLengthSize) {
        return std::nullopt;
    }
    const std::uint32_t length = loadUint32(buffer_.data() + start);
    // A length below the minimum, or one reaching past the bytes left, gives no frame. Both sides
    // of the second test drop the length field, which the test above guarantees is present.
    if (length < format::kMinFrameLength
        || length - format::kFrameLengthSize > availableBytes() - format::kFrameLengthSize) {
        return std::nullopt;
    }
    const std::size_t crcPos = start + length - format::kCrcSize;
    if (loadUint32(buffer_.data() + crcPos) != Crc32::compute(buffer_, start, crcPos - start)) {
        return std::nullopt;
    }
    offset_ = start + format::kFrameLengthSize;
    // From here the limit bounds the key and value, so a body claiming more bytes than the frame
    // holds throws instead of reading on.
    limitAvailableBytes(length - format::kMinFrameLength);

    Frame frame;
    try {
        frame.key = readKey();
        // A key with nothing after it inside the frame marks a deletion; BinaryWriter::writeFrame
        // produces such frames by leaving out the value.
        if (offset_ == limit_) {
            frame.deleted = true;
        } else {
            frame.value = read();
        }
    } catch (...) {
        // The limit is restored before rethrowing so the reader can be used again; offset_ stays
        // where decoding stopped.
        resetLimit();
        throw;
    }
    frame.length = length;
    frame.offset = frameOffset;
    // Jumping to the limit skips any bytes the value left unread. Stepping over the checksum then
    // leaves offset_ at the start of the next frame.
    offset_ = limit_;
    resetLimit();
    offset_ += format::kCrcSize;
    return frame;
}

} // namespace zorv::store

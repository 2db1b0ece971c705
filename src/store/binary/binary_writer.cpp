/*
 * Encodes values, keys and frames in the layout BinaryReader decodes. write() emits a tag byte and
 * passes control to the typed writers. These put a uint32 count before each body unless told to
 * omit it, and for list and map elements they recurse through write(). A record is written as its
 * registered type id, followed by its adapter's output. All bytes go into one heap buffer that
 * grows by reallocation, with offset_ marking the end of the written data. writeFrame reserves a
 * length slot, writes the key and value, patches the length in, and appends a checksum over the
 * whole frame.
 */
#include "store/binary/binary_writer.h"

#include "store/binary/crc32.h"
#include "store/binary/errors.h"
#include "store/binary/format.h"
#include "store/object/nusk_list.h"
#include "store/registry/type_registry.h"
#include "store/util/utf8.h"

#include <bit>
#include <cstring>
#include <limits>

namespace zorv::store {
BinaryWriter::BinaryWriter(const TypeRegistryImpl& registry)
    : typeRegistry_(registry)
    , buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(format::kInitialWriterBuffer))
    , capacity_(format::kInitialWriterBuffer)
{ }

// Sizes the new buffer to twice what is needed, rounded up to a power of two, so repeated appends
// rarely reallocate. Example: offset_ 1000 and count 100 give needed 2200 and a buffer of 4096;
// only the written bytes are copied.
void BinaryWriter::increaseBufferSize(std::size_t count)
{
    const std::size_t needed = 2 * (offset_ + count);
    const std::size_t newSize = std::bit_ceil(needed);
    auto bigger = std::make_unique_for_overwrite<std::uint8_t[]>(newSize);
    if (offset_ > 0) {
        std::memcpy(bigger.get(), buffer_.get(), offset_);
    }
    buffer_ = std::move(bigger);
    capacity_ = newSize;
}

void BinaryWriter::reserveBytes(std::size_t count)
{
    // Compared as a difference so that offset_ + count cannot overflow; capacity_ never falls
    // below offset_.
    if (capacity_ - offset_ < count) {
        increaseBufferSize(count);
    }
}

void BinaryWriter::writeRaw(const void* data, std::size_t count)
{
    reserveBytes(count);
    if (count > 0) {
        std::memcpy(buffer_.get() + offset_, data, count);
    }
    offset_ += count;
}

void BinaryWriter::writeByte(int byte)
{
    reserveBytes(1);
    buffer_[offset_++] = static_cast<std::uint8_t>(byte & 0xFF);
}

void BinaryWriter::writeBool(bool value)
{
    writeByte(value ? 1 : 0);
}

void BinaryWriter::writeUint32(std::uint32_t value)
{
    // Bytes go lowest first, so the output is little-endian on any host, as BinaryReader expects.
    const std::uint8_t bytes[4]
        = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    writeRaw(bytes, 4);
}

void BinaryWriter::writeCount(std::size_t count)
{
    // Counts are stored as uint32, so a larger size is refused before any byte of it is written.
    if (count > std::numeric_limits<std::uint32_t>::max()) {
        throw NuskError("Cannot write more than 4294967295 elements or bytes, got "
            + std::to_string(count) + ".");
    }
    writeUint32(static_cast<std::uint32_t>(count));
}

void BinaryWriter::writeDouble(double value)
{
    // The double's bit pattern is stored lowest byte first, which also keeps NaN payloads and the
    // sign of zero.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    std::uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    writeRaw(bytes, 8);
}

void BinaryWriter::writeInt(std::int64_t value)
{
    // Tested on the integer: 2^53 + 1 converts to the double 2^53, which would
    // store another figure than the one given.
    if (value > format::kMaxSafeInteger || value < -format::kMaxSafeInteger) {
        throw NuskError("Integers are stored exactly only up to 2^53 in magnitude, got "
            + std::to_string(value) + ".");
    }
    writeDouble(static_cast<double>(value));
}

void BinaryWriter::writeString(std::string_view text, bool writeByteCount)
{
    // Checked before the count, so a text that is not valid UTF-8 adds none of its own bytes.
    utf8::check(text, "a text");
    if (writeByteCount) {
        writeCount(text.size());
    }
    writeRaw(text.data(), text.size());
}

void BinaryWriter::writeByteList(std::span<const std::uint8_t> bytes, bool writeLength)
{
    if (writeLength) {
        writeCount(bytes.size());
    }
    writeRaw(bytes.data(), bytes.size());
}

void BinaryWriter::writeIntList(const IntList& list, bool writeLength)
{
    if (writeLength) {
        writeCount(list.size());
    }
    // One reservation covers all elements. Each writeInt may still throw for a value beyond 2^53,
    // and then the elements before it stay written.
    reserveBytes(list.size() * 8);
    for (std::int64_t v : list) {
        writeInt(v);
    }
}

void BinaryWriter::writeDoubleList(const DoubleList& list, bool writeLength)
{
    if (writeLength) {
        writeCount(list.size());
    }
    reserveBytes(list.size() * 8);
    for (double v : list) {
        writeDouble(v);
    }
}

void BinaryWriter::writeBoolList(const BoolList& list, bool writeLength)
{
    if (writeLength) {
        writeCount(list.size());
    }
    reserveBytes(list.size());
    for (bool v : list) {
        writeBool(v);
    }
}

void BinaryWriter::writeStringList(const StringList& list, bool writeLength)
{
    if (writeLength) {
        writeCount(list.size());
    }
    for (const std::string& s : list) {
        writeString(s);
    }
}

void BinaryWriter::writeList(const List& list, bool writeLength)
{
    if (writeLength) {
        writeCount(list.size());
    }
    for (const Value& v : list) {
        write(v);
    }
}

void BinaryWriter::writeMap(const Map& map, bool writeLength)
{
    if (writeLength) {
        writeCount(map.size());
    }
    // Entries go in the map's order, key then value, each as a full tagged value; readMap reads
    // them back in the same order.
    for (const MapEntry& e : map) {
        write(e.key);
        write(e.value);
    }
}

void BinaryWriter::writeNuskList(NuskListImpl& list)
{
    // The name is stored one byte per character: its code, 0 to 255.
    utf8::check(list.boxName(), "the box name of a list");
    // One byte per character; readNuskList turns each byte back into UTF-8, so names round-trip
    // for characters up to U+00FF.
    const std::optional<std::string> name = utf8::toLatin1(list.boxName());
    if (!name) {
        throw NuskError("The box name of a list can hold only characters up to U+00FF.");
    }
    if (name->size() > format::kMaxListBoxNameLength) {
        throw NuskError("The box name of a list can be at most 255 characters long.");
    }
    // The keys are taken once, so the count written and the keys that follow agree. The layout is
    // count, a one-byte name length, the name bytes, then the keys, as readNuskList reads them.
    const std::vector<Key> keys = list.keysToWrite();
    writeCount(keys.size());
    writeByte(static_cast<int>(name->size()));
    writeRaw(name->data(), name->size());
    for (const Key& key : keys) {
        writeKey(key);
    }
}

void BinaryWriter::write(const Value& value)
{
    // The depth test comes before the guard, so a refused level leaves depth_ unchanged. The guard
    // lowers depth_ again however the call ends, including by an exception.
    if (depth_ >= format::kMaxNestingDepth) {
        throw NuskError("Cannot write a value nested more than "
            + std::to_string(format::kMaxNestingDepth) + " levels deep.");
    }
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d)
            : depth(d)
        {
            ++depth;
        }
        ~DepthGuard() { --depth; }
    } guard(depth_);
    using K = Value::Kind;
    switch (value.kind()) {
    case K::Null:
        writeByte(format::kTagNull);
        break;
    case K::Int:
        writeByte(format::kTagInt);
        writeInt(value.asInt());
        break;
    case K::Double:
        writeByte(format::kTagDouble);
        writeDouble(value.asDouble());
        break;
    case K::Bool:
        writeByte(format::kTagBool);
        writeBool(value.asBool());
        break;
    case K::String:
        writeByte(format::kTagString);
        writeString(value.asString());
        break;
    case K::Bytes:
        writeByte(format::kTagByteList);
        writeByteList(value.asBytes());
        break;
    case K::IntList:
        writeByte(format::kTagIntList);
        writeIntList(value.asIntList());
        break;
    case K::DoubleList:
        writeByte(format::kTagDoubleList);
        writeDoubleList(value.asDoubleList());
        break;
    case K::BoolList:
        writeByte(format::kTagBoolList);
        writeBoolList(value.asBoolList());
        break;
    case K::StringList:
        writeByte(format::kTagStringList);
        writeStringList(value.asStringList());
        break;
    case K::List:
        writeByte(format::kTagList);
        writeList(value.asList());
        break;
    case K::Map:
        writeByte(format::kTagMap);
        writeMap(value.asMap());
        break;
    case K::NuskList:
        writeByte(format::kTagNuskList);
        writeNuskList(*value.asNuskList());
        break;
    case K::Record: {
        // The type id byte takes the place of a built-in tag; BinaryReader::read finds the adapter
        // again by that id and lets it read what this adapter writes.
        const ResolvedAdapter* resolved = typeRegistry_.findAdapterForValue(value);
        if (resolved == nullptr) {
            throw NuskError("Cannot write, unknown type: " + value.typeName()
                + ". Did you forget to register an adapter?");
        }
        writeByte(resolved->typeId);
        resolved->adapter->write(*this, value);
        break;
    }
    }
}

void BinaryWriter::writeKey(const Key& key)
{
    checkKey(key);
    if (key.isInt()) {
        writeByte(format::kKeyKindInt);
        writeUint32(static_cast<std::uint32_t>(key.asInt()));
    } else {
        const std::string& s = key.asString();
        writeByte(format::kKeyKindString);
        writeByte(static_cast<int>(s.size()));
        writeRaw(s.data(), s.size());
    }
}

std::uint32_t BinaryWriter::writeFrame(const Frame& frame)
{
    const std::size_t start = offset_;
    // Reserves and skips the length slot, whose value is known only after the body is written.
    reserveBytes(format::kFrameLengthSize);
    offset_ += format::kFrameLengthSize;
    writeKey(frame.key);
    if (!frame.deleted) {
        write(frame.value);
    }
    // The length counts the length field, the key, the value and the checksum. Example: an int key
    // with an int value gives 4 + 5 + 9 + 4 = 22 bytes, and the same key deleted gives 4 + 5 + 4 =
    // 13.
    const std::size_t length = offset_ - start + format::kCrcSize;
    if (length > std::numeric_limits<std::uint32_t>::max()) {
        throw NuskError("A frame cannot be longer than 4294967295 bytes.");
    }
    const auto len32 = static_cast<std::uint32_t>(length);
    // Patched by index rather than through a saved pointer, because writing the body may have
    // reallocated buffer_.
    for (int i = 0; i < 4; ++i) {
        buffer_[start + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(len32 >> (8 * i));
    }
    // The checksum covers the patched length field through the end of the value, the same range
    // readFrame checks.
    const std::uint32_t crc = Crc32::compute({buffer_.get(), offset_}, start, offset_ - start);
    writeUint32(crc);
    return len32;
}

} // namespace zorv::store

/*
 * Reads and writes date-times and big integers in the stored binary layout, and registers their
 * adapters. Date-times are stored as integer milliseconds, which are range-checked on read; the
 * timezone-aware kind adds a UTC flag. BigInt is stored as a length byte followed by its decimal
 * text, which is parsed again on read, so malformed text throws.
 */
#include "store/adapters/builtin_adapters.h"

#include "store/binary/binary_reader.h"
#include "store/binary/binary_writer.h"
#include "store/binary/errors.h"
#include "store/registry/type_registry.h"

#include <stdexcept>

namespace zorv::store {
namespace {

// Inclusive bound at both ends on stored milliseconds, matching the error message below.
constexpr std::int64_t kMaxMilliseconds = 8640000000000000LL;

std::int64_t readMilliseconds(BinaryReader& reader)
{
    const std::int64_t ms = reader.readInt();
    if (ms < -kMaxMilliseconds || ms > kMaxMilliseconds) {
        throw std::out_of_range(
            "Stored date-time lies outside the range of +-8.64e15 ms: " + std::to_string(ms) + ".");
    }
    return ms;
}

} // namespace

DateTime DateTimeWithTimezoneAdapter::readValue(BinaryReader& reader) const
{
    const std::int64_t ms = readMilliseconds(reader);
    const bool utc = reader.readBool();
    return DateTime::fromMillisecondsSinceEpoch(ms, utc);
}

void DateTimeWithTimezoneAdapter::writeValue(BinaryWriter& writer, const DateTime& value) const
{
    // Microseconds are truncated toward zero, so 1500 µs is stored as 1 ms and reads back as 1000
    // µs.
    writer.writeInt(value.millisecondsSinceEpoch());
    writer.writeBool(value.isUtc);
}

DateTimeWithoutTZ DateTimeAdapter::readValue(BinaryReader& reader) const
{
    // No UTC flag is stored, so the value always reads back with isUtc false.
    return DateTimeWithoutTZ(readMilliseconds(reader) * 1000);
}

void DateTimeAdapter::writeValue(BinaryWriter& writer, const DateTimeWithoutTZ& value) const
{
    writer.writeInt(value.millisecondsSinceEpoch());
}

BigInt BigIntAdapter::readValue(BinaryReader& reader) const
{
    const auto n = static_cast<std::size_t>(reader.readByte());
    return BigInt::parse(reader.readString(n));
}

void BigIntAdapter::writeValue(BinaryWriter& writer, const BigInt& value) const
{
    const std::string& text = value.toString();
    // The length must fit the single byte written next; 256 or more characters would wrap it.
    if (text.size() > 255) {
        throw NuskError("Cannot write a BigInt of more than 255 characters.");
    }
    writer.writeByte(static_cast<int>(text.size()));
    writer.writeString(text, false);
}

void registerDefaultAdapters(TypeRegistryImpl& registry)
{
    registry.registerAdapter<DateTime>(std::make_shared<DateTimeWithTimezoneAdapter>(), true);
    registry.registerAdapter<DateTimeWithoutTZ>(std::make_shared<DateTimeAdapter>(), true);
    registry.registerAdapter<BigInt>(std::make_shared<BigIntAdapter>(), true);
}

} // namespace zorv::store

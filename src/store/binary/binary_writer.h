#pragma once

#include "store/binary/frame.h"
#include "store/binary/key.h"
#include "store/binary/value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace zorv::store {

class TypeRegistryImpl;

// Encodes frames and tagged values into a growing buffer (little-endian).
// Made for one batch of frames and dropped after its bytes were written out.
// The registry must outlive the writer. Every write refuses, with a
// NuskError, what the format cannot hold (out-of-range keys, counts beyond
// uint32, malformed UTF-8, integers beyond ±2^53), so nothing is written that
// could not be read back.
class BinaryWriter {
public:
    explicit BinaryWriter(const TypeRegistryImpl& registry);
    BinaryWriter(const BinaryWriter&) = delete;
    BinaryWriter& operator=(const BinaryWriter&) = delete;

    void writeByte(int byte);
    void writeBool(bool value);
    void writeUint32(std::uint32_t value);
    // The integer as the nearest float64.
    void writeInt(std::int64_t value);
    void writeDouble(double value);
    void writeString(std::string_view text, bool writeByteCount = true);

    void writeByteList(std::span<const std::uint8_t> bytes, bool writeLength = true);
    void writeIntList(const IntList& list, bool writeLength = true);
    void writeDoubleList(const DoubleList& list, bool writeLength = true);
    void writeBoolList(const BoolList& list, bool writeLength = true);
    void writeStringList(const StringList& list, bool writeLength = true);
    void writeList(const List& list, bool writeLength = true);
    void writeMap(const Map& map, bool writeLength = true);
    void writeNuskList(NuskListImpl& list);

    // One tagged value: tag byte, then body.
    void write(const Value& value);
    // Kind byte and key, as in the frame layout.
    void writeKey(const Key& key);
    // Appends one whole frame and returns its length.
    std::uint32_t writeFrame(const Frame& frame);

    // The used part of the buffer, valid until the writer is used again.
    std::span<const std::uint8_t> toBytes() const noexcept { return {buffer_.get(), offset_}; }
    std::size_t size() const noexcept { return offset_; }
    std::size_t capacity() const noexcept { return capacity_; }

private:
    void reserveBytes(std::size_t count);
    void increaseBufferSize(std::size_t count);
    void writeCount(std::size_t count);
    void writeRaw(const void* data, std::size_t count);

    const TypeRegistryImpl& typeRegistry_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t capacity_;
    std::size_t offset_ = 0;
    int depth_ = 0;
};

} // namespace zorv::store

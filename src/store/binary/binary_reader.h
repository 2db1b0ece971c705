#pragma once

#include "store/binary/frame.h"
#include "store/binary/key.h"
#include "store/binary/value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zorv::store {

class TypeRegistryImpl;

// Decodes tagged values, keys and frames from bytes in memory (in practice the
// whole box file). The bytes and the registry are not owned and must outlive
// the reader. Reading past the limit throws std::out_of_range
// ("Not enough bytes available."); every count is checked against the bytes
// left before anything is allocated.
class BinaryReader {
public:
    BinaryReader(std::span<const std::uint8_t> buffer, const TypeRegistryImpl& registry);
    BinaryReader(const BinaryReader&) = delete;
    BinaryReader& operator=(const BinaryReader&) = delete;

    std::size_t offset() const noexcept { return offset_; }
    std::size_t limit() const noexcept { return limit_; }
    std::size_t availableBytes() const noexcept { return limit_ - offset_; }
    std::size_t bufferLength() const noexcept { return buffer_.size(); }

    void skip(std::size_t bytes);
    // The next `bytes` bytes without copying; moves past them.
    std::span<const std::uint8_t> viewBytes(std::size_t bytes);

    int readByte();
    bool readBool();
    std::uint32_t readUint32();
    // A float64 that must be an exact integer within ±2^53.
    std::int64_t readInt();
    double readDouble();
    std::string readString(std::optional<std::size_t> byteCount = std::nullopt);

    Bytes readByteList(std::optional<std::size_t> length = std::nullopt);
    IntList readIntList(std::optional<std::size_t> length = std::nullopt);
    DoubleList readDoubleList(std::optional<std::size_t> length = std::nullopt);
    BoolList readBoolList(std::optional<std::size_t> length = std::nullopt);
    StringList readStringList(std::optional<std::size_t> length = std::nullopt);
    List readList(std::optional<std::size_t> length = std::nullopt);
    Map readMap(std::optional<std::size_t> length = std::nullopt);
    NuskListPtr readNuskList();

    // One tagged value.
    Value read();
    Key readKey();
    // The frame starting at the read position, with `frameOffset` as its
    // offset; none when no valid frame starts there (too short, bad length,
    // bad checksum). A frame with a good checksum that does not decode
    // throws.
    std::optional<Frame> readFrame(std::int64_t frameOffset);

    // Narrows the limit to the read position + `bytes`.
    void limitAvailableBytes(std::size_t bytes);
    void resetLimit() noexcept { limit_ = buffer_.size(); }

private:
    void require(std::size_t bytes) const;
    std::size_t readCount(std::optional<std::size_t> given, std::size_t minBytesPerElement);

    std::span<const std::uint8_t> buffer_;
    const TypeRegistryImpl& typeRegistry_;
    std::size_t limit_;
    std::size_t offset_ = 0;
    int depth_ = 0;
};

} // namespace zorv::store

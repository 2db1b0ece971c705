#pragma once

#include "store/binary/frame.h"
#include "store/binary/key.h"
#include "store/binary/value.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zorv::store {

class BlockArena;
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

    const TypeRegistryImpl& registry() const noexcept { return typeRegistry_; }
    // Where the records read are made (nullptr: the general heap); the box
    // whose file is replayed hands its own.
    BlockArena* arena() const noexcept { return arena_; }
    void useArena(BlockArena* arena) noexcept { arena_ = arena; }

    void skip(std::size_t bytes)
    {
        require(bytes);
        offset_ += bytes;
    }
    // The next `bytes` bytes without copying; moves past them.
    std::span<const std::uint8_t> viewBytes(std::size_t bytes)
    {
        require(bytes);
        auto view = buffer_.subspan(offset_, bytes);
        offset_ += bytes;
        return view;
    }

    int readByte()
    {
        require(1);
        return buffer_[offset_++];
    }
    // The next byte (a value's tag), without moving past it.
    int peekByte() const
    {
        require(1);
        return buffer_[offset_];
    }
    bool readBool() { return readByte() != 0; }
    std::uint32_t readUint32()
    {
        require(4);
        std::uint32_t v;
        std::memcpy(&v, buffer_.data() + offset_, 4);
        offset_ += 4;
        return fromLittleEndian(v);
    }
    // A float64 that must be an exact integer within ±2^53.
    std::int64_t readInt()
    {
        const double d = readDouble();
        // Also false for NaN; the infinities fail the magnitude test.
        if (!(std::fabs(d) <= kMaxSafeIntegerAsDouble) || std::trunc(d) != d) {
            throwNotAnInteger(d);
        }
        return static_cast<std::int64_t>(d);
    }
    double readDouble()
    {
        require(8);
        std::uint64_t bits;
        std::memcpy(&bits, buffer_.data() + offset_, 8);
        offset_ += 8;
        return std::bit_cast<double>(fromLittleEndian(bits));
    }
    std::string readString(std::optional<std::size_t> byteCount = std::nullopt);
    // The body of a text (count and bytes), checked to be UTF-8, as a view
    // into the buffer.
    std::string_view readStringView();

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

    // One level of nesting, counted while it lives: values nest no deeper
    // than the writer allows, so a damaged or hostile file cannot drive the
    // recursion of read() or of an adapter's nested reads further.
    class Nesting {
    public:
        explicit Nesting(BinaryReader& reader);
        ~Nesting() { --reader_.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        BinaryReader& reader_;
    };

    // Narrows the limit to the read position + `bytes`.
    void limitAvailableBytes(std::size_t bytes);
    void resetLimit() noexcept { limit_ = buffer_.size(); }

private:
    static constexpr double kMaxSafeIntegerAsDouble = 9007199254740992.0;

    template <class U> static U fromLittleEndian(U v) noexcept
    {
        if constexpr (std::endian::native == std::endian::big) {
            U swapped = 0;
            for (std::size_t i = 0; i < sizeof(U); ++i) {
                swapped = static_cast<U>(swapped << 8) | static_cast<U>((v >> (8 * i)) & 0xFF);
            }
            return swapped;
        } else {
            return v;
        }
    }
    void require(std::size_t bytes) const
    {
        if (bytes > limit_ - offset_) {
            throwNotEnoughBytes();
        }
    }
    [[noreturn]] static void throwNotEnoughBytes();
    [[noreturn]] static void throwNotAnInteger(double d);
    std::size_t readCount(std::optional<std::size_t> given, std::size_t minBytesPerElement);

    std::span<const std::uint8_t> buffer_;
    const TypeRegistryImpl& typeRegistry_;
    BlockArena* arena_ = nullptr;
    std::size_t limit_;
    std::size_t offset_ = 0;
    int depth_ = 0;
};

} // namespace zorv::store

#pragma once

#include <cstddef>
#include <cstdint>

// The byte layout of a box file: frames back to back from offset 0, no header.
// Frame: uint32 length (whole frame) | uint8 key kind | key | tagged value
// (absent for a deletion) | uint32 CRC-32 of everything before it.
// All numbers little-endian.
namespace zorv::store::format {

inline constexpr std::uint8_t kKeyKindInt = 0;
inline constexpr std::uint8_t kKeyKindString = 1;

inline constexpr std::uint8_t kTagNull = 0;
inline constexpr std::uint8_t kTagInt = 1;
inline constexpr std::uint8_t kTagDouble = 2;
inline constexpr std::uint8_t kTagBool = 3;
inline constexpr std::uint8_t kTagString = 4;
inline constexpr std::uint8_t kTagByteList = 5;
inline constexpr std::uint8_t kTagIntList = 6;
inline constexpr std::uint8_t kTagDoubleList = 7;
inline constexpr std::uint8_t kTagBoolList = 8;
inline constexpr std::uint8_t kTagStringList = 9;
inline constexpr std::uint8_t kTagList = 10;
inline constexpr std::uint8_t kTagMap = 11;
inline constexpr std::uint8_t kTagNuskList = 12;

// Stored type numbers of the engine's own adapters.
inline constexpr int kTypeDateTime = 16;
inline constexpr int kTypeBigInt = 17;
inline constexpr int kTypeDateTimeWithTimezone = 18;

// Application adapter ids 0..223 are stored as id + 32.
inline constexpr int kAppTypeOffset = 32;
inline constexpr int kMaxAppTypeId = 223;

inline constexpr std::size_t kFrameLengthSize = 4;
inline constexpr std::size_t kCrcSize = 4;
inline constexpr std::uint32_t kMinFrameLength = 8;

inline constexpr std::int64_t kMaxIntKey = 4294967295LL;
inline constexpr std::size_t kMaxStringKeyBytes = 255;
inline constexpr std::size_t kMaxListBoxNameLength = 255;

// Integers are stored as float64: exact up to 2^53 in magnitude.
inline constexpr std::int64_t kMaxSafeInteger = 9007199254740992LL;

inline constexpr std::size_t kInitialWriterBuffer = 4096;

// Lists and maps nest at most this deep: the reader limits nesting to keep its recursion
// bounded, and the writer refuses deeper values, since nothing must be written that cannot
// be read back.
inline constexpr int kMaxNestingDepth = 256;

inline constexpr const char* kBoxFileExtension = ".nusk";
inline constexpr const char* kCompactionFileExtension = ".nuskc";
inline constexpr const char* kLockFileExtension = ".lock";

} // namespace zorv::store::format

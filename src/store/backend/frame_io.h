#pragma once

#include "store/io/file.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zorv::store {

class Keystore;
class TypeRegistryImpl;

// The whole contents of a file, read without first zero-filling the buffer.
struct FileContents {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
    std::span<const std::uint8_t> view() const noexcept { return {bytes.get(), size}; }
};

// Bytes of a box file that could not be read: from a frame that fails its
// checksum up to where the frames the box wrote are shown to go on (see
// FrameIoHelper), or to the end.
struct DamagedStretch {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    std::uint64_t end() const noexcept { return offset + length; }
    friend bool operator==(const DamagedStretch&, const DamagedStretch&) = default;
};

// What a replay found: the stretches it could not read, in file order.
struct ReplayResult {
    std::uint64_t size = 0; // bytes replayed: the whole file
    std::vector<DamagedStretch> damaged;
    // Frames the damaged stretches held, counted by their length fields where
    // those lead exactly across a stretch (or where only a frame's first bytes,
    // its length and key kind, were damaged); otherwise one for the stretch, and
    // the count is a lower bound.
    std::size_t framesSetAside = 0;
    bool setAsideExact = true;

    bool clean() const noexcept { return damaged.empty(); }
    // One damaged stretch, running to the end: a write that did not finish.
    bool tornTailOnly() const noexcept
    {
        return damaged.size() == 1 && damaged.front().end() == size;
    }
    // Where the first damage starts; -1 when there is none.
    std::int64_t firstDamage() const noexcept
    {
        return damaged.empty() ? -1 : static_cast<std::int64_t>(damaged.front().offset);
    }
};

// Replays box file contents into a key index.
//
// Every frame that passes its checksum where the previous one ended is applied
// in file order, without change events. A frame that fails its checksum does
// not end the replay: the replay goes on at the first place after it where the
// bytes show that the frames the box wrote go on there, and sets aside the bytes
// in between; where they show no such place, it sets aside the rest of the
// file. A frame that passes its checksum proves no boundary by itself: a stored
// text can hold the bytes of whole frames that were never entries of the box,
// and a damaged length field can lead anywhere. The evidence it weighs is
// described at `Evidence` in the source. A frame that passes its checksum where
// the previous one ended but does not decode is no damage of the disk (the
// checksum proves the bytes are what was written) but a record this program
// cannot read: it throws a NuskError naming `where` and the offset, and nothing
// is set aside.
class FrameIoHelper {
public:
    static ReplayResult framesFromBytes(std::span<const std::uint8_t> bytes, Keystore& keystore,
        const TypeRegistryImpl& registry, const std::string& where);
    // The same, streaming the file through a buffer of 1 MiB (grown for a
    // larger frame) instead of holding all of it in memory at once.
    static ReplayResult framesFromFile(
        File& file, Keystore& keystore, const TypeRegistryImpl& registry, const std::string& where);
    static FileContents readFile(File& file);
};

} // namespace zorv::store

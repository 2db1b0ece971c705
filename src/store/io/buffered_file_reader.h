#pragma once

#include "store/io/file.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zorv::store {

// Streams a file from a start position through a buffer of 64000 bytes at
// first (grown to the size of a larger request). The file must outlive it.
class BufferedFileReader {
public:
    static constexpr std::size_t kDefaultBufferSize = 64000;

    explicit BufferedFileReader(
        File& file, std::uint64_t start = 0, std::size_t bufferSize = kDefaultBufferSize);

    // Makes at least `count` unconsumed bytes available when the file has
    // them; returns how many unconsumed bytes are held afterwards.
    std::size_t loadBytes(std::size_t count);
    std::size_t remainingInBuffer() const noexcept { return held_ - position_; }
    // The next `count` held bytes (count <= remainingInBuffer()).
    std::span<const std::uint8_t> viewBytes(std::size_t count);
    void skipBytes(std::size_t count);
    // Position in the file of the next unconsumed byte.
    std::uint64_t offset() const noexcept { return fileOffset_ - (held_ - position_); }

private:
    File& file_;
    std::vector<std::uint8_t> buffer_;
    std::size_t held_ = 0;
    std::size_t position_ = 0;
    std::uint64_t fileOffset_;
};

} // namespace zorv::store

#pragma once

#include "store/io/file.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zorv::store {

// Collects bytes and writes them in pieces of at least 64000 bytes (the last
// piece may be smaller) at consecutive positions. The file must outlive it.
class BufferedFileWriter {
public:
    static constexpr std::size_t kFlushLimit = 64000;

    explicit BufferedFileWriter(File& file, std::uint64_t start = 0)
        : file_(file)
        , position_(start)
    { }

    void add(std::span<const std::uint8_t> bytes);
    void flush();
    std::uint64_t position() const noexcept { return position_ + builder_.size(); }

private:
    File& file_;
    std::vector<std::uint8_t> builder_;
    std::uint64_t position_;
};

} // namespace zorv::store

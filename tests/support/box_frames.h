#pragma once

// Where each frame of a box file starts, read from the frames' little-endian length fields, so a
// test can damage one frame of a real file.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorv::test {

inline std::vector<std::size_t> frameStarts(const std::vector<char>& file)
{
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at + 4 <= file.size();) {
        starts.push_back(at);
        std::uint32_t length = 0;
        for (int i = 3; i >= 0; --i) {
            length
                = length << 8 | static_cast<std::uint8_t>(file[at + static_cast<std::size_t>(i)]);
        }
        at += length;
    }
    return starts;
}

} // namespace zorv::test

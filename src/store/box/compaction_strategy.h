#pragma once

#include <cstdint>
#include <functional>

namespace zorv::store {

// Whether a box should be compacted, given its entry count and how many
// stored frames became obsolete since the last compaction.
using CompactionStrategy = std::function<bool(std::int64_t entries, std::int64_t deletedEntries)>;

// More than 60 obsolete frames, and more than 15 % of the entries.
inline bool defaultCompactionStrategy(std::int64_t entries, std::int64_t deletedEntries)
{
    const double ratio = entries == 0
        ? (deletedEntries > 0 ? 1e308 : 0.0)
        : static_cast<double>(deletedEntries) / static_cast<double>(entries);
    return deletedEntries > 60 && ratio > 0.15;
}

} // namespace zorv::store

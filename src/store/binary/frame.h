#pragma once

#include "store/binary/key.h"
#include "store/binary/value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorv::store {

// One change of a box: a value stored under a key, or the key's deletion.
// The unit that the engine writes, replays and indexes.
struct Frame {
    Key key;
    Value value; // null and meaningless when deleted
    bool deleted = false;
    std::optional<std::uint32_t> length; // bytes of the whole frame, once known
    std::int64_t offset = -1; // position in the box file, -1 until written

    static Frame valueFrame(Key key, Value value)
    {
        return Frame {std::move(key), std::move(value), false, std::nullopt, -1};
    }
    static Frame deletion(Key key)
    {
        return Frame {std::move(key), Value(), true, std::nullopt, -1};
    }

    // Equal when key, value, length and deletion agree; the offset is ignored.
    friend bool operator==(const Frame& a, const Frame& b)
    {
        return a.key == b.key && a.deleted == b.deleted && a.length == b.length
            && a.value == b.value;
    }

    std::string toString() const;

    // Agrees with ==: the offset takes no part.
    std::size_t hash() const;
};

} // namespace zorv::store

template <> struct std::hash<zorv::store::Frame> {
    std::size_t operator()(const zorv::store::Frame& f) const { return f.hash(); }
};

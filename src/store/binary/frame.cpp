#include "store/binary/frame.h"

namespace zorv::store {

std::string Frame::toString() const
{
    const std::string len = length ? std::to_string(*length) : "null";
    if (deleted) {
        return "Frame.deleted(key: " + key.toString() + ", length: " + len + ")";
    }
    return "Frame(key: " + key.toString() + ", value: " + value.toString() + ", length: " + len
        + ", offset: " + std::to_string(offset) + ")";
}

std::size_t Frame::hash() const
{
    // A fixed constant for the kind of record, then key, value, length and the
    // deletion flag as 1231 or 1237.
    constexpr std::size_t kFrameKind = 0x46524d45; // "FRME"
    const std::size_t lengthHash = length ? std::hash<std::uint32_t> {}(*length) : 0;
    return kFrameKind ^ std::hash<Key> {}(key) ^ value.hash() ^ lengthHash
        ^ (deleted ? 1231u : 1237u);
}

} // namespace zorv::store

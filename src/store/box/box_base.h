#pragma once

#include "store/binary/key.h"
#include "store/binary/value.h"

#include <optional>
#include <string>

namespace zorv::store {

// What every open box offers without its record type: the part that linked
// record lists and bound records need.
class BoxBase {
public:
    virtual ~BoxBase() = default;

    // The box name, lower case.
    virtual const std::string& name() const noexcept = 0;
    virtual bool isOpen() const noexcept = 0;
    // The value under `key`, or none. NuskError "Box has already been closed."
    // once closed.
    virtual std::optional<Value> getValue(const Key& key) const = 0;
};

} // namespace zorv::store

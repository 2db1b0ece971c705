#pragma once

#include "store/binary/binary_reader.h"
#include "store/binary/binary_writer.h"
#include "store/registry/type_adapter.h"

#include <stdexcept>
#include <string>

namespace zorv::store {

// The one-byte form of an enumeration: the value's position in declaration
// order. E's values must be 0 .. kCount - 1 in that order.
template <class E, int kCount, int kTypeId> class EnumTypeAdapter : public TypeAdapterOf<E> {
public:
    int typeId() const override { return kTypeId; }
    E readValue(BinaryReader& reader) const override
    {
        const int position = reader.readByte();
        if (position >= kCount) {
            throw std::out_of_range("Index out of range: index should be less than "
                + std::to_string(kCount) + ": " + std::to_string(position));
        }
        return static_cast<E>(position);
    }
    void writeValue(BinaryWriter& writer, const E& value) const override
    {
        writer.writeByte(static_cast<int>(value));
    }
};

} // namespace zorv::store

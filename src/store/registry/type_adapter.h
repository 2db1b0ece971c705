#pragma once

#include "store/binary/binary_reader.h"
#include "store/binary/binary_writer.h"
#include "store/binary/value.h"

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace zorv::store {

// Turns one kind of value into a tagged body and back. typeId is fixed for the
// adapter kind: 0..223 for an application adapter (stored as typeId + 32).
class TypeAdapter {
public:
    virtual ~TypeAdapter() = default;

    virtual int typeId() const = 0;
    // Reads one value; the reader stands just after the tag byte.
    virtual Value read(BinaryReader& reader) const = 0;
    // Writes the body of `value` (never the tag).
    virtual void write(BinaryWriter& writer, const Value& value) const = 0;

    // Adapters are equal when they are of the same adapter kind.
    friend bool operator==(const TypeAdapter& a, const TypeAdapter& b)
    {
        return typeid(a) == typeid(b);
    }
};

// The usual base of an adapter for the C++ type T: it reads and writes T
// itself and leaves the wrapping into a Value to this class.
template <class T>
class TypeAdapterOf : public TypeAdapter {
public:
    virtual T readValue(BinaryReader& reader) const = 0;
    virtual void writeValue(BinaryWriter& writer, const T& value) const = 0;

    Value read(BinaryReader& reader) const final { return Value::record<T>(readValue(reader)); }
    void write(BinaryWriter& writer, const Value& value) const final
    {
        writeValue(writer, value.as<T>());
    }
};

} // namespace zorv::store

template <>
struct std::hash<zorv::store::TypeAdapter> {
    std::size_t operator()(const zorv::store::TypeAdapter& a) const noexcept
    {
        return std::hash<int>{}(a.typeId());
    }
};

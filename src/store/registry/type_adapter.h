#pragma once

#include "store/binary/binary_reader.h"
#include "store/binary/binary_writer.h"
#include "store/binary/value.h"
#include "store/util/block_arena.h"

#include <cstddef>
#include <functional>
#include <memory>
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

    // The C++ type that read() gives a record of, when the adapter is a
    // TypeAdapterOf of that type (which then also reads it without a Value
    // around it); nullptr otherwise.
    virtual const RecordType* readsRecordsOf() const noexcept { return nullptr; }

    // Adapters are equal when they are of the same adapter kind.
    friend bool operator==(const TypeAdapter& a, const TypeAdapter& b)
    {
        return typeid(a) == typeid(b);
    }
};

// The usual base of an adapter for the C++ type T: it reads and writes T
// itself and leaves the wrapping into a Value to this class.
template <class T> class TypeAdapterOf : public TypeAdapter {
public:
    virtual T readValue(BinaryReader& reader) const = 0;
    virtual void writeValue(BinaryWriter& writer, const T& value) const = 0;
    // Reads one value over `out` (a record field of the reading record, or
    // the instance a Value will hold). By default a new value is read and
    // moved in; an adapter that reads field by field reads straight into it.
    virtual void readInto(BinaryReader& reader, T& out) const { out = readValue(reader); }

    Value read(BinaryReader& reader) const override { return Value::record<T>(readValue(reader)); }
    void write(BinaryWriter& writer, const Value& value) const final
    {
        writeValue(writer, value.as<T>());
    }
    const RecordType* readsRecordsOf() const noexcept final { return &RecordType::of<T>(); }

    // This adapter as the reader of T, when `adapter` is a TypeAdapterOf<T>.
    static const TypeAdapterOf* of(const TypeAdapter& adapter) noexcept
    {
        return adapter.readsRecordsOf() == &RecordType::of<T>()
            ? static_cast<const TypeAdapterOf*>(&adapter)
            : nullptr;
    }
};

// An adapter that builds its record in place: the record is made once,
// inside the value that will hold it, and read field by field into it, with
// no intermediate copy. T must be default-constructible; readInto must set
// every field (the instance it is given may hold anything).
template <class T> class InPlaceTypeAdapterOf : public TypeAdapterOf<T> {
public:
    void readInto(BinaryReader& reader, T& out) const override = 0;

    T readValue(BinaryReader& reader) const final
    {
        T value;
        readInto(reader, value);
        return value;
    }
    Value read(BinaryReader& reader) const final
    {
        auto instance = makeSharedIn<T>(reader.arena());
        readInto(reader, *instance);
        return Value::record<T>(std::move(instance));
    }
};

} // namespace zorv::store

template <> struct std::hash<zorv::store::TypeAdapter> {
    std::size_t operator()(const zorv::store::TypeAdapter& a) const noexcept
    {
        return std::hash<int> {}(a.typeId());
    }
};

/*
 * Defines two record types and their adapters for the store tests. IdName is written as a field
 * count, then for each field a field-number byte and a tagged value. Printer derives from
 * NuskObject and is written as a single string.
 */
#pragma once

#include "store/binary/binary_reader.h"
#include "store/binary/binary_writer.h"
#include "store/object/nusk_object.h"
#include "store/registry/type_adapter.h"

#include <cstdint>
#include <string>

namespace zorv::store {

// A record with the stored layout of the id-name reference: two numbered fields.
struct IdName {
    std::int64_t id = 0;
    std::string name;
    bool operator==(const IdName&) const = default;
};

class IdNameAdapter final : public TypeAdapterOf<IdName> {
public:
    // The type id can be chosen, so tests can register this adapter under ids at the edges of the
    // allowed range.
    explicit IdNameAdapter(int id = 23)
        : id_(id)
    { }
    int typeId() const override { return id_; }
    IdName readValue(BinaryReader& r) const override
    {
        IdName v;
        // Fields are matched by number, so their order does not matter: unknown numbers are read
        // and dropped, and missing fields keep their defaults.
        const int n = r.readByte();
        for (int i = 0; i < n; ++i) {
            const int field = r.readByte();
            Value value = r.read();
            if (field == 0) {
                v.id = value.asInt();
            } else if (field == 1) {
                v.name = value.asString();
            }
        }
        return v;
    }
    void writeValue(BinaryWriter& w, const IdName& v) const override
    {
        w.writeByte(2);
        w.writeByte(0);
        w.write(v.id);
        w.writeByte(1);
        w.write(v.name);
    }

private:
    int id_;
};

// A bound record, compared by identity like the saved printer.
struct Printer : NuskObject {
    std::string name;
    explicit Printer(std::string n = {})
        : name(std::move(n))
    { }
};

class PrinterAdapter final : public TypeAdapterOf<Printer> {
public:
    int typeId() const override { return 5; }
    Printer readValue(BinaryReader& r) const override { return Printer(r.readString()); }
    void writeValue(BinaryWriter& w, const Printer& v) const override { w.writeString(v.name); }
};

} // namespace zorv::store

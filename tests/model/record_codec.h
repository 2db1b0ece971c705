#pragma once

// Encodes and decodes values through a registry holding every adapter the
// program registers, so that tests can look at stored bytes and build bodies
// by hand.
// The records whose stored bytes the tests look at.
#include "features/access_level/data/models/employee_adapters.h"
#include "features/authentication/data/models/organization_settings_adapter.h"
#include "features/client/data/models/client_adapters.h"
#include "features/common/data/models/reference_adapters.h"
#include "features/custom_category/data/models/custom_category_adapter.h"
#include "features/payment/data/models/payment_type_adapters.h"
#include "features/printing/data/models/printer_adapter.h"
#include "features/sell/data/models/category_adapters.h"
#include "features/sell/data/models/product_adapters.h"
#include "storage/nusk/nusk_adapters.h"
#include "storage/nusk/stored_record.h"
#include "storage/nusk/type_ids.h"
#include "store/adapters/builtin_adapters.h"
#include "store/binary/binary_reader.h"
#include "store/binary/binary_writer.h"
#include "store/registry/type_registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace zorv::test {

using Bytes = std::vector<std::uint8_t>;

class RecordCodec {
public:
    RecordCodec()
    {
        store::registerDefaultAdapters(registry_);
        nusk::registerAppAdapters(registry_);
    }

    Bytes encode(const store::Value& value) const
    {
        store::BinaryWriter writer(registry_);
        writer.write(value);
        const auto bytes = writer.toBytes();
        return Bytes(bytes.begin(), bytes.end());
    }

    store::Value decode(const Bytes& bytes) const
    {
        store::BinaryReader reader(bytes, registry_);
        store::Value value = reader.read();
        EXPECT_EQ(reader.offset(), bytes.size()) << "bytes left over";
        return value;
    }

    template <class T> T roundTrip(const T& record) const
    {
        return decode(encode(store::Value::record(record))).template as<T>();
    }

    // A body written by hand through the convention's writer, so that fields
    // can be left out, reordered, repeated or given another kind.
    template <class Fill> Bytes body(int typeId, int count, Fill&& fill) const
    {
        return bodyWithTag(nusk::TypeIds::stored(typeId), count, std::forward<Fill>(fill));
    }

    // The same with the body's tag byte given as it is stored.
    template <class Fill> Bytes bodyWithTag(int tag, int count, Fill&& fill) const
    {
        store::BinaryWriter writer(registry_);
        writer.writeByte(tag);
        nusk::RecordWriter fields(writer, count);
        fill(fields);
        const auto bytes = writer.toBytes();
        return Bytes(bytes.begin(), bytes.end());
    }

    // The field numbers of a record body, in the order written. Walks the
    // body with the reader so that each value is skipped by its own tag.
    std::vector<int> fieldNumbers(const Bytes& bytes) const
    {
        store::BinaryReader reader(bytes, registry_);
        reader.readByte(); // tag
        const int count = reader.readByte();
        std::vector<int> numbers;
        for (int i = 0; i < count; ++i) {
            numbers.push_back(reader.readByte());
            reader.read();
        }
        EXPECT_EQ(reader.offset(), bytes.size()) << "bytes left over";
        return numbers;
    }

    // The entries of a record body, by field number.
    std::map<int, store::Value> entries(const Bytes& bytes) const
    {
        store::BinaryReader reader(bytes, registry_);
        reader.readByte(); // tag
        const int count = reader.readByte();
        std::map<int, store::Value> out;
        for (int i = 0; i < count; ++i) {
            const int number = reader.readByte();
            out[number] = reader.read();
        }
        return out;
    }

    // The tag of field `number`'s value in a record body.
    int fieldTag(const Bytes& bytes, int number) const
    {
        store::BinaryReader reader(bytes, registry_);
        reader.readByte();
        const int count = reader.readByte();
        for (int i = 0; i < count; ++i) {
            const int n = reader.readByte();
            if (n == number)
                return reader.readByte();
            reader.read();
        }
        return -1;
    }

    const store::TypeRegistryImpl& registry() const { return registry_; }

private:
    store::TypeRegistryImpl registry_ {[](const std::string&) {}};
};

} // namespace zorv::test

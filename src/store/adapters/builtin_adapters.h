#pragma once

#include "store/adapters/big_int.h"
#include "store/adapters/date_time.h"
#include "store/registry/type_adapter.h"

namespace zorv::store {

class TypeRegistryImpl;

// Milliseconds (float64) and a UTC flag byte; stored type 18.
class DateTimeWithTimezoneAdapter final : public TypeAdapterOf<DateTime> {
public:
    int typeId() const override { return 18; }
    DateTime readValue(BinaryReader& reader) const override;
    void writeValue(BinaryWriter& writer, const DateTime& value) const override;
};

// Milliseconds (float64) only, read back in local time; stored type 16.
class DateTimeAdapter final : public TypeAdapterOf<DateTimeWithoutTZ> {
public:
    int typeId() const override { return 16; }
    DateTimeWithoutTZ readValue(BinaryReader& reader) const override;
    void writeValue(BinaryWriter& writer, const DateTimeWithoutTZ& value) const override;
};

// One byte of length, then the decimal text; stored type 17.
class BigIntAdapter final : public TypeAdapterOf<BigInt> {
public:
    int typeId() const override { return 17; }
    BigInt readValue(BinaryReader& reader) const override;
    void writeValue(BinaryWriter& writer, const BigInt& value) const override;
};

// Registers the three, in the order 18, 16, 17, as internal adapters.
void registerDefaultAdapters(TypeRegistryImpl& registry);

} // namespace zorv::store

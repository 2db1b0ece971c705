/*
 * Declares the store's binary adapter for ShiftModel, which supplies its type id and reads and
 * writes a value through the store's reader and writer.
 */
#pragma once

#include "features/shift/data/models/shift_model.h"
#include "store/registry/type_adapter.h"

namespace zorv {

// Count 6: 1, 3 integers; 5 text; 7, 9, 11 text or null.
class ShiftModelAdapter final : public store::TypeAdapterOf<ShiftModel> {
public:
    int typeId() const override;
    ShiftModel readValue(store::BinaryReader& reader) const override;
    void writeValue(store::BinaryWriter& writer, const ShiftModel& value) const override;
};

} // namespace zorv

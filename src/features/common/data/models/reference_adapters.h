#pragma once

#include "features/common/data/models/id_name_model.h"
#include "features/common/data/models/value_label_model.h"
#include "store/registry/type_adapter.h"

namespace zorv {

// Body: count 2, field 0 id (integer), field 1 name (text).
class IdNameModelAdapter final : public store::InPlaceTypeAdapterOf<IdNameModel> {
public:
    int typeId() const override;
    void readInto(store::BinaryReader& reader, IdNameModel& out) const override;
    void writeValue(store::BinaryWriter& writer, const IdNameModel& value) const override;
};

// Body: count 2, field 0 value, field 1 label (texts).
class ValueLabelModelAdapter final : public store::InPlaceTypeAdapterOf<ValueLabelModel> {
public:
    int typeId() const override;
    void readInto(store::BinaryReader& reader, ValueLabelModel& out) const override;
    void writeValue(store::BinaryWriter& writer, const ValueLabelModel& value) const override;
};

} // namespace zorv

#pragma once

#include "features/sell/data/models/sell_state_nusk_model.h"
#include "features/sell/data/models/sell_state_status.h"
#include "features/sell/data/models/tab_model.h"
#include "store/registry/type_adapter.h"

namespace zorv {

// One byte: the status's position; 6 or more fails with std::out_of_range.
class SellStateStatusAdapter final : public store::TypeAdapterOf<SellStateStatus> {
public:
    int typeId() const override;
    SellStateStatus readValue(store::BinaryReader& reader) const override;
    void writeValue(store::BinaryWriter& writer, const SellStateStatus& value) const override;
};

// Count 4: 0 id, 1 number (integers), 2 basket (a map from integer product
// id to an integer or real quantity), 3 client (a ClientModel or null).
class TabModelAdapter final : public store::TypeAdapterOf<TabModel> {
public:
    int typeId() const override;
    TabModel readValue(store::BinaryReader& reader) const override;
    void writeValue(store::BinaryWriter& writer, const TabModel& value) const override;
};

// Count 9, fields 0 to 8 in the order of SellStateNuskModel; a category is
// written by the adapter of its own kind. With stock notes, count 10: field 9 maps each
// product id to its list of stock values in thousandths (a body without it has none).
class SellStateNuskModelAdapter final : public store::TypeAdapterOf<SellStateNuskModel> {
public:
    int typeId() const override;
    SellStateNuskModel readValue(store::BinaryReader& reader) const override;
    void writeValue(store::BinaryWriter& writer, const SellStateNuskModel& value) const override;
};

} // namespace zorv

#pragma once

#include "features/payment/data/models/payment_type_model.h"
#include "store/registry/type_adapter.h"

namespace zorv {

// 4 fields: 1 id, 2 name, 3 kind (a value-label record), 4 icons (an icon
// record). All required.
class PaymentTypeModelAdapter final : public store::TypeAdapterOf<PaymentTypeModel> {
public:
    int typeId() const override;
    PaymentTypeModel readValue(store::BinaryReader& reader) const override;
    void writeValue(store::BinaryWriter& writer, const PaymentTypeModel& value) const override;
};

// 2 fields: 1 dark, 3 light.
class IconModelAdapter final : public store::TypeAdapterOf<IconModel> {
public:
    int typeId() const override;
    IconModel readValue(store::BinaryReader& reader) const override;
    void writeValue(store::BinaryWriter& writer, const IconModel& value) const override;
};

} // namespace zorv

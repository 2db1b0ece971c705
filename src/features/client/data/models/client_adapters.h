#pragma once

#include "features/client/data/models/client_model.h"
#include "store/registry/type_adapter.h"

namespace zorv {

// 10 fields, 1 to 10, all required; the group (5) as a record of its own
// adapter, the balance (10) as an integer or a real number, whichever it is.
class ClientModelAdapter final : public store::TypeAdapterOf<ClientModel> {
public:
    int typeId() const override;
    ClientModel readValue(store::BinaryReader& reader) const override;
    void writeValue(store::BinaryWriter& writer, const ClientModel& value) const override;
};

// 2 fields: 1 id, 2 name.
class ClientGroupModelAdapter final : public store::TypeAdapterOf<ClientGroupModel> {
public:
    int typeId() const override;
    ClientGroupModel readValue(store::BinaryReader& reader) const override;
    void writeValue(store::BinaryWriter& writer, const ClientGroupModel& value) const override;
};

} // namespace zorv

#pragma once

#include "features/authentication/data/models/organization_model.h"
#include "store/registry/type_adapter.h"

namespace zorv {

// 2 fields: 1 textA, 3 textB. The till stores none, but the kind is
// registered.
class OrganizationSettingsModelAdapter final
    : public store::TypeAdapterOf<OrganizationSettingsModel> {
public:
    int typeId() const override;
    OrganizationSettingsModel readValue(store::BinaryReader& reader) const override;
    void writeValue(
        store::BinaryWriter& writer, const OrganizationSettingsModel& value) const override;
};

} // namespace zorv

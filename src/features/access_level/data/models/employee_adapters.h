#pragma once

#include "features/access_level/data/models/employee_model.h"
#include "store/registry/type_adapter.h"

namespace zorv {

// 7 fields, 0 to 6; surname (2) and patronymic (3) in the generic encoding of
// whatever they hold and read back as whatever is stored (null when absent);
// the role (6) as a record of its own adapter.
class EmployeeModelAdapter final : public store::TypeAdapterOf<EmployeeModel> {
public:
    int typeId() const override;
    EmployeeModel readValue(store::BinaryReader& reader) const override;
    void writeValue(store::BinaryWriter& writer, const EmployeeModel& value) const override;
};

// 6 fields: 0 id, 1 name, 2 isDeletable, 5 createdAt, 6 createdAtDate,
// 7 createdAtTime (3 and 4 are not used).
class RoleModelAdapter final : public store::TypeAdapterOf<RoleModel> {
public:
    int typeId() const override;
    RoleModel readValue(store::BinaryReader& reader) const override;
    void writeValue(store::BinaryWriter& writer, const RoleModel& value) const override;
};

} // namespace zorv

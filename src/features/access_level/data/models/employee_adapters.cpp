/*
 * Stores EmployeeModel and RoleModel as records of numbered fields. Each writeValue lays the
 * fields out by index through RecordWriter, and the matching readValue reads them back from
 * RecordFields by the same indices, so a field moved in one must move in the other. An employee's
 * role is written as a RoleModel value inside the employee record, so the employee layout also
 * depends on RoleModel's adapter.
 */
#include "features/access_level/data/models/employee_adapters.h"

#include "storage/nusk/stored_record.h"
#include "storage/nusk/type_ids.h"

namespace zorv {

using nusk::RecordFields;
using nusk::RecordWriter;

int EmployeeModelAdapter::typeId() const
{
    return nusk::TypeIds::EmployeeModel;
}

EmployeeModel EmployeeModelAdapter::readValue(store::BinaryReader& reader) const
{
    // Surname (2) and patronymic (3) are optional here. A record without them reads back as JSON
    // null, not as the empty string a new EmployeeModel holds.
    const auto f = RecordFields::read(reader);
    return EmployeeModel {
        .id = f.required<std::int64_t>(0),
        .name = f.required<std::string>(1),
        .surname = f.optional<Json>(2).value_or(nullptr),
        .patronymic = f.optional<Json>(3).value_or(nullptr),
        .fullName = f.required<std::string>(4),
        .cashBoxPasscode = f.required<std::string>(5),
        .role = f.required<RoleModel>(6),
    };
}

void EmployeeModelAdapter::writeValue(store::BinaryWriter& writer, const EmployeeModel& value) const
{
    // The count 7 equals the seven fields written below, indices 0 to 6.
    RecordWriter(writer, 7)
        .field(0, value.id)
        .field(1, value.name)
        .field(2, value.surname)
        .field(3, value.patronymic)
        .field(4, value.fullName)
        .field(5, value.cashBoxPasscode)
        .field(6, value.role);
}

int RoleModelAdapter::typeId() const
{
    return nusk::TypeIds::RoleModel;
}

RoleModel RoleModelAdapter::readValue(store::BinaryReader& reader) const
{
    // Fields are required by the indices RoleModelAdapter::writeValue uses; 3 and 4 are never
    // read.
    const auto f = RecordFields::read(reader);
    return RoleModel {
        .id = f.required<std::int64_t>(0),
        .name = f.required<std::string>(1),
        .isDeletable = f.required<bool>(2),
        .createdAt = f.required<std::string>(5),
        .createdAtDate = f.required<std::string>(6),
        .createdAtTime = f.required<std::string>(7),
    };
}

void RoleModelAdapter::writeValue(store::BinaryWriter& writer, const RoleModel& value) const
{
    // The count 6 is the number of fields written, not the highest index plus one, because indices
    // 3 and 4 are skipped.
    RecordWriter(writer, 6)
        .field(0, value.id)
        .field(1, value.name)
        .field(2, value.isDeletable)
        .field(5, value.createdAt)
        .field(6, value.createdAtDate)
        .field(7, value.createdAtTime);
}

} // namespace zorv

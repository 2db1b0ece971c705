/*
 * Builds employees and their roles from back-office JSON, keeps one shared blank employee, and
 * makes sample employees from that blank.
 */
#include "features/access_level/data/models/employee_model.h"

namespace zorv {

RoleModel RoleModel::fromJson(const Json& j)
{
    json::requireObject(j, "role");
    return RoleModel {
        .id = json::readInt(j, "id", -1),
        .name = json::readString(j, "name"),
        .isDeletable = json::readBool(j, "is_deletable"),
        .createdAt = json::readString(j, "created_at"),
        .createdAtDate = json::readString(j, "created_at_date"),
        .createdAtTime = json::readString(j, "created_at_time"),
    };
}

const EmployeeModel& EmployeeModel::empty()
{
    // Built once on first call and shared by every caller.
    static const EmployeeModel employee;
    return employee;
}

EmployeeModel EmployeeModel::fromJson(const Json& j)
{
    json::requireObject(j, "employee");
    // Surname and patronymic keep whatever JSON value arrived, and become empty strings only when
    // readAny gives nothing. A missing role gives a default RoleModel with id -1.
    return EmployeeModel {
        .id = json::readInt(j, "id", -1),
        .name = json::readString(j, "name"),
        .surname = json::readAny(j, "surname").value_or(""),
        .patronymic = json::readAny(j, "patronymic").value_or(""),
        .fullName = json::readString(j, "full_name"),
        .cashBoxPasscode = json::readString(j, "cash_box_passcode"),
        .role = json::readObject(j, "role", RoleModel::fromJson, RoleModel {}),
    };
}

EmployeeModel EmployeeModel::getMock(std::optional<std::int64_t> index) const
{
    EmployeeModel sample = empty();
    sample.id = index.value_or(0);
    // With index 3 the name is "Employee name 3". Without an index the name is "Employee name "
    // with a trailing space, and the id is 0.
    sample.name = toString() + " name " + (index ? std::to_string(*index) : std::string());
    return sample;
}

} // namespace zorv

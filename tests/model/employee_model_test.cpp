/*
 * Tests EmployeeModel::fromJson and its nested RoleModel. Absent or null members give the empty
 * employee, every member present is read, and a member of the wrong JSON kind throws
 * JsonTypeError. It also checks that the surname keeps whatever JSON kind it arrives in, that role
 * equality ignores the creation time only, and how getMock names its sample.
 */
#include "features/access_level/data/models/employee_model.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

TEST(EmployeeModelJson, EmptyObjectAndNullRoleGiveTheEmptyEmployee)
{
    EXPECT_EQ(EmployeeModel::fromJson(Json::object()), EmployeeModel::empty());
    // A null role and a null surname count as absent, giving id -1, an empty surname and a default
    // role.
    EXPECT_EQ(EmployeeModel::fromJson(Json::parse(R"({"role": null, "surname": null})")),
        EmployeeModel::empty());
    EXPECT_EQ(EmployeeModel::empty().id, -1);
    EXPECT_EQ(EmployeeModel::empty().surname, "");
    EXPECT_EQ(EmployeeModel::empty().role, RoleModel {});
}

TEST(EmployeeModelJson, ReadsEveryMemberWithItsRole)
{
    EmployeeModel employee = EmployeeModel::fromJson(Json::parse(R"({
        "id": 4, "name": "Aziz", "surname": "Karimov", "patronymic": "Olim",
        "full_name": "Karimov Aziz", "cash_box_passcode": "1234",
        "role": {"id": 2, "name": "cashier", "is_deletable": true,
                 "created_at": "2024-01-02 10:00", "created_at_date": "2024-01-02",
                 "created_at_time": "10:00"}})"));
    EXPECT_EQ(employee.id, 4);
    EXPECT_EQ(employee.name, "Aziz");
    EXPECT_EQ(employee.surname, "Karimov");
    EXPECT_EQ(employee.patronymic, "Olim");
    EXPECT_EQ(employee.fullName, "Karimov Aziz");
    EXPECT_EQ(employee.cashBoxPasscode, "1234");
    EXPECT_EQ(employee.role.id, 2);
    EXPECT_EQ(employee.role.name, "cashier");
    EXPECT_TRUE(employee.role.isDeletable);
    EXPECT_EQ(employee.role.createdAt, "2024-01-02 10:00");
    EXPECT_EQ(employee.role.createdAtDate, "2024-01-02");
    EXPECT_EQ(employee.role.createdAtTime, "10:00");
}

TEST(EmployeeModelJson, SurnameKeepsWhateverKindItHas)
{
    EmployeeModel numeric = EmployeeModel::fromJson(Json::parse(R"({"surname": 5})"));
    // The surname is held as Json, so the number 5 and the text "5" are kept apart and the two
    // employees differ.
    EXPECT_EQ(numeric.surname, 5);
    EXPECT_NE(numeric, EmployeeModel::fromJson(Json::parse(R"({"surname": "5"})")));
}

TEST(EmployeeModelJson, MemberOfAnotherKindFailsTheRead)
{
    // Unlike the surname, these members must be of one kind. A role must be an object, with a
    // boolean is_deletable and an integer id.
    for (const char* text : {R"({"id": "1"})", R"({"name": 3})", R"({"full_name": false})",
             R"({"cash_box_passcode": 1234})", R"({"role": []})",
             R"({"role": {"is_deletable": "yes"}})", R"({"role": {"id": 1.5}})"})
        EXPECT_THROW(EmployeeModel::fromJson(Json::parse(text)), JsonTypeError) << text;
}

TEST(RoleModelEquality, IgnoresCreationTimeOnly)
{
    RoleModel a {1, "r", true, "at", "date", "10:00"};
    RoleModel b = a;
    // A role differing only in createdAtTime still compares equal, and so do employees holding
    // those roles. A different createdAtDate breaks it.
    b.createdAtTime = "11:00";
    EXPECT_EQ(a, b);
    EmployeeModel x = EmployeeModel::empty();
    EmployeeModel y = x;
    x.role = a;
    y.role = b;
    EXPECT_EQ(x, y);
    b.createdAtDate = "other";
    EXPECT_NE(a, b);
}

TEST(EmployeeModelMock, NamesTheSampleAfterItsIndex)
{
    EmployeeModel twelve = EmployeeModel::empty().getMock(12);
    EXPECT_EQ(twelve.id, 12);
    EXPECT_EQ(twelve.name, "Employee name 12");
    // The sample has no passcode and a default role; only the id and the name follow the index.
    EXPECT_EQ(twelve.cashBoxPasscode, "");
    EXPECT_EQ(twelve.role, RoleModel {});
    EmployeeModel unnumbered = EmployeeModel::empty().getMock();
    EXPECT_EQ(unnumbered.id, 0);
    EXPECT_EQ(unnumbered.name, "Employee name ");
}

} // namespace
} // namespace zorv

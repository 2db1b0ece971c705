// The stored forms of employees, roles, clients and client groups.
#include "record_codec.h"

#include "store/binary/format.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

using test::Bytes;
using test::RecordCodec;

EmployeeModel sampleEmployee()
{
    // The sample starts from getMock(3) and then fills every text field and the role, so that a
    // round trip checks non-default values.
    EmployeeModel e = EmployeeModel::empty().getMock(3);
    e.surname = "Karimov";
    e.patronymic = "Olim";
    e.fullName = "Karimov Aziz";
    e.cashBoxPasscode = "1234";
    e.role = {2, "cashier", true, "at", "date", "10:00"};
    return e;
}

TEST(EmployeeAdapters, EmployeeAndRoleRoundTrip)
{
    RecordCodec codec;
    const EmployeeModel employee = sampleEmployee();
    const Bytes bytes = codec.encode(store::Value::record(employee));
    // 32 is the EmployeeModel id 0 plus 32. Field 6 holds the role, tagged 33, which is RoleModel
    // 1 plus 32.
    EXPECT_EQ(bytes[0], 32);
    EXPECT_EQ(codec.fieldNumbers(bytes), (std::vector<int> {0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(codec.fieldTag(bytes, 6), 33);
    const EmployeeModel read = codec.decode(bytes).as<EmployeeModel>();
    EXPECT_EQ(read, employee);
    EXPECT_EQ(read.role.createdAtTime, "10:00");

    const Bytes role = codec.encode(store::Value::record(employee.role));
    // A role writes fields 0, 1, 2, 5, 6 and 7, skipping 3 and 4.
    EXPECT_EQ(codec.fieldNumbers(role), (std::vector<int> {0, 1, 2, 5, 6, 7}));
}

TEST(EmployeeAdapters, NumericSurnameStaysANumber)
{
    RecordCodec codec;
    // A numeric surname from JSON stays a Json number. It is stored under kTagInt in field 2 and
    // read back as an integer.
    EmployeeModel employee = EmployeeModel::fromJson(Json::parse(R"({"surname": 5})"));
    const Bytes bytes = codec.encode(store::Value::record(employee));
    EXPECT_EQ(codec.fieldTag(bytes, 2), store::format::kTagInt);
    const EmployeeModel read = codec.decode(bytes).as<EmployeeModel>();
    EXPECT_EQ(read.surname, 5);
    EXPECT_TRUE(read.surname.is_number_integer());
    EXPECT_EQ(read, employee);
}

TEST(EmployeeAdapters, SurnameMayBeAbsentButNotTheOthers)
{
    RecordCodec codec;
    const RoleModel role;
    // This body has no fields 2 and 3. Reading it still succeeds, and surname and patronymic come
    // back null.
    const Bytes noSurname = codec.body(nusk::TypeIds::EmployeeModel, 5, [&](auto& f) {
        f.field(0, std::int64_t {1}).field(1, std::string("A")).field(4, std::string());
        f.field(5, std::string()).field(6, role);
    });
    const EmployeeModel read = codec.decode(noSurname).as<EmployeeModel>();
    EXPECT_TRUE(read.surname.is_null());
    EXPECT_TRUE(read.patronymic.is_null());

    // All text fields are present but the role field 6 is missing, so the read throws.
    const Bytes noRole = codec.body(nusk::TypeIds::EmployeeModel, 6, [&](auto& f) {
        f.field(0, std::int64_t {1}).field(1, std::string("A")).field(2, std::string());
        f.field(3, std::string()).field(4, std::string()).field(5, std::string());
    });
    EXPECT_THROW(codec.decode(noRole), store::NuskTypeError);
}

TEST(EmployeeAdapters, RoleBodyWithAnExtraFieldStillReads)
{
    RecordCodec codec;
    // Field 3 is not part of a role's written form, so it is skipped, and the role is built from
    // fields 0, 1, 2, 5, 6 and 7.
    const Bytes bytes = codec.body(nusk::TypeIds::RoleModel, 7, [](auto& f) {
        f.field(0, std::int64_t {2}).field(1, std::string("r")).field(2, true);
        f.field(3, std::string("extra")).field(5, std::string("a"));
        f.field(6, std::string("d")).field(7, std::string("t"));
    });
    EXPECT_EQ(codec.decode(bytes).as<RoleModel>(), (RoleModel {2, "r", true, "a", "d", "t"}));
    // Field 2 holds the text "yes" in place of a bool, so the read throws NuskTypeError.
    const Bytes textFlag = codec.body(nusk::TypeIds::RoleModel, 6, [](auto& f) {
        f.field(0, std::int64_t {2}).field(1, std::string("r")).field(2, std::string("yes"));
        f.field(5, std::string("a")).field(6, std::string("d")).field(7, std::string("t"));
    });
    EXPECT_THROW(codec.decode(textFlag), store::NuskTypeError);
}

TEST(ClientAdapters, ClientRoundTripsAndKeepsTheBalanceKind)
{
    RecordCodec codec;
    // Both an integer balance of 3 and a real balance of 12.5 are tried. The tag and the kind read
    // back must each follow the balance.
    for (Number balance : {Number(3), Number(12.5)}) {
        ClientModel client = ClientModel::empty().getMock(7);
        client.surname = "S";
        client.patronymic = "P";
        client.clientGroup = {2, "VIP"};
        client.phone = "998";
        client.gender = "f";
        client.birthday = "2000-01-01";
        client.address = "addr";
        client.balance = balance;
        const Bytes bytes = codec.encode(store::Value::record(client));
        // 49 is the ClientModel id 17 plus 32. Field 5 holds the client group, tagged 75, which is
        // ClientGroupModel 43 plus 32. A client writes fields 1 to 10 and no field 0.
        EXPECT_EQ(bytes[0], 49);
        EXPECT_EQ(codec.fieldNumbers(bytes), (std::vector<int> {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        EXPECT_EQ(codec.fieldTag(bytes, 5), 75);
        EXPECT_EQ(codec.fieldTag(bytes, 10),
            balance.isInteger() ? store::format::kTagInt : store::format::kTagDouble);
        const ClientModel read = codec.decode(bytes).as<ClientModel>();
        EXPECT_EQ(read, client);
        EXPECT_EQ(read.balance.isInteger(), balance.isInteger());
    }
}

TEST(ClientAdapters, MissingOrMistypedFieldFails)
{
    RecordCodec codec;
    // This client group has only its id in field 1 and no name, so the read throws.
    const Bytes noName = codec.body(
        nusk::TypeIds::ClientGroupModel, 1, [](auto& f) { f.field(1, std::int64_t {2}); });
    EXPECT_THROW(codec.decode(noName), store::NuskTypeError);
    const Bytes textBalance = codec.body(nusk::TypeIds::ClientModel, 10, [](auto& f) {
        f.field(1, std::int64_t {1}).field(2, std::string()).field(3, std::string());
        f.field(4, std::string()).field(5, ClientGroupModel {}).field(6, std::string());
        f.field(7, std::string()).field(8, std::string()).field(9, std::string());
        // A balance stored as the text "3" is refused even though it reads like a number.
        f.field(10, std::string("3"));
    });
    EXPECT_THROW(codec.decode(textBalance), store::NuskTypeError);
}

} // namespace
} // namespace zorv

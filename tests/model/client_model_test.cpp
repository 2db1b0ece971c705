/*
 * Tests ClientModel::fromJson. Absent or null members give the empty client, and every member
 * present is read, with the balance keeping whether it was whole or real. A member of the wrong
 * JSON kind throws JsonTypeError. It also checks that equality compares the client group by value
 * and how getMock names its sample.
 */
#include "features/client/data/models/client_model.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

TEST(ClientModelJson, MissingAndNullMembersGiveTheEmptyClient)
{
    // Absent members and members set to null both fall back to the empty client, whose id and
    // group id are -1.
    EXPECT_EQ(ClientModel::fromJson(Json::object()), ClientModel::empty());
    Json nulls = Json::object();
    for (const char* key : {"id", "name", "surname", "patronymic", "client_group", "phone",
             "gender", "birthday", "address", "balance"})
        nulls[key] = nullptr;
    EXPECT_EQ(ClientModel::fromJson(nulls), ClientModel::empty());
    EXPECT_EQ(ClientModel::empty().id, -1);
    EXPECT_EQ(ClientModel::empty().clientGroup.id, -1);
}

TEST(ClientModelJson, ReadsEveryMemberAndKeepsTheBalanceKind)
{
    ClientModel client = ClientModel::fromJson(Json::parse(R"({
        "id": 12, "name": "Ali", "surname": "Valiyev", "patronymic": "Karim",
        "client_group": {"id": 3, "name": "VIP"}, "phone": "998901234567",
        "gender": "male", "birthday": "1990-01-02", "address": "Tashkent",
        "balance": 12.5})"));
    EXPECT_EQ(client.id, 12);
    EXPECT_EQ(client.name, "Ali");
    EXPECT_EQ(client.surname, "Valiyev");
    EXPECT_EQ(client.patronymic, "Karim");
    EXPECT_EQ(client.clientGroup, (ClientGroupModel {3, "VIP"}));
    EXPECT_EQ(client.phone, "998901234567");
    EXPECT_EQ(client.gender, "male");
    EXPECT_EQ(client.birthday, "1990-01-02");
    EXPECT_EQ(client.address, "Tashkent");
    // 12.5 is read as a real number; the next case shows that 3 stays an integer.
    EXPECT_FALSE(client.balance.isInteger());
    EXPECT_EQ(client.balance.toDouble(), 12.5);

    Number whole = ClientModel::fromJson(Json::parse(R"({"balance": 3})")).balance;
    EXPECT_TRUE(whole.isInteger());
    EXPECT_EQ(whole.asInteger(), 3);

    ClientGroupModel group
        = ClientModel::fromJson(Json::parse(R"({"client_group": {}})")).clientGroup;
    // An empty group object is not an error: it reads as a default-built group.
    EXPECT_EQ(group, ClientGroupModel {});
}

TEST(ClientModelJson, MemberOfAnotherKindFailsTheRead)
{
    // The id must be an integer (neither "1" nor 1.5) and the phone must be text. The balance must
    // be numeric, the group must be an object with a text name, and the whole input must be an
    // object.
    for (const char* text :
        {R"({"id": "1"})", R"({"id": 1.5})", R"({"phone": 998})", R"({"balance": "3"})",
            R"({"client_group": []})", R"({"client_group": {"name": 4}})", R"([])"})
        EXPECT_THROW(ClientModel::fromJson(Json::parse(text)), JsonTypeError) << text;
}

TEST(ClientModelEquality, ComparesTheGroupByValue)
{
    ClientModel a = ClientModel::empty().getMock(1);
    ClientModel b = a;
    // Changing only the group's name breaks equality, so the group is compared field by field.
    b.clientGroup.name = "other";
    EXPECT_NE(a, b);
    b = a;
    EXPECT_EQ(a, b);
}

TEST(ClientModelMock, NamesTheSampleAfterItsIndex)
{
    ClientModel seven = ClientModel::empty().getMock(7);
    EXPECT_EQ(seven.id, 7);
    EXPECT_EQ(seven.name, "Client name 7");
    // The sample balance is the integer 0, not a real zero.
    EXPECT_EQ(seven.balance, Number(0));
    EXPECT_TRUE(seven.balance.isInteger());
    ClientModel unnumbered = ClientModel::empty().getMock();
    EXPECT_EQ(unnumbered.id, 0);
    EXPECT_EQ(unnumbered.name, "Client name ");
}

} // namespace
} // namespace zorv

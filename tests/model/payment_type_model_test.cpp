/*
 * Covers payment types, cash boxes and sign-in records. It checks the sample lists and objects
 * that empty() hands out, how a payment type decides it is cash, and how a type becomes an order
 * payment. It also checks the stored binary form of these records, written and read back through
 * the test RecordCodec, including the leading type byte and the field numbers and tags.
 */
#include "record_codec.h"

#include "features/authentication/data/models/cash_box_model.h"
#include "features/authentication/data/models/organization_model.h"
#include "features/payment/data/models/payment_type_model.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

using test::Bytes;
using test::RecordCodec;

TEST(PaymentTypeModelMock, NineTypesAndOnlyNaqtIsCash)
{
    // getMockList is called on empty() and gives nine types with ids 0 to 8 in the order of the
    // names below.
    const std::vector<PaymentTypeModel> types = PaymentTypeModel::empty().getMockList();
    const char* const names[]
        = {"Naqt", "Karta", "Payme", "Click", "Paylov", "Limon Pay", "Uzum Pay", "Humo", "Uz Card"};
    ASSERT_EQ(types.size(), std::size(names));
    for (std::size_t i = 0; i < types.size(); ++i) {
        EXPECT_EQ(types[i].id, static_cast<std::int64_t>(i));
        EXPECT_EQ(types[i].name, names[i]);
        EXPECT_EQ(types[i].icons, IconModel {});
        // Only id 0 has the cash kind. Every other type is "card" with the label "Karta".
        if (i == 0) {
            EXPECT_EQ(types[i].kind, (ValueLabelModel {"cash", "Naqt"}));
            EXPECT_TRUE(types[i].isCash());
        } else {
            EXPECT_EQ(types[i].kind, (ValueLabelModel {"card", "Karta"}));
            EXPECT_FALSE(types[i].isCash()) << names[i];
        }
    }
}

TEST(PaymentTypeModel, CashIsDecidedByTheKindValueAlone)
{
    // The name and the label "Karta" play no part: only a value of exactly "cash" counts, so
    // "Cash" fails.
    PaymentTypeModel type {5, "Anything", {"cash", "Karta"}, {}};
    EXPECT_TRUE(type.isCash());
    type.kind.value = "Cash";
    EXPECT_FALSE(type.isCash());
}

TEST(PaymentTypeModel, ToOrderPaymentCarriesIdNameKindAndAmount)
{
    const PaymentTypeModel payme = PaymentTypeModel::empty().getMockList()[2];
    // Index 2 is Payme, with id 2. The payment keeps the id and name, takes the kind value "card"
    // as its type, and carries the amount 500.
    EXPECT_EQ(payme.toOrderPayment(500), (OrderPaymentTypeModel {2, "Payme", "card", 500}));
}

TEST(PaymentTypeModel, EqualityCoversTheIconPair)
{
    PaymentTypeModel a {1, "Karta", {"card", "Karta"}, {"d", "l"}};
    PaymentTypeModel b = a;
    EXPECT_EQ(a, b);
    b.icons.dark = "other";
    EXPECT_NE(a, b);
}

TEST(PaymentTypeAdapters, RoundTripWithKindAndIcons)
{
    RecordCodec codec;
    const PaymentTypeModel type {3, "Click", {"card", "Karta"}, {"http://d", "http://l"}};
    const Bytes bytes = codec.encode(store::Value::record(type));
    // 45 is the PaymentTypeModel id 13 plus 32. A payment type writes fields 1 to 4 and no field
    // 0.
    EXPECT_EQ(bytes[0], 45);
    EXPECT_EQ(codec.fieldNumbers(bytes), (std::vector<int> {1, 2, 3, 4}));
    // Field 3 holds the kind, tagged 58, which is ValueLabelModel 26 plus 32. Field 4 holds the
    // icons, tagged 51, which is IconModel 19 plus 32.
    EXPECT_EQ(codec.fieldTag(bytes, 3), 58);
    EXPECT_EQ(codec.fieldTag(bytes, 4), 51);
    EXPECT_EQ(codec.decode(bytes).as<PaymentTypeModel>(), type);

    const Bytes icons = codec.encode(store::Value::record(type.icons));
    // The icon pair and the organization settings both write fields 1 and 3, with no field 2.
    EXPECT_EQ(codec.fieldNumbers(icons), (std::vector<int> {1, 3}));
    const OrganizationSettingsModel settings {"a", "b"};
    EXPECT_EQ(codec.roundTrip(settings), settings);
    EXPECT_EQ(codec.fieldNumbers(codec.encode(store::Value::record(settings))),
        (std::vector<int> {1, 3}));
}

TEST(PaymentTypeAdapters, MissingIconsFail)
{
    RecordCodec codec;
    // This body holds fields 1 to 3 but no icons in field 4, and reading it throws NuskTypeError.
    const Bytes bytes = codec.body(nusk::TypeIds::PaymentTypeModel, 3, [](auto& f) {
        f.field(1, std::int64_t {1}).field(2, std::string("Karta"));
        f.field(3, ValueLabelModel {"card", "Karta"});
    });
    EXPECT_THROW(codec.decode(bytes), store::NuskTypeError);
}

TEST(CashBoxModelMock, CarriesTheSamplePaymentTypes)
{
    // getMock(4) sets the id to 4 and appends the number to the name. The other values stay at
    // their empty defaults, while paymentTypes is filled with the nine sample types.
    const CashBoxModel four = CashBoxModel::empty().getMock(4);
    EXPECT_EQ(four.id, 4);
    EXPECT_EQ(four.name, "CashBox model 4");
    EXPECT_EQ(four.paymentTypes, PaymentTypeModel::empty().getMockList());
    EXPECT_EQ(four.refA, IdNameModel::empty());
    EXPECT_EQ(four.refB, IdNameModel::empty());
    EXPECT_EQ(four.numberA, 0);
    EXPECT_TRUE(four.valueA.is_null());
    // With no argument the id is 0 and the name ends in a bare space.
    const CashBoxModel unnumbered = CashBoxModel::empty().getMock();
    EXPECT_EQ(unnumbered.id, 0);
    EXPECT_EQ(unnumbered.name, "CashBox model ");
}

TEST(SignInRecordsMock, OrganizationAndStoreSamples)
{
    const OrganizationModel organization = OrganizationModel::empty().getMock();
    EXPECT_EQ(organization.id, 0);
    EXPECT_EQ(organization.name, "Organization name ");
    EXPECT_EQ(organization.legalName, "");
    EXPECT_TRUE(organization.stores.empty());
    EXPECT_EQ(organization.settings, OrganizationSettingsModel {});

    const StoreModel shop = StoreModel::empty().getMock();
    EXPECT_EQ(shop.id, 0);
    EXPECT_EQ(shop.name, "Store name ");
    // The store mock's settings hold 0, "", "" and true, and its coordinates are (0, 0). Even so,
    // the mock does not equal empty().
    EXPECT_EQ(shop.settings, (StoreSettingsModel {0, "", "", true}));
    EXPECT_EQ(shop.coordinates, (CoordinatesModel {0.0, 0.0}));
    EXPECT_NE(shop, StoreModel::empty());
    EXPECT_EQ(StoreRolePositionModel {}.store, StoreModel::empty());
}

} // namespace
} // namespace zorv

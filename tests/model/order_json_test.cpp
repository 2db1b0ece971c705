// Orders and their references read from back-office JSON, and the upload
// object.
#include "features/common/data/models/id_name_model.h"
#include "features/common/data/models/value_label_model.h"
#include "features/payment/data/models/order_model.h"
#include "model/order_samples.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

// An order read from nothing: every field at its default, the parent id -1.
OrderModel withoutParent()
{
    // fromJson sets parentId to -1 when the key is missing, so a default-built order needs the
    // same value before it can compare equal.
    OrderModel order;
    order.parentId = -1;
    return order;
}

TEST(OrderJson, EmptyObjectGivesEveryDefault)
{
    // Reading an empty object gives -1 for ids, 0 for amounts and "" for text. Referenced objects
    // equal their empty() form.
    const OrderModel o = OrderModel::fromJson(Json::object());
    EXPECT_EQ(o.id, -1);
    EXPECT_EQ(o.nuskId, -1);
    EXPECT_EQ(o.totalPrice, 0);
    EXPECT_EQ(o.totalDiscount, 0);
    EXPECT_EQ(o.changeAmount, 0);
    for (const std::string* text :
        {&o.externalId, &o.startedAt, &o.finishedAt, &o.clientFullName, &o.createdAt}) {
        EXPECT_EQ(*text, "");
    }
    EXPECT_TRUE(o.items.empty());
    EXPECT_TRUE(o.payments.empty());
    EXPECT_TRUE(o.children.empty());
    EXPECT_EQ(o.store, IdNameModel::empty());
    EXPECT_EQ(o.cashier, IdNameModel::empty());
    EXPECT_EQ(o.cashBox, IdNameModel::empty());
    EXPECT_EQ(o.type, ValueLabelModel::empty());
    EXPECT_EQ(o.status, ValueLabelModel::empty());
    EXPECT_EQ(o.createdBy, CreatedByModel::empty());
    EXPECT_FALSE(o.isUploaded);
    // These optionals stay unset. EXPECT_FALSE on an optional checks that it holds no value.
    EXPECT_FALSE(o.comment);
    EXPECT_FALSE(o.clientId);
    EXPECT_EQ(o.parentId, std::optional<std::int64_t>(-1)) << "an id: -1 when missing";
    EXPECT_FALSE(o.updatedBy);
    EXPECT_FALSE(o.deletedBy);
    // Comparing the whole object also catches any field that is not listed above.
    EXPECT_EQ(o, withoutParent());
}

TEST(OrderJson, NullReadsLikeAMissingKey)
{
    // A null is read like a missing key for scalars, objects, arrays and optionals alike, and the
    // parent id still ends up as -1.
    const Json nulls
        = Json::parse(R"({"id": null, "parent_id": null, "store": null, "total_price": null,
        "items": null, "comment": null, "client_id": null, "updated_by": null,
        "created_by": null, "is_uploaded": null, "children": null, "cash_box": null})");
    EXPECT_EQ(OrderModel::fromJson(nulls), withoutParent());
}

TEST(OrderJson, ReadsEveryKeyOfAFullOrder)
{
    // The timestamps are kept exactly as written, 'T' and milliseconds included. unknown_key is
    // skipped without error.
    const Json j = Json::parse(R"({
        "id": 41, "store": {"id": 2, "name": "Main"}, "external_id": "0007",
        "cashier": {"id": 5, "name": "Ann"}, "cash_box": {"id": 9, "name": "Till 1"},
        "type": {"value": "sale", "label": "Sotuv"},
        "status": {"value": "finished", "label": "finished"},
        "total_price": 250000, "total_discount": 100,
        "started_at": "2024-05-01T09:00:00.000", "finished_at": "2024-05-01T09:05:07.000",
        "created_by": {"id": 3, "name": "Bo", "date_time": "dt", "date": "d", "time": "t"},
        "updated_by": {"who": [1, "x"]}, "deleted_by": 7,
        "client_id": 12, "parent_id": -1,
        "items": [{"product_id": 1, "price": 50000, "quantity": 5, "total_price": 250000,
                   "total_discount": 0, "discounts": [{"discount_id": 4, "price": 10,
                   "total_discount": 2}], "product_name": "Tea", "tax_value": 12,
                   "tax_id": 3, "how_many_in_box": 2.5, "is_pcs": true}],
        "payments": [{"id": 1, "name": "Naqt", "type": "cash", "amount": 250000}],
        "change_amount": 500, "client_full_name": "Ali Valiyev",
        "created_at": "2024-05-01 09:05:07.123", "is_uploaded": true, "nusk_id": 3,
        "comment": "rush", "children": [{"id": 42, "comment": "ignored",
                                         "children": [{"id": 43}]}],
        "unknown_key": "ignored"})");
    const OrderModel o = OrderModel::fromJson(j);
    EXPECT_EQ(o.id, 41);
    EXPECT_EQ(o.store, (IdNameModel {2, "Main"}));
    EXPECT_EQ(o.externalId, "0007");
    EXPECT_EQ(o.cashier, (IdNameModel {5, "Ann"}));
    EXPECT_EQ(o.cashBox, (IdNameModel {9, "Till 1"}));
    EXPECT_EQ(o.type, (ValueLabelModel {"sale", "Sotuv"}));
    EXPECT_EQ(o.status, (ValueLabelModel {"finished", "finished"}));
    EXPECT_EQ(o.totalPrice, 250000);
    EXPECT_EQ(o.totalDiscount, 100);
    EXPECT_EQ(o.startedAt, "2024-05-01T09:00:00.000");
    EXPECT_EQ(o.finishedAt, "2024-05-01T09:05:07.000");
    EXPECT_EQ(o.createdBy, (CreatedByModel {3, "Bo", "dt", "d", "t"}));
    // updated_by and deleted_by are kept as raw Json of any shape: here an object, and below the
    // number 7.
    EXPECT_EQ(o.updatedBy, Json::parse(R"({"who": [1, "x"]})"));
    EXPECT_EQ(o.deletedBy, Json(7));
    EXPECT_EQ(o.clientId, 12);
    EXPECT_EQ(o.parentId, -1);
    ASSERT_EQ(o.items.size(), 1u);
    const OrderItemModel& line = o.items[0];
    EXPECT_EQ(line.productId, 1);
    EXPECT_EQ(line.price, 50000);
    // The quantity 5 is read as an integer-kind Number.
    EXPECT_TRUE(line.quantity.isInteger());
    EXPECT_EQ(line.quantity, Number(5));
    EXPECT_EQ(line.discounts, (std::vector<DiscountModel> {{4, 10, 2}}));
    EXPECT_EQ(line.productName, "Tea");
    EXPECT_EQ(line.taxValue, 12);
    EXPECT_EQ(line.taxId, 3);
    // how_many_in_box stays a fractional number, 2.5.
    EXPECT_EQ(line.howManyInBox, Number(2.5));
    EXPECT_EQ(line.isPcs, true);
    EXPECT_EQ(o.payments, (std::vector<OrderPaymentTypeModel> {{1, "Naqt", "cash", 250000}}));
    EXPECT_EQ(o.changeAmount, 500);
    EXPECT_EQ(o.clientFullName, "Ali Valiyev");
    EXPECT_EQ(o.createdAt, "2024-05-01 09:05:07.123");
    EXPECT_TRUE(o.isUploaded);
    EXPECT_EQ(o.nuskId, 3);
    EXPECT_EQ(o.comment, "rush");
    ASSERT_EQ(o.children.size(), 1u);
    // The child is read as an OrderChildModel, so its comment and its nested children are dropped.
    EXPECT_EQ(o.children[0].id, 42);
    EXPECT_FALSE(o.children[0].comment); // a child order has no comment
}

// Each row: an object read by the named reader, and whether it must fail.
TEST(OrderJson, KindOfEachValueIsChecked)
{
    // Integer fields refuse reals, even 12.0, and also refuse strings and bools, and errors in
    // nested readers surface as JsonTypeError. Only updated_by, deleted_by and item quantity
    // accept other kinds. A child's comment is never checked because it is never read.
    const struct {
        const char* json;
        bool fails;
    } orderCases[] = {
        {R"({"total_price": 12.5})", true},
        {R"({"total_price": 12.0})", true}, // a real number, even without fraction
        {R"({"total_price": "12"})", true}, {R"({"id": true})", true}, {R"({"store": [1]})", true},
        {R"({"store": {"id": "7"}})", true}, {R"({"items": {"product_id": 1}})", true},
        {R"({"items": [5]})", true}, {R"({"items": [{"price": 1.5}]})", true},
        {R"({"payments": [{"amount": "1"}]})", true}, {R"({"comment": 5})", true},
        {R"({"is_uploaded": 1})", true}, {R"({"created_by": {"date": 1}})", true},
        {R"({"children": [{"total_price": "x"}]})", true}, {R"({"client_id": 1.5})", true},
        {R"({"updated_by": "anything"})", false}, {R"({"deleted_by": [1, 2.5, null]})", false},
        {R"({"items": [{"quantity": 1.5}]})", false},
        {R"({"children": [{"comment": 5}]})", false}, // children ignore "comment"
    };
    for (const auto& c : orderCases) {
        const Json j = Json::parse(c.json);
        if (c.fails) {
            EXPECT_THROW(OrderModel::fromJson(j), JsonTypeError) << c.json;
        } else {
            EXPECT_NO_THROW(OrderModel::fromJson(j)) << c.json;
        }
    }
    // The top level must be an object, so an array fails even though it has no keys.
    EXPECT_THROW(OrderModel::fromJson(Json::array()), JsonTypeError);
}

TEST(OrderJson, ChildOrderIgnoresCommentAndChildren)
{
    // A child reads its id and skips comment and children. Like the order reader, it gives
    // parentId -1 when the key is missing.
    const OrderChildModel child = OrderChildModel::fromJson(
        Json::parse(R"({"id": 8, "comment": "c", "children": [{"id": 9}]})"));
    OrderChildModel expected;
    expected.id = 8;
    expected.parentId = -1;
    EXPECT_EQ(child, expected);
    EXPECT_FALSE(child.comment);
}

TEST(OrderItemJson, QuantityKeepsItsKindAndMissingOptionalsWriteNull)
{
    // A real quantity keeps its non-integer kind, so isInteger() is false for 1.5.
    const OrderItemModel fractional = OrderItemModel::fromJson(Json::parse(R"({"quantity": 1.5})"));
    EXPECT_FALSE(fractional.quantity.isInteger());
    EXPECT_EQ(fractional.quantity, Number(1.5));
    const OrderItemModel missing = OrderItemModel::fromJson(Json::object());
    EXPECT_EQ(missing.quantity, Number(0));
    EXPECT_EQ(missing.productId, -1);
    EXPECT_EQ(missing.taxId, -1);
    // A missing how_many_in_box or is_pcs leaves the optional unset, and toJson then writes null
    // for it.
    EXPECT_FALSE(missing.howManyInBox);
    EXPECT_FALSE(missing.isPcs);
    // Unlike toApi, toJson writes product_name and tax_value, and it writes the keys in a fixed
    // order.
    EXPECT_EQ(missing.toJson().dump(),
        R"({"product_id":-1,"price":0,"quantity":0,"total_price":0,"total_discount":0,)"
        R"("discounts":[],"product_name":"","tax_value":0,"tax_id":-1,)"
        R"("how_many_in_box":null,"is_pcs":null})");
}

TEST(OrderItemJson, WritesKeysInOrderWithDiscountsThroughTheirConverter)
{
    OrderItemModel line;
    line.productId = 3;
    line.price = 1500;
    // Assigning 2.5 gives a real quantity, which is dumped as 2.5, while howManyInBox 10 is dumped
    // as 10.
    line.quantity = 2.5;
    line.totalPrice = 3750;
    line.discounts = {{1, 1500, 100}, {2, 0, 5}};
    line.productName = "Non";
    line.taxValue = 12;
    line.taxId = 4;
    line.howManyInBox = 10;
    line.isPcs = false;
    // totalDiscount was never set, so 0 is written. Each discount is written through its own
    // converter with discount_id, price and total_discount.
    EXPECT_EQ(line.toJson().dump(),
        R"({"product_id":3,"price":1500,"quantity":2.5,"total_price":3750,)"
        R"("total_discount":0,"discounts":[{"discount_id":1,"price":1500,)"
        R"("total_discount":100},{"discount_id":2,"price":0,"total_discount":5}],)"
        R"("product_name":"Non","tax_value":12,"tax_id":4,"how_many_in_box":10,)"
        R"("is_pcs":false})");
    // Reading the written object gives back an equal line, so every written key has a matching
    // read.
    EXPECT_EQ(OrderItemModel::fromJson(line.toJson()), line);
}

TEST(PartsJson, DefaultsOfPaymentDiscountAndCreator)
{
    // The parts default to id -1, empty text and 0 amounts.
    EXPECT_EQ(
        OrderPaymentTypeModel::fromJson(Json::object()), (OrderPaymentTypeModel {-1, "", "", 0}));
    EXPECT_EQ(DiscountModel::fromJson(Json::object()), (DiscountModel {-1, 0, 0}));
    EXPECT_EQ(CreatedByModel::fromJson(Json::object()), CreatedByModel::empty());
    EXPECT_EQ(CreatedByModel::empty(), (CreatedByModel {-1, "", "", "", ""}));
}

TEST(ReferencesJson, IdNameAndValueLabelDefaults)
{
    EXPECT_EQ(IdNameModel::fromJson(Json::object()), IdNameModel::empty());
    EXPECT_EQ(IdNameModel::fromJson(Json::parse(R"({"id": 7})")), (IdNameModel {7, ""}));
    // A null value reads as "", just like a missing one.
    EXPECT_EQ(ValueLabelModel::fromJson(Json::parse(R"({"value": null, "label": "L"})")),
        (ValueLabelModel {"", "L"}));
    EXPECT_EQ(ValueLabelModel::fromJson(Json::object()), ValueLabelModel::empty());
    // Reference readers are strict too: a real id, a numeric name or a boolean label each throw.
    EXPECT_THROW(IdNameModel::fromJson(Json::parse(R"({"id": 7.5})")), JsonTypeError);
    EXPECT_THROW(IdNameModel::fromJson(Json::parse(R"({"name": 1})")), JsonTypeError);
    EXPECT_THROW(ValueLabelModel::fromJson(Json::parse(R"({"label": false})")), JsonTypeError);
}

TEST(ReferencesJson, ValueLabelConverterWritesAnEmptyObject)
{
    // The converter drops both value and label, so {"card", "Karta"} is written as {}.
    EXPECT_EQ(ValueLabelConverter::toJson({"card", "Karta"}), Json::object());
}

TEST(OrderAmounts, SumEveryPaymentOfItsKindExactly)
{
    // Kinds are matched exactly and with case: "Cash" and "CASH" count as nothing. Card amounts
    // 300 + 500 give 800, and cashback amounts 70 + 30 give 100.
    const struct {
        std::vector<OrderPaymentTypeModel> payments;
        std::int64_t cash, card, cashback;
    } cases[] = {
        {{}, 0, 0, 0},
        {{{0, "Naqt", "cash", 10000}, {1, "Karta", "card", 5000}}, 10000, 5000, 0},
        {{{1, "Humo", "card", 300}, {2, "Uz Card", "card", 500}}, 0, 800, 0},
        {{{0, "Naqt", "Cash", 100}, {0, "Naqt", "CASH", 5}}, 0, 0, 0},
        {{{3, "Back", "cashback", 70}, {0, "Naqt", "cash", 1}, {3, "Back", "cashback", 30}}, 1, 0,
            100},
    };
    for (const auto& c : cases) {
        OrderModel o;
        o.payments = c.payments;
        EXPECT_EQ(o.getCashAmount(), c.cash);
        EXPECT_EQ(o.getCardAmount(), c.card);
        EXPECT_EQ(o.getCashbackAmount(), c.cashback);
    }
}

TEST(OrderAmounts, RefusesASumThatWouldOverflow)
{
    OrderModel o;
    // INT64_MAX + 1 does not fit, so the card sum throws std::overflow_error.
    o.payments = {{1, "a", "card", INT64_MAX}, {2, "b", "card", 1}};
    EXPECT_THROW(o.getCardAmount(), std::overflow_error);
}

using test::sampleSale;

TEST(OrderModel, CopyWithChangesOnlyTheGivenFields)
{
    // copyWith takes designated-initializer fields, and an empty set gives an equal copy.
    OrderModel o = sampleSale();
    o.children = {OrderChildModel {}};
    o.nuskId = 4;
    EXPECT_EQ(o.copyWith({}), o);
    const OrderModel uploaded = o.copyWith({.isUploaded = true});
    EXPECT_NE(uploaded, o);
    EXPECT_TRUE(uploaded.isUploaded);
    EXPECT_EQ(uploaded.nuskId, 4);
    EXPECT_EQ(uploaded.children, o.children);
    EXPECT_EQ(uploaded.comment, o.comment);
    // Turning isUploaded back to false gives the original order, which shows no other field
    // changed.
    EXPECT_EQ(uploaded.copyWith({.isUploaded = false}), o);
    EXPECT_EQ(o.copyWith({.nuskId = 9}).nuskId, 9);
}

TEST(OrderModel, EqualityCoversCommentAndChildren)
{
    const OrderModel a = sampleSale();
    OrderModel b = a;
    b.comment = "other";
    EXPECT_NE(a, b);
    b = a;
    b.children = {OrderChildModel {}};
    EXPECT_NE(a, b);
    b = a;
    b.updatedBy = Json(1);
    EXPECT_NE(a, b);
    b = a;
    // items[1] is the sugar line, whose quantity goes from 1 to 2.
    b.items[1].quantity = 2;
    EXPECT_NE(a, b);

    OrderChildModel c1;
    OrderChildModel c2;
    // OrderChildModel equality ignores comment, so the two children compare equal.
    c2.comment = "cannot differ";
    EXPECT_EQ(c1, c2);
}

} // namespace
} // namespace zorv

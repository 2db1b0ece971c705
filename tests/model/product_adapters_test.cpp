// The stored forms of a product and its parts.
#include "record_codec.h"

#include "store/binary/format.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

using test::Bytes;
using test::RecordCodec;

// Every one of the twenty product fields is set away from its default, so each one is written and
// checked by the round trip.
ProductModel fullProduct()
{
    auto unit = std::make_shared<MeasurementUnitModel>();
    *unit = {3, "dona", "pcs", 7};
    auto box = std::make_shared<BoxModel>();
    box->id = 4;
    box->barcode = "4780000000019";
    // 0.5 makes the box quantity a real number, whose kind must survive the round trip.
    box->quantity = 0.5;
    box->textA = "carton";
    ProductModel p = ProductModel::empty().getMock(11);
    p.barcode = "4780000000002";
    p.flagA = true;
    p.refIdA = 1;
    p.refIdB = 2;
    p.refIdC = 3;
    p.textA = "a";
    p.sku = "SKU-11";
    p.flagB = true;
    p.textB = "b";
    p.size = {1, 2, 3};
    p.numberA = 9;
    p.textC = "c";
    p.packages = {{"t1", "6 pcs"}, {"t2", "12 pcs"}};
    p.images = {{1, false, "http://x/1.png"}, {2, true, "http://x/2.png"}};
    p.productStore.stock = 3.25;
    p.productStore.flagA = true;
    p.productStore.valueA = 1.5;
    p.productStore.valueB = -2.0;
    p.productStore.textB = "tb";
    p.productStore.textC = "tc";
    p.measurementUnit = unit;
    p.tax = {5, "VAT", 12.9};
    p.box = box;
    return p;
}

// Equal in every field, the unit and packing box compared by their values.
void expectSameValues(const ProductModel& a, const ProductModel& b)
{
    // The decoded copy gets a's unit and box pointers, because product equality compares those two
    // by identity; their values are compared one field at a time below.
    ProductModel shared = b;
    shared.measurementUnit = a.measurementUnit;
    shared.box = a.box;
    EXPECT_EQ(a, shared);
    EXPECT_EQ(a.measurementUnit->id, b.measurementUnit->id);
    EXPECT_EQ(a.measurementUnit->name, b.measurementUnit->name);
    EXPECT_EQ(a.measurementUnit->code, b.measurementUnit->code);
    EXPECT_EQ(a.measurementUnit->numberA, b.measurementUnit->numberA);
    EXPECT_EQ(a.box->id, b.box->id);
    EXPECT_EQ(a.box->barcode, b.box->barcode);
    EXPECT_EQ(a.box->quantity, b.box->quantity);
    // The quantity must keep its kind as well as its value, so 0.5 must not come back as an
    // integer.
    EXPECT_EQ(a.box->quantity.isInteger(), b.box->quantity.isInteger());
    EXPECT_EQ(a.box->textA, b.box->textA);
}

TEST(ProductAdapters, ProductRoundTripsWithEveryPart)
{
    RecordCodec codec;
    const ProductModel product = fullProduct();
    const Bytes bytes = codec.encode(store::Value::record(product));
    EXPECT_EQ(bytes[0], 38);
    EXPECT_EQ(bytes[1], 20);
    std::vector<int> expected;
    for (int n = 1; n <= 20; ++n)
        expected.push_back(n);
    // Fields 1 to 20 are written in ascending order.
    EXPECT_EQ(codec.fieldNumbers(bytes), expected);
    EXPECT_EQ(codec.fieldTag(bytes, 12), 72);
    // Fields 15 and 16 hold lists of packages and images; 12 and 17 to 20 carry the tags of their
    // nested parts.
    EXPECT_EQ(codec.fieldTag(bytes, 15), store::format::kTagList);
    EXPECT_EQ(codec.fieldTag(bytes, 16), store::format::kTagList);
    EXPECT_EQ(codec.fieldTag(bytes, 17), 54);
    EXPECT_EQ(codec.fieldTag(bytes, 18), 41);
    EXPECT_EQ(codec.fieldTag(bytes, 19), 69);
    EXPECT_EQ(codec.fieldTag(bytes, 20), 73);

    expectSameValues(product, codec.decode(bytes).as<ProductModel>());
}

TEST(ProductAdapters, ProductsDecodedSeparatelyAreNotEqual)
{
    RecordCodec codec;
    const Bytes bytes = codec.encode(store::Value::record(ProductModel::empty().getMock(1)));
    // Two decodes of the same bytes give unequal products, since each decode makes its own unit
    // and box objects.
    EXPECT_NE(codec.decode(bytes).as<ProductModel>(), codec.decode(bytes).as<ProductModel>());
}

TEST(ProductAdapters, PackingBoxQuantityKeepsItsKind)
{
    RecordCodec codec;
    // 12 and 0 are integers and get the int tag; 0.5 gets the double tag, and each must read back
    // with the same kind.
    for (Number quantity : {Number(12), Number(0.5), Number(0)}) {
        BoxModel box;
        box.quantity = quantity;
        const Bytes bytes = codec.encode(store::Value::record(box));
        EXPECT_EQ(codec.fieldTag(bytes, 3),
            quantity.isInteger() ? store::format::kTagInt : store::format::kTagDouble);
        const BoxModel read = codec.decode(bytes).as<BoxModel>();
        EXPECT_EQ(read.quantity, quantity);
        EXPECT_EQ(read.quantity.isInteger(), quantity.isInteger());
    }
}

TEST(ProductAdapters, StorePartWritesFieldElevenAfterStockAndRealsAsReals)
{
    RecordCodec codec;
    ProductStoreModel part = ProductStoreModel::sample();
    part.stock = 5.0;
    const Bytes bytes = codec.encode(store::Value::record(part));
    // The store part writes field 11 just after field 4, then 5 to 10; the reader must accept this
    // order.
    EXPECT_EQ(codec.fieldNumbers(bytes), (std::vector<int> {1, 2, 3, 4, 11, 5, 6, 7, 8, 9, 10}));
    // Fields 4, 7 and 9 are written with the double tag even when they hold a whole number such as
    // the stock 5.0.
    for (int real : {4, 7, 9})
        EXPECT_EQ(codec.fieldTag(bytes, real), store::format::kTagDouble) << real;
    EXPECT_EQ(codec.decode(bytes).as<ProductStoreModel>(), part);

    // The same entries written in plain ascending order decode to an equal part, so the reader
    // does not depend on entry order.
    const Bytes ascending = codec.body(nusk::TypeIds::ProductStoreModel, 11, [&](auto& f) {
        f.field(1, part.id).field(2, part.refId).field(3, part.textA).field(4, part.stock);
        f.field(5, part.price).field(6, part.priceText).field(7, part.valueA);
        f.field(8, part.textB).field(9, part.valueB).field(10, part.textC).field(11, part.flagA);
    });
    EXPECT_EQ(codec.decode(ascending).as<ProductStoreModel>(), part);
}

TEST(ProductAdapters, StockStoredAsIntegerIsOfAnotherKind)
{
    RecordCodec codec;
    const ProductStoreModel part = ProductStoreModel::sample();
    // Stock written as the integer 5 is of another kind than the real the part expects, so
    // decoding throws rather than converting it.
    const Bytes bytes = codec.body(nusk::TypeIds::ProductStoreModel, 11, [&](auto& f) {
        f.field(1, part.id).field(2, part.refId).field(3, part.textA).field(4, std::int64_t {5});
        f.field(11, part.flagA).field(5, part.price).field(6, part.priceText);
        f.field(7, part.valueA).field(8, part.textB).field(9, part.valueB).field(10, part.textC);
    });
    EXPECT_THROW(codec.decode(bytes), store::NuskTypeError);
}

TEST(ProductAdapters, ProductWithoutItsStorePartFailsToRead)
{
    RecordCodec codec;
    const ProductModel p = ProductModel::empty().getMock(2);
    // withStore decides whether field 17 is written; the count given to body must match, 20 with
    // it and 19 without.
    auto fill = [&](auto& f, bool withStore) {
        f.field(1, p.id).field(2, p.name).field(3, p.barcode).field(4, p.flagA);
        f.field(5, p.refIdA).field(6, p.refIdB).field(7, p.refIdC).field(8, p.textA);
        f.field(9, p.sku).field(10, p.flagB).field(11, p.textB).field(12, p.size);
        f.field(13, p.numberA).field(14, p.textC).field(15, p.packages).field(16, p.images);
        if (withStore)
            f.field(17, p.productStore);
        f.field(18, *p.measurementUnit).field(19, p.tax).field(20, *p.box);
    };
    const Bytes whole
        = codec.body(nusk::TypeIds::ProductModel, 20, [&](auto& f) { fill(f, true); });
    EXPECT_EQ(codec.decode(whole).as<ProductModel>().name, "Product name 2");
    const Bytes lacking
        = codec.body(nusk::TypeIds::ProductModel, 19, [&](auto& f) { fill(f, false); });
    // Without field 17 the product cannot be built, so the read fails with NuskTypeError.
    EXPECT_THROW(codec.decode(lacking), store::NuskTypeError);
}

TEST(ProductAdapters, PartsRoundTrip)
{
    RecordCodec codec;
    EXPECT_EQ(codec.roundTrip(TaxModel {5, "VAT", 12.0}), (TaxModel {5, "VAT", 12.0}));
    EXPECT_EQ(codec.roundTrip(ProductSizeModel {1, 2, 3}), (ProductSizeModel {1, 2, 3}));
    EXPECT_EQ(codec.roundTrip(ProductPackageModel {"a", "b"}), (ProductPackageModel {"a", "b"}));
    EXPECT_EQ(codec.roundTrip(ImageModel {4, true, "p"}), (ImageModel {4, true, "p"}));
    // A default TaxModel writes only fields 1, 3 and 5, so stored field numbers need not run
    // without gaps.
    EXPECT_EQ(codec.fieldNumbers(codec.encode(store::Value::record(TaxModel {}))),
        (std::vector<int> {1, 3, 5}));
    EXPECT_EQ(codec.fieldNumbers(codec.encode(store::Value::record(ProductPackageModel {}))),
        (std::vector<int> {1, 3}));
}

TEST(ProductAdapters, BodyEndingEarlyFails)
{
    RecordCodec codec;
    Bytes bytes = codec.encode(store::Value::record(TaxModel {5, "VAT", 12.0}));
    // Cutting the last 3 bytes leaves the body short; the raw reader throws std::out_of_range, not
    // a type error.
    bytes.resize(bytes.size() - 3);
    store::BinaryReader reader(bytes, codec.registry());
    EXPECT_THROW(reader.read(), std::out_of_range);
}

} // namespace
} // namespace zorv

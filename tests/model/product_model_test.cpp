/*
 * Checks ProductModel's behaviour apart from storage: the numbered sample from getMock, equality
 * that compares the shared unit and packing box by identity, and the store part's updateStock. It
 * also covers the derived answers isPcs, getHowManyInbox and getMainImagePath. The last tests turn
 * a product into an order list row and an order item. The order item checks the tax rate and the
 * total, whose product of price and quantity is cut down to a whole number.
 */
#include "features/sell/data/models/product_model.h"

#include "features/payment/data/models/order_parts.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

// A mock product whose fresh packing box holds only the given quantity, so that getHowManyInbox
// and howManyInBox depend on this value alone.
ProductModel productWithBoxQuantity(Number quantity)
{
    auto box = std::make_shared<BoxModel>();
    box->quantity = quantity;
    ProductModel product = ProductModel::empty().getMock(1);
    product.box = box;
    return product;
}

TEST(ProductModelMock, NamesTheSampleAfterItsIndexAndCarriesTheSamplePrice)
{
    ProductModel sample = ProductModel::empty().getMock(7);
    EXPECT_EQ(sample.id, 7);
    EXPECT_EQ(sample.name, "Product name 7");
    // The sample price 1000000 is shown as "10 000", one hundredth of it, with a space between the
    // thousands.
    EXPECT_EQ(sample.productStore.price, 1000000);
    EXPECT_EQ(sample.productStore.priceText, "10 000");
    EXPECT_EQ(sample.productStore.stock, 0.0);
    EXPECT_EQ(sample.refIdA, -1);
    EXPECT_EQ(sample.tax.id, -1);
    EXPECT_FALSE(sample.isPcs());
    EXPECT_FALSE(sample.getHowManyInbox());
    EXPECT_FALSE(sample.getMainImagePath());

    // With no index the id is 0 but the name ends in a bare space, so nothing is appended for the
    // default.
    ProductModel unnumbered = ProductModel::empty().getMock();
    EXPECT_EQ(unnumbered.id, 0);
    EXPECT_EQ(unnumbered.name, "Product name ");
}

TEST(ProductModelEquality, SharesUnitAndBoxWithCopiesButNotWithEqualValues)
{
    ProductModel product = ProductModel::empty().getMock(3);
    // A copy shares the original's unit and box pointers, so copyWith with an unchanged store part
    // stays equal.
    EXPECT_EQ(product.copyWith({.productStore = product.productStore}), product);
    EXPECT_NE(product.copyWith({.productStore = product.productStore.updateStock(2.0)}), product);

    ProductModel separate = product;
    // An equal-valued but separate unit object makes the products unequal.
    separate.measurementUnit = std::make_shared<MeasurementUnitModel>(*product.measurementUnit);
    EXPECT_NE(separate, product) << "units compare by identity";
    separate = product;
    separate.box = std::make_shared<BoxModel>(*product.box);
    EXPECT_NE(separate, product) << "packing boxes compare by identity";
}

TEST(ProductStoreModel, UpdateStockReplacesStockAndClearsFlag)
{
    ProductStoreModel store = ProductStoreModel::sample();
    store.flagA = true;
    store.stock = 3.5;
    // The stock goes from 3.5 to -1.0 and flagA from true to false.
    ProductStoreModel changed = store.updateStock(-1.0);
    EXPECT_EQ(changed.stock, -1.0);
    EXPECT_FALSE(changed.flagA);
    // Both changed fields are put back, so the comparison below shows that updateStock touched
    // nothing else.
    changed.stock = store.stock;
    changed.flagA = true;
    EXPECT_EQ(changed, store) << "no other field changes";
}

TEST(ProductModel, IsPcsOnlyForTheExactCode)
{
    const struct {
        const char* code;
        bool pcs;
    } cases[] = {{"pcs", true}, {"PCS", false}, {" pcs", false}, {"", false}, {"kg", false}};
    for (const auto& c : cases) {
        auto unit = std::make_shared<MeasurementUnitModel>();
        unit->code = c.code;
        ProductModel product = ProductModel::empty();
        product.measurementUnit = unit;
        EXPECT_EQ(product.isPcs(), c.pcs) << c.code;
    }
}

TEST(ProductModel, HowManyInBoxOnlyForPositiveQuantities)
{
    // Zero and negative quantities give no answer at all, not a zero.
    EXPECT_FALSE(productWithBoxQuantity(0).getHowManyInbox());
    EXPECT_FALSE(productWithBoxQuantity(-1).getHowManyInbox());
    EXPECT_FALSE(productWithBoxQuantity(-0.5).getHowManyInbox());
    // A whole quantity comes back with its integer kind, while 0.5 below stays a real.
    auto twelve = productWithBoxQuantity(12).getHowManyInbox();
    ASSERT_TRUE(twelve);
    EXPECT_TRUE(twelve->isInteger());
    EXPECT_EQ(twelve->asInteger(), 12);
    auto half = productWithBoxQuantity(0.5).getHowManyInbox();
    ASSERT_TRUE(half);
    EXPECT_FALSE(half->isInteger());
    EXPECT_EQ(half->toDouble(), 0.5);
}

TEST(ProductModel, MainImagePathIsTheFirstMainPicture)
{
    ProductModel product = ProductModel::empty();
    EXPECT_FALSE(product.getMainImagePath());
    // Images with no main flag give no path; with several main images the first one, "b", wins.
    product.images = {{1, false, "a"}, {2, false, "b"}};
    EXPECT_FALSE(product.getMainImagePath());
    product.images = {{1, false, "a"}, {2, true, "b"}, {3, true, "c"}};
    EXPECT_EQ(product.getMainImagePath(), "b");
}

TEST(ProductModel, OrderListRowCarriesPriceQuantityAndFlag)
{
    ProductModel product = ProductModel::empty().getMock(4);
    product.packages = {{"t", "box of 6"}};
    // The arguments are the quantity 2.5 and the last-added flag; the second call below differs
    // only in that flag, which alone makes the rows unequal.
    OrderListItemDataModel row = product.toOrderList(2.5, true);
    EXPECT_EQ(row.name, "Product name 4");
    EXPECT_EQ(row.price, 1000000);
    EXPECT_EQ(row.productId, 4);
    EXPECT_EQ(row.quantity, Number(2.5));
    EXPECT_EQ(row.packages, product.packages);
    EXPECT_TRUE(row.isLastAdded);
    EXPECT_NE(row, product.toOrderList(2.5, false));
}

TEST(ProductModel, OrderItemCarriesTheProductAndCutsTheTaxRate)
{
    ProductModel product = productWithBoxQuantity(0);
    product.productStore.price = 300;
    product.tax = {8, "VAT", 12.9};
    const OrderItemModel line = product.toOrderItem(3);
    EXPECT_EQ(line.productId, 1);
    EXPECT_EQ(line.price, 300);
    EXPECT_EQ(line.quantity, Number(3));
    // The total is price times quantity: 300 x 3 = 900, with no discounts.
    EXPECT_EQ(line.totalPrice, 900);
    EXPECT_EQ(line.totalDiscount, 0);
    EXPECT_TRUE(line.discounts.empty());
    EXPECT_EQ(line.productName, "Product name 1");
    // The tax percent 12.9 is cut to 12, not rounded to 13, and 12.0 gives 12 as well.
    EXPECT_EQ(line.taxValue, 12);
    EXPECT_EQ(line.taxId, 8);
    // Unlike getHowManyInbox, the order item keeps a box quantity of 0 as the number 0.
    EXPECT_EQ(line.howManyInBox, Number(0)) << "kept even when 0, not none";
    EXPECT_EQ(line.isPcs, false);

    product.tax.percent = 12.0;
    EXPECT_EQ(product.toOrderItem(1).taxValue, 12);
}

TEST(ProductModel, OrderItemKeepsFractionsAndCutsTheTotalOnce)
{
    const struct {
        std::int64_t price;
        Number quantity;
        std::int64_t total;
    } cases[] = {
        {1000000, 2.5, 2500000}, // 2.5 kg charged as 2.5
        {333, 0.5, 166}, // 166.5 is cut to the tiyin
        {999, 0.001, 0}, // 0.999 likewise
        {1000, 0.1 + 0.2, 300}, // binary 0.30000000000000004 is 0.3
        {1234, 7, 8638},
    };
    // Each total is price times quantity cut down once at the end: 333 x 0.5 = 166.5 becomes 166,
    // 999 x 0.001 = 0.999 becomes 0, and 1234 x 7 = 8638 exactly.
    for (const auto& c : cases) {
        ProductModel product = ProductModel::empty().getMock(1);
        product.productStore.price = c.price;
        const OrderItemModel line = product.toOrderItem(c.quantity);
        EXPECT_EQ(line.totalPrice, c.total) << c.price << " x " << c.quantity.toDouble();
        // The fractional quantity itself is kept on the line unchanged.
        EXPECT_EQ(line.quantity, c.quantity);
    }
}

} // namespace
} // namespace zorv

// The record operations that write boxes and preferences: stock changes,
// toggling products in a custom category, and keeping the chosen
// organization, store and cash box.
#include "stored_boxes_fixture.h"

#include "features/authentication/data/models/cash_box_model.h"
#include "features/authentication/data/models/organization_model.h"
#include "features/custom_category/data/models/custom_category_model.h"
#include "features/payment/data/models/payment_type_model.h"
#include "features/sell/data/models/product_model.h"
#include "utils/pref/pref.h"

#include <gtest/gtest.h>

#include <map>
#include <system_error>

namespace zorv {
namespace {

using Operations = test::StoredBoxesFixture;

// Builds from the mock for the given id and overwrites only the store's stock, so every other
// field is whatever that mock holds.
ProductModel productWithStock(std::int64_t id, double stock)
{
    ProductModel product = ProductModel::empty().getMock(id);
    product.productStore.stock = stock;
    return product;
}

// Every entry of "prefs", as text, to compare whole preference sets.
std::map<std::string, std::string> prefEntries(const store::Box<store::Value>& box)
{
    // Keyed by the key's text in a std::map, so two preference sets compare equal whatever order
    // the box lists its entries in.
    std::map<std::string, std::string> entries;
    // Each value becomes its type name, a colon and its text, e.g. the int 12 gives "int:12", so
    // an int and a string with the same text still differ.
    for (auto it = box.values().begin(); it != box.values().end(); ++it)
        entries[it.key().asString()] = it->typeName() + ":" + it->toString();
    return entries;
}

// Each case gives the stock stored before the call, the direction, the amount and the stock both
// returned and stored after it. The {0.1, true, 0.2, 0.3} case asks for exactly 0.3, which plain
// double addition of 0.1 and 0.2 does not give.
TEST_F(Operations, UpdateStockStoresAndReturnsTheNewStock)
{
    const struct {
        double stock;
        bool increase;
        Number amount;
        double expected;
    } cases[] = {
        {3.5, true, 2, 5.5},
        {0.0, false, 1, -1.0},
        {1.378, false, 0.378, 1.0},
        {0.1, true, 0.2, 0.3},
        {2.0, false, 0.5, 1.5},
    };
    for (const auto& c : cases) {
        ProductModel product = productWithStock(5, c.stock);
        // Set beforehand so that the check below shows updateStock clears it.
        product.productStore.flagA = true;
        // The record must already be in the box under key 5; every case reuses that key, so each
        // put replaces the previous case's record.
        products().put(5, product);
        // Called on the local copy; both the returned copy and the box record under 5 must carry
        // the new stock.
        const ProductModel changed = product.updateStock(c.increase, c.amount);
        EXPECT_EQ(changed.productStore.stock, c.expected) << c.stock;
        EXPECT_FALSE(changed.productStore.flagA);
        EXPECT_EQ(changed.measurementUnit, product.measurementUnit) << "a copy shares its parts";
        EXPECT_EQ(products().get(5)->productStore.stock, c.expected);
    }
}

// failFileWrites sets the process file size limit to zero, so the write inside updateStock throws
// std::system_error. Growth is allowed again before the box is read, and the stock of 3.5 left
// there shows the failed update changed nothing.
TEST_F(Operations, UpdateStockFailingWriteRollsBackAndReachesTheCaller)
{
    const ProductModel product = productWithStock(7, 3.5);
    products().put(7, product);
    failFileWrites();
    EXPECT_THROW(product.updateStock(true, 2), std::system_error);
    allowFileGrowth();
    EXPECT_EQ(products().get(7)->productStore.stock, 3.5);
}

// Toggling 5 in {4, 5, 6} removes it, giving {4, 6}. Toggling again appends it at the end, giving
// {4, 6, 5}. With {5, 1, 5} only the first 5 is removed, leaving {1, 5}.
TEST_F(Operations, UpdateProductIdsTogglesTheFirstOccurrence)
{
    customCategories().put(3, CustomCategoryModel(3, "Mine", {4, 5, 6}, "pic"));
    CustomCategoryModel category = *customCategories().get(3);

    category = category.updateProductIds(5);
    EXPECT_EQ(category.productIds, (std::vector<std::int64_t> {4, 6}));
    EXPECT_EQ(customCategories().get(3)->productIds, category.productIds);
    category = category.updateProductIds(5);
    EXPECT_EQ(category.productIds, (std::vector<std::int64_t> {4, 6, 5}));
    EXPECT_EQ(*customCategories().get(3), CustomCategoryModel(3, "Mine", {4, 6, 5}, "pic"));

    customCategories().put(4, CustomCategoryModel(4, "Twice", {5, 1, 5}));
    EXPECT_EQ(customCategories().get(4)->updateProductIds(5).productIds,
        (std::vector<std::int64_t> {1, 5}));
}

// The caller's copy is stale, with name "Old" and no image. The result takes name, image and ids
// {1} from the record stored under key 2, then appends 9.
TEST_F(Operations, UpdateProductIdsTakesNameAndImageFromTheStoredRecord)
{
    customCategories().put(2, CustomCategoryModel(2, "Renamed", {1}, "new.png"));
    const CustomCategoryModel stale(2, "Old", {1});
    EXPECT_EQ(stale.updateProductIds(9), CustomCategoryModel(2, "Renamed", {1, 9}, "new.png"));
}

// With nothing stored under 8 the call throws std::out_of_range and creates no record. Once the
// record is stored, a failed write throws std::system_error and its ids stay {1}.
TEST_F(Operations, UpdateProductIdsFailsWithoutAStoredRecordAndOnAFailedWrite)
{
    const CustomCategoryModel deleted(8, "Gone", {1});
    EXPECT_THROW(deleted.updateProductIds(2), std::out_of_range);
    EXPECT_FALSE(customCategories().containsKey(8));

    customCategories().put(8, deleted);
    failFileWrites();
    EXPECT_THROW(deleted.updateProductIds(2), std::system_error);
    allowFileGrowth();
    EXPECT_EQ(customCategories().get(8)->productIds, (std::vector<std::int64_t> {1}));
}

// Each toPref must write exactly the listed keys and nothing else. The box is cleared in between
// so the store's set is compared on its own. The store's textA value appears in no entry.
TEST_F(Operations, OrganizationAndStoreWriteExactlyTheirPreferences)
{
    OrganizationModel organization = OrganizationModel::empty().getMock();
    organization.id = 12;
    organization.legalName = "Zorv LLC";
    organization.toPref();
    EXPECT_EQ(prefEntries(prefs()),
        (std::map<std::string, std::string> {
            {"current_organization_id", "int:12"},
            {"organizationLegalName", "String:Zorv LLC"},
        }));

    prefs().clear();
    StoreModel shop = StoreModel::empty().getMock();
    shop.id = 4;
    shop.textA = "ignored";
    shop.toPref();
    EXPECT_EQ(prefEntries(prefs()),
        (std::map<std::string, std::string> {
            {"current_store_name", "String:Store name "},
            {"current_store_id", "int:4"},
            {"storeAddress", "String:"},
            {"ofd_token", "String:"},
            {"isNegativeSold", "bool:true"},
        }));
}

// After the first call the box holds 10 types, including the added id 20. The second cash box's
// types are put over them without emptying the box: the count stays 10, id 20 survives, and id 1
// ends up as the entry appended last.
TEST_F(Operations, CashBoxWritesItsPreferencesAndPutsItsPaymentTypesOverTheStoredOnes)
{
    CashBoxModel first = CashBoxModel::empty().getMock(1);
    first.paymentTypes.push_back({20, "Old", {"card", "Karta"}, {}});
    first.toPref();
    EXPECT_EQ(paymentTypes().length(), 10u);

    CashBoxModel second = CashBoxModel::empty().getMock(2);
    const PaymentTypeModel repeated {1, "Karta 2", {"card", "Karta"}, {"d", "l"}};
    second.paymentTypes.push_back(repeated);
    second.toPref();
    // Only the second cash box's values remain, because it writes the same three keys.
    EXPECT_EQ(prefEntries(prefs()),
        (std::map<std::string, std::string> {
            {"cashBoxId", "int:2"},
            {"cashBoxName", "String:CashBox model 2"},
            {"invoicePrefix", "String:"},
        }));
    EXPECT_TRUE(paymentTypes().containsKey(20)) << "the box is not emptied first";
    EXPECT_EQ(*paymentTypes().get(20), (PaymentTypeModel {20, "Old", {"card", "Karta"}, {}}));
    EXPECT_EQ(paymentTypes().length(), 10u);
    EXPECT_EQ(*paymentTypes().get(1), repeated) << "the last type with an id wins";
    EXPECT_EQ(*paymentTypes().get(0), PaymentTypeModel::empty().getMockList()[0]);
}

// The payment type write fails first, and no preference is written either, so both boxes stay
// empty.
TEST_F(Operations, CashBoxFailingTypesWriteWritesNoPreference)
{
    failFileWrites();
    EXPECT_THROW(CashBoxModel::empty().getMock(1).toPref(), std::system_error);
    allowFileGrowth();
    EXPECT_TRUE(paymentTypes().isEmpty());
    EXPECT_TRUE(prefs().isEmpty());
}

// While is_dark_mode is absent, the light icon is used. An empty string counts as no icon, for
// light and dark alike.
TEST_F(Operations, IconFollowsTheThemeAndEmptyMeansNone)
{
    PaymentTypeModel type {1, "Karta", {"card", "Karta"}, {"dark.svg", ""}};
    EXPECT_EQ(type.getIcon(), std::nullopt) << "light is used while is_dark_mode is absent";
    type.icons.light = "light.svg";
    EXPECT_EQ(type.getIcon(), "light.svg");
    Pref::setBool("is_dark_mode", true);
    EXPECT_EQ(type.getIcon(), "dark.svg");
    type.icons.dark = "";
    EXPECT_EQ(type.getIcon(), std::nullopt);
}

} // namespace
} // namespace zorv

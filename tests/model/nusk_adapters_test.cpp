// Every stored record kind has its adapter, registered once, in type-id order.
#include "storage/nusk/nusk_adapters.h"
#include "store/adapters/builtin_adapters.h"
#include "store/binary/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zorv::nusk {
namespace {

TEST(NuskAdapters, RegistersEveryKindInAscendingTypeIdOrder)
{
    // The callback takes a string and does nothing with it, so anything the registry passes to it
    // is dropped.
    store::TypeRegistryImpl registry([](const std::string&) {});
    registerAppAdapters(registry);

    // These are pairs of each adapter's own typeId and its kind name, in ascending order. Ids 29
    // to 31, 34 to 36, 38 and 39 are absent, so the equality check further down also fails if any
    // adapter claims one of them.
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "EmployeeModel"},
        {1, "RoleModel"},
        {2, "BrandModel"},
        {3, "DiscountModel"},
        {4, "CategoryModel"},
        {5, "PrinterModel"},
        {6, "ProductModel"},
        {7, "SubCategoryModel"},
        {8, "ProductPackageModel"},
        {9, "MeasurementUnitModel"},
        {10, "CustomCategoryModel"},
        {11, "ShiftModel"},
        {12, "OrderModel"},
        {13, "PaymentTypeModel"},
        {14, "OrderItemModel"},
        {15, "SellStateNuskModel"},
        {16, "OrderStatus"},
        {17, "ClientModel"},
        {18, "OrderPaymentTypeModel"},
        {19, "IconModel"},
        {20, "OrganizationSettingsModel"},
        {21, "SocketMessageModel"},
        {22, "ProductStoreModel"},
        {23, "IdNameModel"},
        {24, "OrderFromSocketModel"},
        {25, "CreatedByModel"},
        {26, "ValueLabelModel"},
        {27, "SellStateStatus"},
        {28, "TabModel"},
        {32, "OrderChildModel"},
        {33, "FinanceOperationModel"},
        {37, "TaxModel"},
        {40, "ProductSizeModel"},
        {41, "BoxModel"},
        {42, "ImageModel"},
        {43, "ClientGroupModel"},
    };
    std::vector<std::pair<int, std::string>> registered;
    for (const store::ResolvedAdapter& r : registry.adapters()) {
        ASSERT_NE(r.kind, nullptr);
        // The registry stores each adapter under its own id plus 32. For example, EmployeeModel
        // with id 0 is held as 32, which is the first byte of a stored employee in the people
        // tests. On failure the kind's name is printed.
        EXPECT_EQ(r.typeId, r.adapter->typeId() + 32) << r.kind->name;
        // This records the adapter's own id, not the id shifted by 32, so the list can be compared
        // with the table above in registry order.
        registered.emplace_back(r.adapter->typeId(), r.kind->name);
    }
    EXPECT_EQ(registered, expected);
}

TEST(NuskAdapters, RegisteringTwiceIsRefusedAndKeepsTheFirst)
{
    store::TypeRegistryImpl registry([](const std::string&) {});
    // The default adapters go in first, so the count taken below includes both the default set and
    // the app set.
    store::registerDefaultAdapters(registry);
    registerAppAdapters(registry);
    const auto count = registry.adapters().size();
    try {
        // The second call is refused at its first adapter. The message names typeId 0, which is
        // the adapter's own id and not the id shifted by 32.
        registerAppAdapters(registry);
        ADD_FAILURE() << "a second registration went through";
    } catch (const store::NuskError& e) {
        EXPECT_EQ(e.message(), "There is already a TypeAdapter for typeId 0.");
    }
    // The registry has the same size as before the refused call, so that call left no entry
    // behind.
    EXPECT_EQ(registry.adapters().size(), count);
}

} // namespace
} // namespace zorv::nusk

/*
 * Registers with the store's type registry one adapter for each stored kind of the program,
 * including the kinds nested inside records, not only the record types of the boxes. init_nusk
 * passes its root here, so the root serves as the registry.
 */
#include "storage/nusk/nusk_adapters.h"

#include "features/access_level/data/models/employee_adapters.h"
#include "features/authentication/data/models/organization_settings_adapter.h"
#include "features/client/data/models/client_adapters.h"
#include "features/common/data/models/reference_adapters.h"
#include "features/custom_category/data/models/custom_category_adapter.h"
#include "features/finance/data/models/finance_operation_model_adapter.h"
#include "features/orders/data/models/order_from_socket_model_adapter.h"
#include "features/payment/data/models/order_adapters.h"
#include "features/payment/data/models/payment_type_adapters.h"
#include "features/printing/data/models/printer_adapter.h"
#include "features/sell/data/models/category_adapters.h"
#include "features/sell/data/models/product_adapters.h"
#include "features/sell/data/models/sell_state_adapters.h"
#include "features/sell/data/models/socket_message_model.h"
#include "features/shift/data/models/shift_model_adapter.h"

#include <memory>

namespace zorv::nusk {

namespace {

template <class T, class Adapter> void add(store::TypeRegistryImpl& registry)
{
    // Each call makes a new adapter instance and hands it to the registry as a shared pointer,
    // keyed by the kind given as the first template argument.
    registry.registerAdapter<T>(std::make_shared<Adapter>());
}

} // namespace

// Keep EmployeeModel first: nuskRegisterAdapters looks up that id to tell whether this list was
// already added to the root, so moving it later or dropping it would let the list be added twice.
void registerAppAdapters(store::TypeRegistryImpl& registry)
{
    // Ascending type id; every adapter carries its own id.
    add<EmployeeModel, EmployeeModelAdapter>(registry); // 0
    add<RoleModel, RoleModelAdapter>(registry); // 1
    add<BrandModel, BrandModelAdapter>(registry); // 2
    add<DiscountModel, DiscountModelAdapter>(registry); // 3
    add<CategoryModel, CategoryModelAdapter>(registry); // 4
    add<PrinterModel, PrinterModelAdapter>(registry); // 5
    add<ProductModel, ProductModelAdapter>(registry); // 6
    add<SubCategoryModel, SubCategoryModelAdapter>(registry); // 7
    add<ProductPackageModel, ProductPackageModelAdapter>(registry); // 8
    add<MeasurementUnitModel, MeasurementUnitModelAdapter>(registry); // 9
    add<CustomCategoryModel, CustomCategoryModelAdapter>(registry); // 10
    add<ShiftModel, ShiftModelAdapter>(registry); // 11
    add<OrderModel, OrderModelAdapter>(registry); // 12
    add<PaymentTypeModel, PaymentTypeModelAdapter>(registry); // 13
    add<OrderItemModel, OrderItemModelAdapter>(registry); // 14
    add<SellStateNuskModel, SellStateNuskModelAdapter>(registry); // 15
    add<OrderStatus, OrderStatusAdapter>(registry); // 16
    add<ClientModel, ClientModelAdapter>(registry); // 17
    add<OrderPaymentTypeModel, OrderPaymentTypeModelAdapter>(registry); // 18
    add<IconModel, IconModelAdapter>(registry); // 19
    add<OrganizationSettingsModel, OrganizationSettingsModelAdapter>(registry); // 20
    add<SocketMessageModel, SocketMessageModelAdapter>(registry); // 21
    add<ProductStoreModel, ProductStoreModelAdapter>(registry); // 22
    add<IdNameModel, IdNameModelAdapter>(registry); // 23
    add<OrderFromSocketModel, OrderFromSocketModelAdapter>(registry); // 24
    add<CreatedByModel, CreatedByModelAdapter>(registry); // 25
    add<ValueLabelModel, ValueLabelModelAdapter>(registry); // 26
    add<SellStateStatus, SellStateStatusAdapter>(registry); // 27
    add<TabModel, TabModelAdapter>(registry); // 28
    // Per the trailing notes, the ids are not contiguous: 29 to 31, 34 to 36 and 38 to 39 have no
    // adapter in this list.
    add<OrderChildModel, OrderChildModelAdapter>(registry); // 32
    add<FinanceOperationModel, FinanceOperationModelAdapter>(registry); // 33
    add<TaxModel, TaxModelAdapter>(registry); // 37
    add<ProductSizeModel, ProductSizeModelAdapter>(registry); // 40
    add<BoxModel, BoxModelAdapter>(registry); // 41
    add<ImageModel, ImageModelAdapter>(registry); // 42
    add<ClientGroupModel, ClientGroupModelAdapter>(registry); // 43
}

} // namespace zorv::nusk

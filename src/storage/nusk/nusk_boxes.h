#pragma once

#include "store/binary/value.h"
#include "store/box/box.h"

#include <cstdint>

namespace zorv {

struct BrandModel;
struct CategoryModel;
struct ClientModel;
struct CustomCategoryModel;
struct EmployeeModel;
struct FinanceOperationModel;
struct OrderFromSocketModel;
struct OrderModel;
struct PaymentTypeModel;
struct PrinterModel;
struct ProductModel;
struct SellStateNuskModel;
struct SocketMessageModel;

// The open boxes of the system, fetched from the engine root on every call
// (so never keep one longer than needed). A getter throws store::NuskError
// "Box not found. Did you forget to call Nusk.openBox()?" until initNusk has
// opened its box.
class NuskBoxes {
public:
    NuskBoxes() = delete;

    static store::Box<FinanceOperationModel> getFinanceOperations();
    static store::Box<SellStateNuskModel> getSellState();
    static store::Box<OrderFromSocketModel> getRemoteOrders();
    static store::Box<SocketMessageModel> getSocketMessages();
    static store::Box<PaymentTypeModel> getPaymentTypes();
    static store::Box<ClientModel> getClients();
    static store::Box<OrderModel> getOrders();
    static store::Box<ProductModel> getProducts();
    static store::Box<CategoryModel> getCategories();
    static store::Box<BrandModel> getBrands();
    static store::Box<EmployeeModel> getEmployees();
    static store::Box<PrinterModel> getPrinters();
    static store::Box<CustomCategoryModel> getCustomCategories();
    // The untyped box of the preferences.
    static store::Box<store::Value> prefBox();

    // Empties every box but "finance_operations", the preferences and the
    // saved sell screen included; the boxes stay open. Every box is tried:
    // the first failure is thrown once the others are done. A box that is not
    // open stops the clearing there.
    static void clearAllBoxes();
    // How many times clearAllBoxes has begun in this process.
    static std::uint64_t clearCount();
};

} // namespace zorv

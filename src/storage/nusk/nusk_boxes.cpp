/*
 * Hands out the application's named storage boxes and empties them. Each getter asks a fresh
 * store::Nusk() root for the box of one name from BoxNames, typed by its model, so nothing is
 * cached here. clearAllBoxes walks a fixed table of those getters, reduced to untyped box handles,
 * and clears each in turn. Before that it bumps a process-wide counter, which clearCount reports.
 */
#include "storage/nusk/nusk_boxes.h"

#include "features/access_level/data/models/employee_model.h"
#include "features/client/data/models/client_model.h"
#include "features/custom_category/data/models/custom_category_model.h"
#include "features/finance/data/models/finance_operation_model.h"
#include "features/orders/data/models/order_from_socket_model.h"
#include "features/payment/data/models/order_model.h"
#include "features/payment/data/models/payment_type_model.h"
#include "features/printing/data/models/printer_model.h"
#include "features/sell/data/models/brand_model.h"
#include "features/sell/data/models/category_model.h"
#include "features/sell/data/models/product_model.h"
#include "features/sell/data/models/sell_state_nusk_model.h"
#include "features/sell/data/models/socket_message_model.h"
#include "storage/nusk/box_names.h"
#include "store/nusk.h"

#include <exception>
#include <memory>

namespace zorv {

namespace {

// Each call builds a new store::Nusk() handle and looks the box up by name; the view is copied
// into a std::string for that lookup.
template <class T> store::Box<T> box(std::string_view name)
{
    return store::Nusk().box<T>(std::string(name));
}

// Gives every typed getter the same signature, so getters of different model types fit in one
// array of plain function pointers; the template arguments fix which getter is called.
template <class T, store::Box<T> (*Getter)()> std::shared_ptr<store::BoxBaseImpl> fetch()
{
    return Getter().implPtr();
}

} // namespace

using namespace nusk;

store::Box<FinanceOperationModel> NuskBoxes::getFinanceOperations()
{
    return box<FinanceOperationModel>(BoxNames::financeOperations);
}
store::Box<SellStateNuskModel> NuskBoxes::getSellState()
{
    return box<SellStateNuskModel>(BoxNames::sellState);
}
store::Box<OrderFromSocketModel> NuskBoxes::getRemoteOrders()
{
    return box<OrderFromSocketModel>(BoxNames::remoteOrders);
}
store::Box<SocketMessageModel> NuskBoxes::getSocketMessages()
{
    return box<SocketMessageModel>(BoxNames::socketMessages);
}
store::Box<PaymentTypeModel> NuskBoxes::getPaymentTypes()
{
    return box<PaymentTypeModel>(BoxNames::paymentTypes);
}
store::Box<ClientModel> NuskBoxes::getClients()
{
    return box<ClientModel>(BoxNames::clients);
}
store::Box<OrderModel> NuskBoxes::getOrders()
{
    return box<OrderModel>(BoxNames::orders);
}
store::Box<ProductModel> NuskBoxes::getProducts()
{
    return box<ProductModel>(BoxNames::products);
}
store::Box<CategoryModel> NuskBoxes::getCategories()
{
    return box<CategoryModel>(BoxNames::categories);
}
store::Box<BrandModel> NuskBoxes::getBrands()
{
    return box<BrandModel>(BoxNames::brands);
}
store::Box<EmployeeModel> NuskBoxes::getEmployees()
{
    return box<EmployeeModel>(BoxNames::employees);
}
store::Box<PrinterModel> NuskBoxes::getPrinters()
{
    return box<PrinterModel>(BoxNames::printers);
}
store::Box<CustomCategoryModel> NuskBoxes::getCustomCategories()
{
    // Custom categories live in the box named localCategories.
    return box<CustomCategoryModel>(BoxNames::localCategories);
}
store::Box<store::Value> NuskBoxes::prefBox()
{
    return box<store::Value>(BoxNames::prefs);
}

namespace {
// Only clearAllBoxes increments it and nothing resets it, so a value saved earlier that differs
// from the current one shows that a clearing began since.
std::uint64_t clearings = 0;
} // namespace

std::uint64_t NuskBoxes::clearCount()
{
    return clearings;
}

void NuskBoxes::clearAllBoxes()
{
    // Counted before the first box empties: whoever keeps a copy of stored data (the sell
    // screen's saved state) must not write it back once a clearing has begun.
    ++clearings;
    using Fetch = std::shared_ptr<store::BoxBaseImpl> (*)();
    // The order in which the boxes are emptied; "finance_operations" is kept.
    static constexpr Fetch kCleared[] = {
        &fetch<OrderFromSocketModel, &getRemoteOrders>,
        &fetch<SocketMessageModel, &getSocketMessages>,
        &fetch<PaymentTypeModel, &getPaymentTypes>,
        &fetch<ClientModel, &getClients>,
        &fetch<CategoryModel, &getCategories>,
        &fetch<EmployeeModel, &getEmployees>,
        &fetch<BrandModel, &getBrands>,
        &fetch<PrinterModel, &getPrinters>,
        &fetch<OrderModel, &getOrders>,
        &fetch<CustomCategoryModel, &getCustomCategories>,
        &fetch<ProductModel, &getProducts>,
        &fetch<store::Value, &prefBox>,
        &fetch<SellStateNuskModel, &getSellState>,
    };
    // Holds the first clear() failure only; later failures are dropped so that the loop still
    // reaches every box.
    std::exception_ptr first;
    for (const Fetch fetchBox : kCleared) {
        std::shared_ptr<store::BoxBaseImpl> box;
        // If an earlier clear already failed, that earlier error is the one that escapes, not the
        // fetch error.
        try {
            box = fetchBox();
        } catch (...) {
            // A box that cannot be fetched ends the clearing; the boxes
            // before it stay cleared.
            std::rethrow_exception(first ? first : std::current_exception());
        }
        try {
            // A clear that throws is remembered rather than rethrown, so the boxes after it are
            // still emptied.
            box->clear();
        } catch (...) {
            if (!first) {
                first = std::current_exception();
            }
        }
    }
    // Example: if clients and brands both fail to clear, every other box is still emptied and the
    // clients error, being earlier in the table, is thrown here.
    if (first) {
        std::rethrow_exception(first);
    }
}

} // namespace zorv

#include "storage/nusk/init_nusk.h"
#include "storage/nusk/type_ids.h"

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
#include "storage/nusk/data_folder.h"
#include "storage/nusk/nusk_adapters.h"

#include <cerrno>
#include <exception>
#include <functional>
#include <optional>
#include <system_error>

namespace zorv::nusk {

namespace {

std::string describe(const std::exception& error)
{
    if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
        const auto code = system->code();
        if (code == std::errc::resource_unavailable_try_again || code == std::errc::operation_would_block) {
            return std::string("it is in use by another running copy of the program (") + error.what() + ")";
        }
    }
    return error.what();
}

template <class T>
void openOne(store::NuskImpl& root, std::string_view name, const std::filesystem::path& folder)
{
    root.openBox<T>(std::string(name), folder);
}

using Opener = void (*)(store::NuskImpl&, std::string_view, const std::filesystem::path&);

// The record type of each box, in the order of kBoxPlaces.
constexpr std::array<Opener, 14> kOpeners = {
    &openOne<FinanceOperationModel>, &openOne<SellStateNuskModel>, &openOne<OrderFromSocketModel>,
    &openOne<SocketMessageModel>,    &openOne<PaymentTypeModel>,   &openOne<ClientModel>,
    &openOne<OrderModel>,            &openOne<ProductModel>,       &openOne<CategoryModel>,
    &openOne<BrandModel>,            &openOne<EmployeeModel>,      &openOne<PrinterModel>,
    &openOne<CustomCategoryModel>,   &openOne<store::Value>,
};

} // namespace

BoxOpenError::BoxOpenError(std::string boxName, const std::string& cause)
    : std::runtime_error("Cannot open the box \"" + boxName + "\": " + cause), boxName_(std::move(boxName))
{
}

void nuskRegisterAdapters(store::NuskImpl& root)
{
    root.initForUi();
    // Once per root: a root that already knows the first of the program's
    // adapters was registered by an earlier call in this process.
    if (root.findAdapterForTypeId(TypeIds::stored(TypeIds::EmployeeModel)) != nullptr)
        return;
    registerAppAdapters(root);
}

void nuskOpen(const std::filesystem::path& dataFolder, store::NuskImpl& root)
{
    std::optional<BoxOpenError> first;
    for (std::size_t i = 0; i < kBoxPlaces.size(); ++i) {
        const BoxPlace& place = kBoxPlaces[i];
        try {
            kOpeners[i](root, place.name, boxFolder(dataFolder, place.folder));
        } catch (const std::exception& error) {
            if (!first) {
                first.emplace(std::string(place.name), describe(error));
            }
        }
    }
    if (first) {
        throw *first;
    }
}

void initNusk(const std::filesystem::path& dataFolder, store::NuskImpl& root)
{
    nuskRegisterAdapters(root);
    nuskOpen(dataFolder, root);
}

void initNusk() { initNusk(defaultDataFolder()); }

} // namespace zorv::nusk

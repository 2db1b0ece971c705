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
#include "store/binary/errors.h"

#include <cerrno>
#include <exception>
#include <functional>
#include <optional>
#include <system_error>
#include <vector>

namespace zorv::nusk {

namespace {

// Why a box did not open. A refusal of the engine there is a frame that
// passed its checksum but cannot be read.
StorageFailure openFailure(const std::exception& error)
{
    const StorageFailure failure = classifyStorageFailure(error);
    if (failure == StorageFailure::other && dynamic_cast<const store::NuskError*>(&error) != nullptr) {
        return StorageFailure::damaged;
    }
    return failure;
}

std::string describe(const std::exception& error)
{
    if (classifyStorageFailure(error) == StorageFailure::inUse) {
        return std::string("it is in use by another running copy of the program (") + error.what() + ")";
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

void releaseBoxes(store::NuskImpl& root, const std::vector<std::string_view>& names)
{
    for (const std::string_view name : names) {
        try {
            root.closeBox(std::string(name));
        } catch (...) { // NOLINT(bugprone-empty-catch): the refusal is the error reported
        }
    }
}

} // namespace

BoxOpenError::BoxOpenError(std::string boxName, const std::string& cause, StorageFailure failure)
    : std::runtime_error("Cannot open the box \"" + boxName + "\": " + cause),
      boxName_(std::move(boxName)), failure_(failure)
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
    std::vector<std::string_view> openedHere;
    for (std::size_t i = 0; i < kBoxPlaces.size(); ++i) {
        const BoxPlace& place = kBoxPlaces[i];
        if (root.isBoxOpen(std::string(place.name))) {
            continue;
        }
        try {
            kOpeners[i](root, place.name, boxFolder(dataFolder, place.folder));
            openedHere.push_back(place.name);
        } catch (const std::exception& error) {
            if (!first) {
                first.emplace(std::string(place.name), describe(error), openFailure(error));
            }
            if (classifyStorageFailure(error) == StorageFailure::inUse) {
                // Two copies started at once both take the boxes' locks in this one
                // order; the one refused lets go of all it took, so the other gets
                // every box and starts.
                releaseBoxes(root, openedHere);
                break;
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

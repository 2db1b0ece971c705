/*
 * Opens the program's fourteen boxes in the store root, either one after another on the calling
 * thread or all on a worker thread whose result NuskOpening then hands to the root. kBoxPlaces
 * gives each box's name and folder, and kOpeners and kPreparers give its record type at the same
 * index, so the three arrays must stay in step. Every failure ends up as a BoxOpenError carrying
 * the box name, a text and a StorageFailure kind. On a lock held by another copy, the boxes taken
 * here are let go so that the other copy can start.
 */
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
    // The engine's own error counts as damage only when the general classification found no more
    // exact kind.
    const StorageFailure failure = classifyStorageFailure(error);
    if (failure == StorageFailure::other
        && dynamic_cast<const store::NuskError*>(&error) != nullptr) {
        return StorageFailure::damaged;
    }
    return failure;
}

std::string describe(const std::exception& error)
{
    // Only a lock held elsewhere gets an added explanation; every other cause keeps the error's
    // own text.
    if (classifyStorageFailure(error) == StorageFailure::inUse) {
        return std::string("it is in use by another running copy of the program (") + error.what()
            + ")";
    }
    return error.what();
}

template <class T>
void openOne(store::NuskImpl& root, std::string_view name, const std::filesystem::path& folder)
{
    root.openBox<T>(std::string(name), folder);
}

using Opener = void (*)(store::NuskImpl&, std::string_view, const std::filesystem::path&);

template <class T>
std::shared_ptr<store::BoxBaseImpl> prepareOne(
    store::NuskImpl& root, std::string_view name, const std::filesystem::path& folder)
{
    return root.prepareBox<T>(std::string(name), folder);
}

using Preparer = std::shared_ptr<store::BoxBaseImpl> (*)(
    store::NuskImpl&, std::string_view, const std::filesystem::path&);

// The record type of each box, in the order of kBoxPlaces.
constexpr std::array<Opener, 14> kOpeners = {
    &openOne<FinanceOperationModel>,
    &openOne<SellStateNuskModel>,
    &openOne<OrderFromSocketModel>,
    &openOne<SocketMessageModel>,
    &openOne<PaymentTypeModel>,
    &openOne<ClientModel>,
    &openOne<OrderModel>,
    &openOne<ProductModel>,
    &openOne<CategoryModel>,
    &openOne<BrandModel>,
    &openOne<EmployeeModel>,
    &openOne<PrinterModel>,
    &openOne<CustomCategoryModel>,
    &openOne<store::Value>,
};

// The same record types, for a box opened on a thread of its own.
constexpr std::array<Preparer, 14> kPreparers = {
    &prepareOne<FinanceOperationModel>,
    &prepareOne<SellStateNuskModel>,
    &prepareOne<OrderFromSocketModel>,
    &prepareOne<SocketMessageModel>,
    &prepareOne<PaymentTypeModel>,
    &prepareOne<ClientModel>,
    &prepareOne<OrderModel>,
    &prepareOne<ProductModel>,
    &prepareOne<CategoryModel>,
    &prepareOne<BrandModel>,
    &prepareOne<EmployeeModel>,
    &prepareOne<PrinterModel>,
    &prepareOne<CustomCategoryModel>,
    &prepareOne<store::Value>,
};

// Closes only the boxes named; a box that refuses to close is passed over, so the rest still close
// and the opening's first error is the one thrown.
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
    : std::runtime_error("Cannot open the box \"" + boxName + "\": " + cause)
    , boxName_(std::move(boxName))
    , failure_(failure)
{ }

void nuskRegisterAdapters(store::NuskImpl& root)
{
    // initForUi runs on every call, before the test, so a later call still readies the root; only
    // the registration is skipped.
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
    // Only boxes this call opened are listed, so a release leaves boxes that were open before it
    // alone.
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
            // Later failures are dropped: only the first is thrown, after the other boxes have
            // been tried, unless a held lock ended the loop.
            if (!first) {
                first.emplace(std::string(place.name), describe(error), openFailure(error));
            }
            if (classifyStorageFailure(error) == StorageFailure::inUse) {
                // Two copies started at once both take the boxes' locks in this one
                // order; the one refused lets go of all it took, so the other gets
                // every box and starts.
                releaseBoxes(root, openedHere);
                // Boxes after this one are not tried.
                break;
            }
        }
    }
    if (first) {
        throw *first;
    }
}

void nuskOpenBox(
    const std::filesystem::path& dataFolder, std::string_view name, store::NuskImpl& root)
{
    for (std::size_t i = 0; i < kBoxPlaces.size(); ++i) {
        const BoxPlace& place = kBoxPlaces[i];
        // Names are matched against kBoxPlaces; an unknown name reaches the error below without
        // touching the root.
        if (place.name != name) {
            continue;
        }
        try {
            kOpeners[i](root, place.name, boxFolder(dataFolder, place.folder));
        } catch (const std::exception& error) {
            throw BoxOpenError(std::string(place.name), describe(error), openFailure(error));
        }
        return;
    }
    throw BoxOpenError(std::string(name), "no box of that name is kept");
}

NuskOpening::NuskOpening(
    const std::filesystem::path& dataFolder, store::NuskImpl& root, std::function<void()> ended)
    : root_(root)
    , ended_(std::move(ended))
{
    // Which boxes are already open is asked here, on the root's thread.
    std::vector<std::size_t> places;
    // Indexes rather than names go to the thread, so it can find each box's preparer as well as
    // its place.
    for (std::size_t i = 0; i < kBoxPlaces.size(); ++i) {
        if (!root.isBoxOpen(std::string(kBoxPlaces[i].name))) {
            places.push_back(i);
        }
    }
    // The thread uses this object and the root by reference, so the destructor must join before
    // either goes; dataFolder is copied because the caller's path may not outlive the thread.
    thread_ = std::thread([this, dataFolder, places = std::move(places)]() mutable {
        run(dataFolder, std::move(places));
    });
}

NuskOpening::~NuskOpening()
{
    if (thread_.joinable()) {
        thread_.join();
    }
    // Closing after the join covers an opening never finished: boxes prepared but not adopted are
    // closed; after finish() the list is already empty.
    closePrepared();
}

void NuskOpening::run(const std::filesystem::path& dataFolder, std::vector<std::size_t> places)
{
    for (const std::size_t i : places) {
        const BoxPlace& place = kBoxPlaces[i];
        try {
            prepared_.push_back(
                kPreparers[i](root_, place.name, boxFolder(dataFolder, place.folder)));
        } catch (const std::exception& error) {
            // A failure of an unknown type still stops the run, under a plain text with the kind
            // left as other.
            failure_.emplace(std::string(place.name), describe(error), openFailure(error));
        } catch (...) {
            failure_.emplace(std::string(place.name), "an unknown failure");
        }
        if (failure_) {
            // The start stops: the locks taken go at once, so a copy started beside this one
            // gets every box.
            closePrepared();
            break;
        }
    }
    // ended_ runs on the worker thread after any failure has been recorded and any prepared boxes
    // closed, so the thread it wakes finds the final state once it joins.
    if (ended_) {
        ended_();
    }
}

void NuskOpening::closePrepared() noexcept
{
    // A box that refuses to close is passed over so the others still close; clearing leaves the
    // destructor nothing to close twice.
    for (const auto& box : prepared_) {
        try {
            box->close();
        } catch (...) { // NOLINT(bugprone-empty-catch): the refusal is the error reported
        }
    }
    prepared_.clear();
}

void NuskOpening::finish()
{
    if (thread_.joinable()) {
        thread_.join();
    }
    if (failure_) {
        throw *failure_;
    }
    // Moved out first so that a failed adoption below leaves nothing in prepared_ for the
    // destructor to close again; the clear makes sure the moved-from vector is empty.
    std::vector<std::shared_ptr<store::BoxBaseImpl>> boxes = std::move(prepared_);
    prepared_.clear();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        try {
            root_.adoptBox(boxes[i]);
        } catch (const std::exception& error) {
            // Rolls back: boxes before i were adopted, so the root closes them; boxes after i were
            // never adopted, so they are closed directly.
            for (std::size_t j = 0; j < boxes.size(); ++j) {
                try {
                    if (j < i) {
                        root_.closeBox(boxes[j]->name());
                    } else if (j > i) {
                        boxes[j]->close();
                    }
                } catch (...) { // NOLINT(bugprone-empty-catch): the first error is reported
                }
            }
            // The text is the error's own, without the in-use explanation that describe() adds.
            throw BoxOpenError(boxes[i]->name(), error.what(), openFailure(error));
        }
    }
}

void initNusk(const std::filesystem::path& dataFolder, store::NuskImpl& root)
{
    nuskRegisterAdapters(root);
    nuskOpen(dataFolder, root);
}

// Uses the default root, through the two-argument form's default argument.
void initNusk()
{
    initNusk(defaultDataFolder());
}

} // namespace zorv::nusk

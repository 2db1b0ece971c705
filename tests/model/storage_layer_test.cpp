// The storage layer: the fourteen boxes under the data folder, their getters,
// clearing the stored data, and what happens when a box cannot be opened.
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
#include "order_samples.h"
#include "storage/nusk/basket_stock.h"
#include "storage/nusk/box_names.h"
#include "storage/nusk/init_nusk.h"
#include "storage/nusk/nusk_boxes.h"
#include "store/binary/crc32.h"
#include "support/box_frames.h"
#include "support/quiet_store.h"
#include "support/temp_dir.h"
#include "utils/platform/compiler_warnings.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zorv {
namespace {

using test::quietOptions;

namespace fs = std::filesystem;
using test::TempDir;

// Tests the storage layer against real folders. It covers initNusk registering the adapters and
// opening fourteen boxes, the NuskBoxes getters and clearAllBoxes on the process-wide root, and
// the saved sell state with its stock notes across a reopen. It also covers recovery from damaged
// frames, refusal of an undecodable one, and the lock that keeps a second process out. Most tests
// build a private NuskImpl root in a TempDir and close it at the end, while NuskBoxesTest opens
// the shared store::Nusk() root in SetUp and closes it in TearDown. readFile takes a byte snapshot
// of a box file, which lets tests compare files before and after an open.
std::vector<char> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

TEST(InitNusk, RegistersEveryAdapterAfterTheEnginesOwnInTypeIdOrder)
{
    const TempDir data;
    store::NuskImpl root(quietOptions());
    nusk::initNusk(data.path(), root);

    std::vector<int> storedNumbers;
    for (const auto& r : root.adapters()) {
        storedNumbers.push_back(r.typeId);
    }
    // The engine's own three type numbers come first, in this order; each adapter's number is then
    // its id raised by 32, and an id missing from the list has no adapter registered under it.
    std::vector<int> expected = {18, 16, 17};
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
             23, 24, 25, 26, 27, 28, 32, 33, 37, 40, 41, 42, 43}) {
        expected.push_back(id + 32);
    }
    EXPECT_EQ(storedNumbers, expected);
    root.close();
}

TEST(InitNusk, CreatesTheFourteenBoxFoldersWithTheirFiles)
{
    const TempDir temp;
    // The data folder lies two levels below the temporary one and does not exist yet, so initNusk
    // must create the whole chain.
    const fs::path data = temp / "ZorvPosKesto" / "cache";
    store::NuskImpl root(quietOptions());
    nusk::initNusk(data, root);

    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(data)) {
        folders.push_back(entry.path().filename().string());
    }
    std::sort(folders.begin(), folders.end());
    // Exactly fourteen folders, sorted by name, and nothing else under the data folder.
    EXPECT_EQ(folders,
        (std::vector<std::string> {"brands", "categories", "clients", "employee",
            "finance_operations", "local_category", "orders", "payment_types", "prefs", "printers",
            "products", "remote_orders", "sell_state", "socket_message_models"}));
    // Files are named after the box, the folder after its place.
    for (const auto& place : nusk::kBoxPlaces) {
        const fs::path folder = data / std::string(place.folder);
        const std::string name(place.name);
        EXPECT_TRUE(fs::exists(folder / (name + ".nusk"))) << name;
        // A newly created box file exists but is empty: no frames until the first write.
        EXPECT_EQ(fs::file_size(folder / (name + ".nusk")), 0u) << name;
        EXPECT_TRUE(fs::exists(folder / (name + ".lock"))) << name;
        EXPECT_TRUE(root.isBoxOpen(name)) << name;
    }
    // Two boxes live in folders named otherwise: employees under employee, and local_categories
    // under local_category.
    EXPECT_TRUE(fs::exists(data / "employee" / "employees.nusk"));
    EXPECT_TRUE(fs::exists(data / "local_category" / "local_categories.nusk"));
    root.close();
}

// The getters reach the process-wide root; its adapters are registered once
// per test program, and every test opens the boxes in a folder of its own and
// closes them again.
class NuskBoxesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A function-local static runs nuskRegisterAdapters once for the whole program, even if
        // the suite set-up runs again.
        static const bool registered = [] {
            nusk::nuskRegisterAdapters();
            return true;
        }();
        (void)registered;
    }

    // Each test gets its own TempDir, so nothing one test writes reaches the next.
    void SetUp() override { nusk::nuskOpen(data_.path()); }
    // Closing through store::Nusk() leaves the shared root free for the next test to open its own
    // folder.
    void TearDown() override { store::Nusk().close(); }

    // reopen closes and then opens the same folder, so what a test reads next comes from disk and
    // not from boxes still held in memory.
    void reopen()
    {
        store::Nusk().close();
        nusk::nuskOpen(data_.path());
    }

    TempDir data_;
};

TEST_F(NuskBoxesTest, GettersHandOutTheOpenBoxesByName)
{
    EXPECT_EQ(NuskBoxes::getEmployees().name(), "employees");
    EXPECT_EQ(NuskBoxes::getCustomCategories().name(), "local_categories");
    EXPECT_EQ(NuskBoxes::getSocketMessages().name(), "socket_message_models");
    EXPECT_EQ(NuskBoxes::prefBox().name(), "prefs");
    // prefs holds untyped store::Value entries under text keys, and a put followed by a get gives
    // the value back.
    NuskBoxes::prefBox().put("any", store::Value(store::IntList {1, 2}));
    EXPECT_EQ(NuskBoxes::prefBox().get("any"), store::Value(store::IntList {1, 2}));
}

TEST_F(NuskBoxesTest, PrefsAskedForWithARecordTypeIsRefused)
{
    try {
        // prefs is already open untyped, so asking for it with a record type must throw rather
        // than hand out its values as orders.
        store::Nusk().box<OrderModel>("prefs");
        ADD_FAILURE() << "prefs was handed out as a typed box";
    } catch (const store::NuskError& e) {
        EXPECT_NE(e.message().find("is already open and of type"), std::string::npos) << e.what();
    }
}

TEST_F(NuskBoxesTest, GetterOfABoxThatIsNotOpenFails)
{
    // With every box closed, both a getter and clearAllBoxes throw NuskError.
    store::Nusk().close();
    try {
        NuskBoxes::getOrders();
        ADD_FAILURE() << "a closed box was handed out";
    } catch (const store::NuskError& e) {
        EXPECT_EQ(e.message(), "Box not found. Did you forget to call Nusk.openBox()?");
    }
    EXPECT_THROW(NuskBoxes::clearAllBoxes(), store::NuskError);
    // The folder is opened again, so this test ends in the same state as the others.
    nusk::nuskOpen(data_.path());
}

TEST_F(NuskBoxesTest, ClearAllBoxesEmptiesAllButTheFinanceOperations)
{
    // One record in every box, so the counts after clearing show which box was left alone.
    NuskBoxes::getFinanceOperations().put(
        0, FinanceOperationModel {"", "Ijara", 5000, false, "S", "T"});
    NuskBoxes::getSellState().put(0, SellStateNuskModel {});
    NuskBoxes::getRemoteOrders().put(0, OrderFromSocketModel {1, 2, "t"});
    NuskBoxes::getSocketMessages().put(0, SocketMessageModel {.text = "m"});
    NuskBoxes::getPaymentTypes().put(1, PaymentTypeModel {});
    NuskBoxes::getClients().put(1, ClientModel {});
    NuskBoxes::getOrders().add(OrderModel {});
    NuskBoxes::getOrders().add(OrderModel {});
    NuskBoxes::getProducts().put(1, ProductModel {});
    NuskBoxes::getCategories().put(1, CategoryModel {});
    NuskBoxes::getBrands().put(1, BrandModel {});
    NuskBoxes::getEmployees().put(1, EmployeeModel {});
    NuskBoxes::getPrinters().put(0, std::make_shared<PrinterModel>());
    NuskBoxes::getCustomCategories().put(1, CustomCategoryModel(1, "Tez", {1}));
    NuskBoxes::prefBox().put("authentication_bool", true);

    NuskBoxes::clearAllBoxes();

    EXPECT_EQ(NuskBoxes::getFinanceOperations().length(), 1u);
    EXPECT_EQ(NuskBoxes::getSellState().length(), 0u);
    EXPECT_EQ(NuskBoxes::getRemoteOrders().length(), 0u);
    EXPECT_EQ(NuskBoxes::getSocketMessages().length(), 0u);
    EXPECT_EQ(NuskBoxes::getPaymentTypes().length(), 0u);
    EXPECT_EQ(NuskBoxes::getClients().length(), 0u);
    EXPECT_EQ(NuskBoxes::getOrders().length(), 0u);
    EXPECT_EQ(NuskBoxes::getProducts().length(), 0u);
    EXPECT_EQ(NuskBoxes::getCategories().length(), 0u);
    EXPECT_EQ(NuskBoxes::getBrands().length(), 0u);
    EXPECT_EQ(NuskBoxes::getEmployees().length(), 0u);
    EXPECT_EQ(NuskBoxes::getPrinters().length(), 0u);
    EXPECT_EQ(NuskBoxes::getCustomCategories().length(), 0u);
    EXPECT_EQ(NuskBoxes::prefBox().length(), 0u);
    // Two orders had taken keys 0 and 1, yet after clearing the next order is given key 0 again.
    EXPECT_EQ(NuskBoxes::getOrders().add(OrderModel {}), 0);

    // Cleared on disk too: only the finance operation and the new order come back.
    reopen();
    EXPECT_EQ(NuskBoxes::getFinanceOperations().length(), 1u);
    // The only order on disk is the one added after the clear, under key 0.
    EXPECT_EQ(NuskBoxes::getOrders().keys(), std::vector<store::Key> {store::Key(0)});
    EXPECT_EQ(NuskBoxes::prefBox().length(), 0u);
}

TEST_F(NuskBoxesTest, SavedSellStateSurvivesClosingAndReopening)
{
    ClientModel client;
    client.id = 4;
    client.name = "Client name 4";
    const TabModel whole {
        .id = 1'765'000'000'000, .number = 1, .basket = {{9, 3}}, .client = client};
    const TabModel real {
        .id = 1'765'000'000'900, .number = 2, .basket = {{7, 2.5}}, .client = std::nullopt};
    // The state mixes a fractional and an integer quantity, a tab with a client and one without,
    // and a custom category as current.
    const SellState state {
        .status = SellStateStatus::customCategory,
        .currentTab = real,
        .currentCategory = CustomCategoryModel(12, "Tez", {7, 9}),
        .tabs = {whole, real},
        .categoryPath = {},
        .toAnimateBucket = false,
        .tabSign = 2,
        .socketMessageCount = 0,
        .lastAddedProductId = 7,
    };
    NuskBoxes::getSellState().put(0, SellStateNuskModel::fromState(state));

    reopen();
    // Read after a reopen, so this is the record decoded from the file.
    const auto saved = NuskBoxes::getSellState().get(0);
    ASSERT_TRUE(saved.has_value());
    const SellState restored = saved->toSellState();
    EXPECT_EQ(restored, state);
    // Equality alone would not show which variant alternative came back.
    EXPECT_TRUE(std::holds_alternative<CustomCategoryModel>(restored.currentCategory));
    EXPECT_FALSE(restored.tabs[1].client.has_value());
    // Whether a quantity is an integer survives the file: 2.5 stays fractional and 3 stays an
    // integer.
    EXPECT_FALSE(restored.tabs[1].basket.find(7)->isInteger());
    EXPECT_TRUE(restored.tabs[0].basket.find(9)->isInteger());
}

// The saved baskets with the stock changes written after them noted beside them: the start
// gives back what changes the baskets never came to hold took, and only when the stored stock
// is one those changes make; the notes then go, the baskets stay; and a saved state with notes
// reads back whole, one without them as it always did.
TEST_F(NuskBoxesTest, TheStartGivesBackTheStockTakenForBasketsNeverStored)
{
    const TabModel tab {
        .id = 1'765'000'000'000, .number = 1, .basket = {{1, 2}}, .client = std::nullopt};
    SellState state;
    state.currentTab = tab;
    state.tabs = {tab};
    state.tabSign = 1;
    struct Case {
        const char* name;
        std::vector<std::int64_t> noted; // in thousandths
        double stock;
        double settled;
    };
    // In every case whose stored stock equals one of the noted values, product 1 settles back to
    // the first noted value. In the first case, 17 matches the note 17'000, so the stock returns
    // to 18. In the weighed case, 17.25 matches 17'250. In the last case, 35 matches no note, so
    // it is kept.
    const Case cases[] = {
        {"one change written", {18'000, 17'000}, 17, 18},
        {"one change noted, its write refused", {18'000, 17'000}, 18, 18},
        {"three changes, the last two refused", {18'000, 17'000, 15'000, 20'000}, 17, 18},
        {"three changes written", {18'000, 17'000, 15'000, 20'000}, 20, 18},
        {"a weighed change", {18'000, 17'250}, 17.25, 18},
        {"the stock since set otherwise", {18'000, 17'000}, 35, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The product is rebuilt each round, so the stock settled in the previous round does not
        // carry over.
        ProductModel product = ProductModel::empty().getMock(1);
        product.productStore.stock = c.stock;
        NuskBoxes::getProducts().put(1, product);
        NuskBoxes::getSellState().put(
            0, SellStateNuskModel::fromState(state, {{1, c.noted}, {404, {1'000, 0}}}));
        reopen();
        // The notes come back from disk unchanged.
        EXPECT_EQ(NuskBoxes::getSellState().get(0)->stockNotes.at(1), c.noted);
        // atStart already gives the stock the product will have once settled, before settle has
        // written anything.
        EXPECT_EQ(BasketStock::atStart(1, c.stock), c.settled);

        // settle writes that stock to the stored product and drops the notes from the saved state.
        BasketStock::settle();
        EXPECT_EQ(NuskBoxes::getProducts().get(1)->productStore.stock, c.settled);
        EXPECT_FALSE(NuskBoxes::getProducts().containsKey(404)) << "a product not stored stays so";
        reopen();
        const auto saved = NuskBoxes::getSellState().get(0);
        EXPECT_TRUE(saved->stockNotes.empty());
        EXPECT_EQ(saved->toSellState(), state) << "the baskets stay as saved";
        // With no notes left, atStart returns the stock it is given as it is.
        EXPECT_EQ(BasketStock::atStart(1, c.settled), c.settled);
        BasketStock::settle(); // nothing more to do
        EXPECT_EQ(NuskBoxes::getProducts().get(1)->productStore.stock, c.settled);
    }
}

TEST(NuskOpen, AFlippedByteInAMiddleFrameOfTheOrdersLosesThatOrderOnly)
{
    const TempDir data;
    {
        store::NuskImpl root(quietOptions());
        nusk::initNusk(data.path(), root);
        // Six orders take keys 0 to 5, one frame each.
        for (int i = 1; i <= 6; ++i) {
            OrderModel order;
            order.externalId = "ZV-000" + std::to_string(i);
            root.box<OrderModel>("orders").add(order);
        }
        root.close();
    }
    const fs::path file = data / "orders" / "orders.nusk";
    auto bytes = readFile(file);
    const auto starts = test::frameStarts(bytes);
    ASSERT_EQ(starts.size(), 6u);
    // One bit, 20 bytes into the fourth frame, is flipped, so that frame alone is lost on reading
    // while its neighbours stay readable.
    bytes[starts[3] + 20] ^= 0x10; // the fourth sale
    {
        // The damaged bytes replace the whole file before any root opens it.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    store::NuskImpl root(quietOptions());
    nusk::initNusk(data.path(), root);
    auto orders = root.box<OrderModel>("orders");
    std::vector<std::string> numbers;
    for (const auto& key : orders.keys()) {
        numbers.push_back(orders.get(key)->externalId);
    }
    EXPECT_EQ(numbers,
        (std::vector<std::string> {"ZV-0001", "ZV-0002", "ZV-0003", "ZV-0005", "ZV-0006"}));
    // A single repair record for the orders box, keeping five frames and setting one aside.
    ASSERT_EQ(root.repairs().size(), 1u);
    EXPECT_EQ(root.repairs()[0].box, "orders");
    EXPECT_EQ(root.repairs()[0].recordsKept, 5u);
    EXPECT_EQ(root.repairs()[0].recordsSetAside, 1u);
    // The next sale takes a key of its own.
    EXPECT_EQ(orders.add(OrderModel {}), 6);
    root.close();
}

// Bytes 2 to 4 of the second frame of every box file XORed, as a failing sector or a bad copy
// leaves them: the upper bytes of its length (which then claims far more than the file has) and
// its key kind. Every box, of every kind of record, loses that frame only: the box file is
// written back as it was without it, the side file holds it as it lay, and the count is exact.
TEST(NuskOpen, ADamagedLengthAndKeyKindInTheSecondFrameOfEveryBoxLoseThatFrameOnly)
{
    const TempDir data;
    {
        store::NuskImpl root(quietOptions());
        nusk::initNusk(data.path(), root);
        // Four records in every typed box give each box at least four frames, so the second frame
        // is neither the first nor the last.
        for (int i = 0; i < 4; ++i) {
            root.box<FinanceOperationModel>("finance_operations")
                .add({"", "Ijara " + std::to_string(i), 5000 + i, i % 2 == 0, "S", "T"});
            root.box<SellStateNuskModel>("sell_state").put(i, SellStateNuskModel {});
            root.box<OrderFromSocketModel>("remote_orders").add({i, 10 + i, "t"});
            root.box<SocketMessageModel>("socket_message_models")
                .add(SocketMessageModel {.text = "m" + std::to_string(i)});
            const PaymentTypeModel payment = PaymentTypeModel {}.getMockList()[i];
            root.box<PaymentTypeModel>("payment_types").put(payment.id, payment);
            root.box<ClientModel>("clients").put(i, ClientModel {}.getMock(i));
            root.box<ProductModel>("products").put(i, ProductModel {}.getMock(i));
            root.box<CategoryModel>("categories").put(i, CategoryModel {}.getMock(i));
            root.box<BrandModel>("brands").put(i, BrandModel {}.getMock(i));
            root.box<EmployeeModel>("employees").put(i, EmployeeModel {}.getMock(i));
            root.box<PrinterModel>("printers")
                .put(i,
                    std::make_shared<PrinterModel>(
                        "Kassa " + std::to_string(i), "ipp://p", "m", "l", "c", 80));
            root.box<CustomCategoryModel>("local_categories")
                .put(i, CustomCategoryModel(i, "Tez " + std::to_string(i), {1, i}));
        }
        // A day's work of sales, and preferences under text keys.
        for (int i = 1; i <= 12; ++i) {
            OrderModel sale = test::sampleSale();
            sale.externalId = std::to_string(i);
            root.box<OrderModel>("orders").add(sale);
        }
        // prefs is written untyped under text keys, and its second frame is the token, which the
        // final check expects to be lost.
        auto prefs = root.box<store::Value>("prefs");
        prefs.put("authentication_bool", true);
        prefs.put("current_token_for_headers", "token");
        prefs.put("current_store_id", 2);
        prefs.put("language_key", 1);
        root.close();
    }
    struct Expected {
        std::vector<char> file;
        std::vector<char> setAside;
        std::size_t kept = 0;
    };
    std::map<std::string, Expected> expected;
    for (const auto& place : nusk::kBoxPlaces) {
        const std::string name(place.name);
        const fs::path file = data / std::string(place.folder) / (name + ".nusk");
        auto bytes = readFile(file);
        const auto starts = test::frameStarts(bytes);
        // At least four frames, so dropping the second still leaves frames both before and after
        // it.
        ASSERT_GE(starts.size(), 4u) << name;
        const auto second = bytes.begin() + static_cast<long>(starts[1]);
        const auto third = bytes.begin() + static_cast<long>(starts[2]);
        Expected& e = expected[name];
        // The expected box file is the original without the second frame: the bytes up to its
        // start, then everything from the third frame on.
        e.file.assign(bytes.begin(), second);
        e.file.insert(e.file.end(), third, bytes.end());
        // Every frame but the damaged one is expected to be kept.
        e.kept = starts.size() - 1;
        const std::uint8_t mask[] = {0x74, 0x2B, 0x5A};
        // Bytes 2, 3 and 4 of the second frame are XORed with the mask; no mask byte is zero, so
        // each of the three bytes changes.
        for (std::size_t i = 0; i < 3; ++i) {
            bytes[starts[1] + 2 + i] = static_cast<char>(bytes[starts[1] + 2 + i] ^ mask[i]);
        }
        // The side file must hold the damaged frame as it now lies, from its own start up to the
        // third frame's start.
        e.setAside.assign(bytes.begin() + static_cast<long>(starts[1]),
            bytes.begin() + static_cast<long>(starts[2]));
        std::uint32_t claimed = 0;
        // The frame's first four bytes are read in host order as the length it claims.
        std::memcpy(&claimed, bytes.data() + starts[1], 4);
        // The damaged length must reach past the end of the file, which is the case this test is
        // about.
        ASSERT_GT(claimed, bytes.size() - starts[1]) << name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    store::NuskImpl root(quietOptions());
    nusk::initNusk(data.path(), root);
    // All fourteen boxes were damaged, so there must be exactly one repair for each, with every
    // box opening.
    ASSERT_EQ(root.repairs().size(), nusk::kBoxPlaces.size());
    for (const store::BoxRepair& repair : root.repairs()) {
        SCOPED_TRACE(repair.box);
        const Expected& e = expected.at(repair.box);
        EXPECT_EQ(repair.recordsKept, e.kept);
        EXPECT_EQ(repair.recordsSetAside, 1u);
        EXPECT_TRUE(repair.setAsideExact);
        EXPECT_FALSE(repair.tornTail);
        EXPECT_TRUE(repair.writeBackError.empty()) << repair.writeBackError;
        // The box file is rewritten byte for byte as computed above, without the damaged frame.
        EXPECT_EQ(readFile(repair.boxFile), e.file);
        EXPECT_EQ(readFile(repair.sideFile), e.setAside);
    }
    // Of the twelve sales, the one under key 1, held in the second frame, is gone.
    EXPECT_EQ(root.box<OrderModel>("orders").length(), 11u);
    EXPECT_FALSE(root.box<OrderModel>("orders").containsKey(1));
    EXPECT_EQ(root.box<store::Value>("prefs").get("authentication_bool"), store::Value(true));
    EXPECT_FALSE(root.box<store::Value>("prefs").containsKey("current_token_for_headers"));
    root.close();
}

// One value frame under integer key 0 whose value has a valid checksum but a
// tag no adapter is registered under.
std::vector<std::uint8_t> undecodableFrame()
{
    std::vector<std::uint8_t> frame = {14, 0, 0, 0, 0, 0, 0, 0, 0, 13};
    // The CRC-32 of the ten bytes is appended low byte first, so the frame passes its checksum and
    // fails only at the type lookup.
    const std::uint32_t crc = store::Crc32::compute(frame);
    for (int i = 0; i < 4; ++i) {
        frame.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    }
    return frame;
}

TEST(NuskOpen, UndecodableFrameFailsNamingTheBoxAndLeavesItsFileAlone)
{
    const TempDir data;
    // Only the products folder is made here; the boxes that open, such as orders and prefs, come
    // up without it.
    fs::create_directories(data / "products");
    const auto frame = undecodableFrame();
    {
        std::ofstream out(data / "products" / "products.nusk", std::ios::binary);
        out.write(reinterpret_cast<const char*>(frame.data()),
            static_cast<std::streamsize>(frame.size()));
    }
    // The snapshot shows that the failed open neither repairs nor rewrites the file.
    const auto before = readFile(data / "products" / "products.nusk");

    store::NuskImpl root(quietOptions());
    // Adapters are registered before the open, so 13 fails because no adapter has it, not because
    // none were registered.
    nusk::nuskRegisterAdapters(root);
    try {
        nusk::nuskOpen(data.path(), root);
        ADD_FAILURE() << "a box with an undecodable frame opened";
    } catch (const nusk::BoxOpenError& e) {
        EXPECT_EQ(e.boxName(), "products");
        EXPECT_NE(std::string(e.what()).find("\"products\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("unknown typeId: 13"), std::string::npos) << e.what();
        EXPECT_EQ(e.failure(), nusk::StorageFailure::damaged);
    }
    EXPECT_EQ(readFile(data / "products" / "products.nusk"), before);
    // The failing box stays closed while the open goes on with the rest.
    EXPECT_FALSE(root.isBoxOpen("products"));
    // The other thirteen opened and work.
    EXPECT_TRUE(root.isBoxOpen("orders"));
    EXPECT_TRUE(root.isBoxOpen("prefs"));
    // The orders box takes writes, starting at key 0.
    EXPECT_EQ(root.box<OrderModel>("orders").add(OrderModel {}), 0);
    root.close();
}

// Runs `child` in a forked process with a root of its own; gives back what
// it wrote and its exit status. The child leaves without running any
// destructor, so it cannot touch the parent's open files.
std::pair<std::string, int> inChildProcess(const std::function<std::string()>& child)
{
    int pipeFds[2];
    // The pipe carries the child's report back; the parent reads it until end of file.
    EXPECT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    // In the child: the read end is closed, and the report goes through the write end before
    // _exit.
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::string report;
        int code = 0;
        try {
            report = child();
        } catch (const std::exception& e) {
            report = std::string("unexpected: ") + e.what();
            // Exit code 2 marks an exception the child did not expect, and its message goes into
            // the report.
            code = 2;
        }
        const auto written = ::write(pipeFds[1], report.data(), report.size());
        (void)written;
        ::_exit(code);
    }
    ::close(pipeFds[1]);
    std::string report;
    char buffer[512];
    // read returns 0 only once every write end is closed: the parent's was closed above, and the
    // child's closes when it exits.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that did not exit normally, for instance one killed by a signal, gives -1.
    return {report, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(NuskOpen, SecondProcessOnTheSameDataFolderFailsAtTheLockAndTheFirstKeepsWorking)
{
    const TempDir data;
    store::NuskImpl root(quietOptions());
    nusk::initNusk(data.path(), root);
    // The first root holds every box and has one order written under key 0.
    root.box<OrderModel>("orders").add(OrderModel {});
    const auto ordersBefore = readFile(data / "orders" / "orders.nusk");

    // A second attempt shows that a refused open leaves nothing behind that changes the next try.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto [report, code] = inChildProcess([&] {
            store::NuskImpl second(quietOptions());
            nusk::nuskRegisterAdapters(second);
            try {
                nusk::nuskOpen(data.path(), second);
            } catch (const nusk::BoxOpenError& e) {
                std::string opened;
                for (const auto& place : nusk::kBoxPlaces) {
                    if (second.isBoxOpen(std::string(place.name))) {
                        ZORV_GCC12_FALSE_COPY_WARNINGS_OFF
                        opened += " " + std::string(place.name);
                        ZORV_GCC12_FALSE_COPY_WARNINGS_ON
                    }
                }
                // The report holds the failing box, the message and the boxes still open,
                // separated by |; an empty last part means none stayed open.
                return e.boxName() + "|" + e.what() + "|" + opened;
            }
            return std::string("opened");
        });
        EXPECT_EQ(code, 0) << report;
        // The refusal must name finance_operations as the box where the open failed.
        EXPECT_EQ(report.substr(0, report.find('|')), "finance_operations") << report;
        EXPECT_NE(report.find("in use by another running copy"), std::string::npos) << report;
        // The text from the last | on must be the bare separator, so the failed attempt kept no
        // box open.
        EXPECT_EQ(report.substr(report.rfind('|')), "|")
            << "boxes opened by the second process: " << report;
    }

    // The lock files stay, the files are as they were, and the first process
    // goes on reading and writing.
    for (const auto& place : nusk::kBoxPlaces) {
        EXPECT_TRUE(
            fs::exists(data / std::string(place.folder) / (std::string(place.name) + ".lock")))
            << place.name;
    }
    // The refused attempts changed nothing in the first process's orders file.
    EXPECT_EQ(readFile(data / "orders" / "orders.nusk"), ordersBefore);
    // The first root still writes: the next key is 1.
    EXPECT_EQ(root.box<OrderModel>("orders").add(OrderModel {}), 1);
    EXPECT_EQ(root.box<OrderModel>("orders").length(), 2u);
    root.close();

    // Once the first has closed, another process opens the folder.
    const auto [report, code] = inChildProcess([&] {
        // Started after the first root's close, this child opens every box and finds both orders.
        store::NuskImpl later(quietOptions());
        nusk::initNusk(data.path(), later);
        const auto length = later.box<OrderModel>("orders").length();
        later.close();
        return std::to_string(length);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(report, "2");
}

TEST(NuskOpen, ARefusedLockLetsGoOfEveryBoxTheOpenHadTaken)
{
    const TempDir data;
    // Another copy has got as far as the orders box, the seventh of the fourteen.
    store::NuskImpl other(quietOptions());
    nusk::nuskRegisterAdapters(other);
    // other opens only the orders box and holds it.
    other.openBox<OrderModel>("orders", data / "orders");

    store::NuskImpl refused(quietOptions());
    nusk::nuskRegisterAdapters(refused);
    try {
        // refused reaches orders, is refused there, and throws.
        nusk::nuskOpen(data.path(), refused);
        ADD_FAILURE() << "opened while another copy holds the orders box";
    } catch (const nusk::BoxOpenError& e) {
        EXPECT_EQ(e.boxName(), "orders");
        EXPECT_EQ(e.failure(), nusk::StorageFailure::inUse);
    }
    // No box that refused opened before orders stays open, so other is free to take each of them
    // next.
    for (const auto& place : nusk::kBoxPlaces) {
        EXPECT_FALSE(refused.isBoxOpen(std::string(place.name))) << place.name;
    }
    // So the copy that holds the orders box takes every other box and starts.
    EXPECT_NO_THROW(nusk::nuskOpen(data.path(), other));
    for (const auto& place : nusk::kBoxPlaces) {
        EXPECT_TRUE(other.isBoxOpen(std::string(place.name))) << place.name;
    }
    other.close();
}

TEST(NuskOpen, OfTwoCopiesStartedAtTheSameInstantOneOpensTheDataFolder)
{
    const TempDir data;
    // Start the folder once, so every round opens the same fourteen existing boxes.
    {
        store::NuskImpl first(quietOptions());
        nusk::initNusk(data.path(), first);
        first.close();
    }
    // Twelve rounds, since one race that goes the right way proves little.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // go starts both copies at once, and hold keeps each copy's boxes open until the parent
        // has both answers.
        int go[2];
        int hold[2];
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(hold), 0);
        std::vector<std::pair<pid_t, int>> copies; // pid, read end of its answer
        for (int copy = 0; copy < 2; ++copy) {
            int answer[2];
            ASSERT_EQ(::pipe(answer), 0);
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(go[1]);
                ::close(hold[1]);
                ::close(answer[0]);
                // Each child builds and registers its root before waiting, so only the open itself
                // is raced.
                store::NuskImpl root(quietOptions());
                nusk::nuskRegisterAdapters(root);
                char byte = 0;
                (void)::read(go[0], &byte, 1); // both go when the pipe is closed
                // 'o' means opened, 'r' refused with BoxOpenError, and '?' any other exception.
                char outcome = 'o';
                try {
                    nusk::nuskOpen(data.path(), root);
                } catch (const nusk::BoxOpenError&) {
                    outcome = 'r';
                } catch (...) {
                    outcome = '?';
                }
                (void)::write(answer[1], &outcome, 1);
                (void)::read(hold[0], &byte, 1); // keep the boxes until both have answered
                ::_exit(0);
            }
            ::close(answer[1]);
            // The parent keeps only the read end of each answer pipe.
            copies.emplace_back(pid, answer[0]);
        }
        ::close(go[0]);
        ::close(hold[0]);
        ::close(go[1]);
        // Once go's last write end is closed, both children read end of file and race for the
        // boxes; their answers are then read in turn.
        std::string outcomes;
        for (const auto& [pid, answer] : copies) {
            char outcome = '-';
            (void)::read(answer, &outcome, 1);
            ::close(answer);
            outcomes += outcome;
        }
        ::close(hold[1]);
        // hold was closed only after both answers arrived, so neither child let go of its boxes
        // before the other had tried.
        for (const auto& [pid, answer] : copies) {
            ::waitpid(pid, nullptr, 0);
        }
        // Sorted, the answers must be one open and one refusal, whichever copy won.
        std::sort(outcomes.begin(), outcomes.end());
        EXPECT_EQ(outcomes, "or") << "o: opened, r: refused";
    }
}

} // namespace
} // namespace zorv

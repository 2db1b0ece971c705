/*
 * Builds a large shop's data once per build folder and reuses it later, writing every product,
 * category, client and order both into its box and, as the same encoded bytes, into an SQLite row.
 * Each record is made from its id alone, so two runs produce the same data. seedBox drives both
 * stores together: one SQLite transaction per table, and box writes in batches with the event loop
 * drained between them. seededRoot seeds only when the "seeded" marker is absent, and that marker
 * is written last. resetStoreRoot closes the root and routes its posts through the Qt event loop,
 * both before seeding and for benchmarks that reopen it.
 */
#include "large_shop.h"

#include "features/access_level/data/models/employee_model.h"
#include "features/authentication/data/models/cash_box_model.h"
#include "features/authentication/data/models/organization_model.h"
#include "features/authentication/data/models/store_model.h"
#include "features/client/data/models/client_model.h"
#include "features/payment/data/models/order_model.h"
#include "features/sell/data/models/brand_model.h"
#include "features/sell/data/models/category_model.h"
#include "features/sell/data/models/product_model.h"
#include "storage/nusk/init_nusk.h"
#include "storage/nusk/nusk_boxes.h"
#include "store/nusk.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <sqlite3.h>

#include <array>
#include <fstream>
#include <iostream>
#include <random>
#include <stdexcept>
#include <stdlib.h>

namespace zorv::bench {

namespace {

// Raise it when the seeded records change: a folder of another version is made again.
constexpr const char* kSeedVersion = "large-shop-v1";

// The folder name includes kSeedVersion, so a new version points at a folder without a "seeded"
// marker and is seeded from scratch.
const std::filesystem::path& seedRoot()
{
    static const std::filesystem::path root
        = std::filesystem::path(ZORV_BINARY_DIR) / "bench-data" / kSeedVersion;
    return root;
}

// Runs a fixed three turns of the event loop rather than running until it is empty. Events queued
// through the root's post, and events posted while a turn runs, get further turns in which to be
// delivered.
void drain()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

// Latin and Cyrillic words are mixed, so generated names contain multi-byte UTF-8 text. Callers
// index this table with a number modulo its size of sixteen.
const std::array<const char*, 16> kWords = {"Choy", "Non", "Sut", "Yog'", "Шоколад", "Сок",
    "Guruch", "Un", "Qand", "Кофе", "Pishloq", "Tuxum", "Макароны", "Sovun", "Печенье", "Olma"};

std::shared_ptr<const MeasurementUnitModel> unit(const char* name, const char* code)
{
    auto u = std::make_shared<MeasurementUnitModel>();
    // The unit id is 1 for a code starting with 'p' ("pcs") and 2 otherwise ("kg").
    u->id = code[0] == 'p' ? 1 : 2;
    u->name = name;
    u->code = code;
    return u;
}

ProductModel shopProduct(std::int64_t id)
{
    // Function-local statics, so every product shares one of these two unit objects instead of
    // allocating its own.
    static const auto pieces = unit("dona", "pcs");
    static const auto kilograms = unit("kg", "kg");
    // Starts from the mock for this id and then overwrites the name, barcode, store row, unit,
    // tax, images and box with values derived from id.
    ProductModel p = ProductModel::empty().getMock(id);
    p.name = shopProductName(id);
    p.barcode = shopBarcode(id);
    p.sku = "SKU-" + std::to_string(id);
    p.textA = "Mahsulot tavsifi " + std::to_string(id % 977);
    ProductStoreModel s = p.productStore;
    s.id = id;
    s.refId = id;
    // Stock falls between 200 and 999.
    s.stock = static_cast<double>(200 + id % 800);
    // The price falls between 100000 and 9999999. For example, id 1 gives 100000 + 7919 = 107919,
    // and priceText is "1079" after integer division by 100.
    s.price = 100000 + (id * 7919) % 9900000;
    s.priceText = std::to_string(s.price / 100);
    p.productStore = s;
    // Ids 0, 7, 14 and so on are sold by the kilogram; all other products by the piece.
    p.measurementUnit = id % 7 == 0 ? kilograms : pieces;
    p.tax = TaxModel {1, "QQS", 12.0};
    p.images
        = {ImageModel {id, true, "https://cdn.zorv.uz/products/" + std::to_string(id) + ".jpg"}};
    // Every tenth product gets a box of 12 with its own barcode. For example, id 20 gives "99" +
    // "10000020" = "9910000020".
    if (id % 10 == 0) {
        auto box = std::make_shared<BoxModel>();
        box->id = id;
        box->barcode = "99" + std::to_string(10000000 + id);
        box->quantity = 12;
        p.box = std::move(box);
        p.packages = {ProductPackageModel {"12", "1 quti = 12 dona"}};
    }
    return p;
}

CategoryModel shopCategory(std::int64_t id)
{
    std::vector<SubCategoryModel> subs;
    // Every fourth category has three subcategories with ids id*10+s. For example, category 8 has
    // subcategories 80, 81 and 82.
    if (id % 4 == 0) {
        for (std::int64_t s = 0; s < 3; ++s) {
            subs.emplace_back(
                id * 10 + s, "Bo'lim " + std::to_string(id) + "." + std::to_string(s), nullptr, 30);
        }
    }
    // The word cycles through kWords by id. For example, id 17 gives kWords[1], so the name is
    // "Non turkumi 17".
    return CategoryModel(id,
        std::string(kWords[static_cast<std::size_t>(id) % kWords.size()]) + " turkumi "
            + std::to_string(id),
        nullptr, 100, std::move(subs));
}

ClientModel shopClient(std::int64_t id)
{
    ClientModel c = ClientModel::empty().getMock(id);
    // Name, surname and gender alternate by id parity or by id modulo 3. The phone number appends
    // 1000000+id, giving a seven-digit, distinct number for each seeded client.
    c.name = std::string(id % 2 ? "Dilnoza" : "Aziz") + " " + std::to_string(id);
    c.surname = id % 3 ? "Karimova" : "Тошматов";
    c.patronymic = "Olimovich";
    c.phone = "+99890" + std::to_string(1000000 + id);
    c.gender = id % 2 ? "female" : "male";
    // The birthday day falls between 10 and 27. The balance is (id % 1000) * 100.
    c.birthday = "1990-01-" + std::to_string(10 + id % 18);
    c.address = "Toshkent, Chilonzor " + std::to_string(id % 25);
    c.balance = Number(static_cast<std::int64_t>(id % 1000) * 100);
    return c;
}

OrderModel shopOrder(std::int64_t key)
{
    OrderModel o;
    o.store = IdNameModel {0, "Store name "};
    o.cashier = IdNameModel {0, "Employee name "};
    o.cashBox = IdNameModel {0, "CashBox model 0"};
    o.externalId = "ZV-" + std::to_string(100000 + key);
    o.type = ValueLabelModel {"sale", "Sotuv"};
    o.status = ValueLabelModel {"finished", "Yakunlangan"};
    // Minutes fall between 10 and 59 from key % 50. The start and finish times equal the creation
    // time.
    o.createdAt = "2026-12-15 09:" + std::to_string(10 + key % 50) + ":00.000";
    o.startedAt = o.createdAt;
    o.finishedAt = o.createdAt;
    // An order has between one and five lines. For example, key 2 has three lines, for products
    // 74, 1083 and 2092, with quantities 1, 2 and 3. Each product is rebuilt with shopProduct
    // rather than read from the box, which gives the same record.
    const int lines = 1 + static_cast<int>(key % 5);
    for (int l = 0; l < lines; ++l) {
        const ProductModel p = shopProduct((key * 37 + l * 1009) % kShopProducts);
        o.items.push_back(p.toOrderItem(Number(static_cast<std::int64_t>(1 + l % 3))));
        o.totalPrice += o.items.back().totalPrice;
    }
    // Every third key splits the payment: card pays half, rounded down, and cash pays the rest, so
    // the two always add up to the total. For example, a total of 300001 gives card 150000 and
    // cash 150001.
    const std::int64_t card = key % 3 == 0 ? o.totalPrice / 2 : 0;
    o.payments = {OrderPaymentTypeModel {0, "Naqt", "cash", o.totalPrice - card}};
    if (card > 0) {
        o.payments.push_back(OrderPaymentTypeModel {1, "Karta", "card", card});
    }
    o.isUploaded = true;
    o.nuskId = key;
    return o;
}

// Encodes with the root's binary writer and copies the bytes into an owned vector. bare_window
// decodes these blobs with the matching BinaryReader.
std::vector<std::uint8_t> encoded(const store::Value& value)
{
    store::BinaryWriter w(store::Nusk());
    w.write(value);
    return {w.toBytes().begin(), w.toBytes().end()};
}

// Creates the whole schema in its constructor. The CREATE statements have no IF NOT EXISTS, so the
// file must be new; seed removes the root folder first for this reason.
class SqliteShop {
public:
    explicit SqliteShop(const std::filesystem::path& file)
    {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
            throw std::runtime_error("sqlite open");
        }
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
        exec("CREATE TABLE products (k INTEGER PRIMARY KEY, barcode TEXT NOT NULL, "
             "name TEXT NOT NULL, v BLOB NOT NULL)");
        // Lets barcode lookups on the SQLite side use an index instead of scanning the table.
        exec("CREATE INDEX products_barcode ON products (barcode)");
        for (const char* table : {"categories", "clients", "orders"}) {
            exec(
                ("CREATE TABLE " + std::string(table) + " (k INTEGER PRIMARY KEY, v BLOB NOT NULL)")
                    .c_str());
        }
    }
    ~SqliteShop() { sqlite3_close(db_); }

    // The message is copied before sqlite3_free releases it, then thrown as runtime_error. "?"
    // stands in when SQLite gives no message.
    void exec(const char* sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(message);
        }
    }
    // Binds the key, then the texts, then the value bytes, in the statement's order.
    void insert(const std::string& sql, std::int64_t key, const std::vector<std::string>& texts,
        const std::vector<std::uint8_t>& bytes)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr);
        // SQLite parameters are 1-based. The blob takes the slot after the last text, so the
        // number of texts plus two must match the statement's placeholders. SQLITE_TRANSIENT makes
        // SQLite copy the data, so the strings and bytes need not outlive the call.
        int column = 1;
        sqlite3_bind_int64(st, column++, key);
        for (const std::string& text : texts) {
            sqlite3_bind_text(
                st, column++, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        sqlite3_bind_blob(
            st, column, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        // A single-row INSERT must finish with SQLITE_DONE. The error message is read before
        // finalize releases the statement.
        if (sqlite3_step(st) != SQLITE_DONE) {
            const std::string message = sqlite3_errmsg(db_);
            sqlite3_finalize(st);
            throw std::runtime_error(message);
        }
        sqlite3_finalize(st);
    }

private:
    sqlite3* db_ = nullptr;
};

template <class T, class Make>
void seedBox(store::Box<T> box, SqliteShop& db, const char* table, int count, Make make)
{
    // Products have four columns (key, barcode, name, blob); the other tables have two.
    const std::string sql = std::string("INSERT INTO ") + table
        + (std::string(table) == "products" ? " VALUES (?, ?, ?, ?)" : " VALUES (?, ?)");
    // The whole table goes into one transaction, so SQLite commits once rather than once per row.
    db.exec("BEGIN");
    std::vector<std::pair<store::Key, T>> batch;
    for (int id = 0; id < count; ++id) {
        T record = make(id);
        std::vector<std::string> texts;
        if constexpr (std::is_same_v<T, ProductModel>) {
            texts = {record.barcode, record.name};
        }
        db.insert(sql, id, texts, encoded(store::Value::record(record)));
        batch.emplace_back(store::Key(static_cast<std::int64_t>(id)), std::move(record));
        // Box writes go in batches of 5000, with the loop drained after each, so the change events
        // from one batch are delivered before the next batch builds up.
        if (batch.size() == 5000) {
            box.putAll(std::move(batch));
            batch.clear();
            drain();
        }
    }
    // Writes the remainder. For example, 1000 categories give one final putAll of 1000, while
    // 100000 products fill exactly 20 batches and leave this branch unused.
    if (!batch.empty()) {
        box.putAll(std::move(batch));
    }
    db.exec("COMMIT");
    drain();
}

// Starts from an empty folder, routes the root's posts onto the event loop, opens the boxes, then
// creates the SQLite file beside them.
void seed(const std::filesystem::path& root)
{
    std::cerr << "Seeding the large shop's data folder in " << root << " ..." << std::endl;
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    resetStoreRoot();
    nusk::initNusk(root / "data");
    SqliteShop db(root / "shop.sqlite");

    seedBox(NuskBoxes::getProducts(), db, "products", kShopProducts, shopProduct);
    seedBox(NuskBoxes::getCategories(), db, "categories", kShopCategories, shopCategory);
    seedBox(NuskBoxes::getClients(), db, "clients", kShopClients, shopClient);
    seedBox(NuskBoxes::getOrders(), db, "orders", kShopOrders, shopOrder);

    std::vector<std::pair<store::Key, BrandModel>> brands;
    for (std::int64_t id = 0; id < 100; ++id) {
        brands.emplace_back(id, BrandModel {}.getMock(id));
    }
    NuskBoxes::getBrands().putAll(std::move(brands));
    std::vector<std::pair<store::Key, EmployeeModel>> employees;
    for (std::int64_t id = 0; id < 5; ++id) {
        // All five employees share one cash-box passcode and role 1.
        EmployeeModel e = EmployeeModel::empty().getMock(id);
        e.fullName = e.name + " Karimov";
        e.cashBoxPasscode = "7048";
        e.role.id = 1;
        e.role.name = "Kassir";
        employees.emplace_back(id, std::move(e));
    }
    NuskBoxes::getEmployees().putAll(std::move(employees));

    // What sign-in and the first download leave: the organization, store and cash box (with
    // its payment types), a signed-in till in Uzbek, and an open shift.
    OrganizationModel::empty().getMock().toPref();
    StoreModel::empty().getMock().toPref();
    CashBoxModel::empty().getMock(0).toPref();
    Pref::setInt(PrefKeys::language_key, 1);
    Pref::setBool(PrefKeys::askForCount, false);
    Pref::setBool(PrefKeys::shift_opened, true);
    Pref::setString(PrefKeys::currentShiftOpenedByWhom, "Employee name ");
    Pref::setBool(PrefKeys::authentication_bool, true);
    // Drains so queued writes are handled, closes the root, and drains again before writing the
    // marker. A seed that stops earlier leaves no marker and is redone on the next run.
    drain();
    store::Nusk().close();
    drain();
    std::ofstream(root / "seeded") << kSeedVersion << "\n";
    std::cerr << "Seeded." << std::endl;
}

// A function-local static is initialized once even with concurrent callers, so a process seeds at
// most once. It binds a reference to seedRoot's own static path.
const std::filesystem::path& seededRoot()
{
    static const std::filesystem::path& root = []() -> const std::filesystem::path& {
        if (!std::filesystem::exists(seedRoot() / "seeded")) {
            seed(seedRoot());
        }
        return seedRoot();
    }();
    return root;
}

} // namespace

// Gives 13 digits. For example, id 5 gives 4780000000005.
std::string shopBarcode(std::int64_t id)
{
    return std::to_string(4780000000000LL + id);
}

std::string shopProductName(std::int64_t id)
{
    const auto w = [](std::int64_t n) {
        return std::string(kWords[static_cast<std::size_t>(n) % kWords.size()]);
    };
    // For example, id 1 gives kWords[7] "Un", then 7919, then kWords[18 % 16] "Sut", so the name
    // is "Un 7919 Sut".
    return w(id * 7) + " " + std::to_string((id * 7919) % 100000) + " " + w(id * 13 + 5);
}

const std::filesystem::path& largeShopFolder()
{
    // The first call of either path function triggers seeding through seededRoot.
    static const std::filesystem::path folder = seededRoot() / "data";
    return folder;
}

const std::filesystem::path& largeShopSqlite()
{
    static const std::filesystem::path file = seededRoot() / "shop.sqlite";
    return file;
}

void copyLargeShop(const std::filesystem::path& to)
{
    std::filesystem::create_directories(to.parent_path());
    // Copies the whole tree recursively, creating the parent of `to` first.
    std::filesystem::copy(largeShopFolder(), to, std::filesystem::copy_options::recursive);
}

ScratchFolder::ScratchFolder(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the XXXXXX in place and creates the folder, so pattern then holds the real
    // path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // The error_code overload of remove_all is used, so a failed removal does not throw from the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void resetStoreRoot()
{
    // Closes the root and drains before the posts are replaced, so events queued by the old root
    // still run.
    store::Nusk().close();
    drain();
    const auto onEventLoop = [](std::function<void()> event) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [event = std::move(event)] { event(); },
            Qt::QueuedConnection);
    };
    // The root's posts and its worker posts are both queued on the application object, so both run
    // only inside processEvents calls such as drain.
    store::Nusk().setPost(onEventLoop);
    store::Nusk().setWorkerPost(onEventLoop);
}

} // namespace zorv::bench

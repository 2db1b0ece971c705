// The record store against SQLite on the same encoded value bytes, one row per
// key. Each benchmark measures both in the same run and reports the engine's
// time (Time column), SQLite's time and their ratio as counters.
#include "features/sell/data/models/product_model.h"
#include "storage/nusk/init_nusk.h"
#include "storage/nusk/nusk_boxes.h"
#include "store/nusk.h"
#include "store/util/block_arena.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace zorv::store;
using StoreClock = std::chrono::steady_clock;

double secondsSince(StoreClock::time_point start)
{
    return std::chrono::duration<double>(StoreClock::now() - start).count();
}

// Heap bytes in use (glibc) and the blocks the boxes hold from the system for
// their records, a steadier figure than the resident size.
double heapMiB()
{
    // Adds glibc's count of bytes in allocated chunks to the arena's reserved blocks and scales to
    // MiB, so 3 145 728 bytes in all reads as 3.0.
    return static_cast<double>(mallinfo2().uordblks + BlockArena::processReservedBytes())
        / (1024.0 * 1024.0);
}

// The resident size of the process now (Linux), in MiB.
double residentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Only a line that starts with the label matches. For "VmRSS:    204800 kB", substr(6)
        // leaves the spaces and number, stod skips the spaces and stops at " kB", and 204800 kB
        // becomes 200 MiB.
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    // Reached when the file cannot be read or has no VmRSS line, so callers see zero growth rather
    // than an error.
    return 0;
}

// Gives the heap's free pages back to the system, so that what is measured
// next touches fresh memory as it would in a process that has just started.
void startCold()
{
    // A pad of zero keeps no spare memory at the top of the heap, so as much free memory as
    // possible goes back before the next measurement.
    malloc_trim(0);
}

// A record shaped like a catalogue product: scalars, texts, a list of nested
// per-store records and a list of texts; about 600 bytes encoded.
struct BenchStoreRow {
    std::int64_t storeId = 0;
    std::int64_t price = 0;
    double stock = 0;
    bool active = true;
    // The defaulted comparison checks the fields in declaration order, which makes a decoded copy
    // comparable with the one that was encoded.
    bool operator==(const BenchStoreRow&) const = default;
};

struct BenchProduct {
    // Fields are numbered 1 to 12 in declaration order by BenchProductAdapter, and these numbers
    // are what go into the encoded bytes.
    std::int64_t id = 0;
    std::string name;
    std::string barcode;
    std::string sku;
    std::string description;
    std::int64_t categoryId = 0;
    std::int64_t brandId = 0;
    double vat = 0;
    bool marked = false;
    std::vector<BenchStoreRow> stores;
    StringList images;
    IntList packages;
    bool operator==(const BenchProduct&) const = default;
};

// Order-sized: a product list of twelve lines; about 1.5 KB encoded.
struct BenchOrder {
    // Field numbers 1 to 3 in BenchOrderAdapter follow this declaration order.
    std::int64_t id = 0;
    std::string number;
    std::vector<BenchProduct> lines;
    bool operator==(const BenchOrder&) const = default;
};

// Reads a count byte, then that many pairs of a field-number byte and a value, and hands each pair
// to fill. The returned Value is empty and the adapters ignore it.
template <class Fill> Value readFields(BinaryReader& r, Fill&& fill)
{
    const int n = r.readByte();
    for (int i = 0; i < n; ++i) {
        const int field = r.readByte();
        // Each value is read in full before fill sees it, so a field number that the switch has no
        // case for is skipped without losing the reader's place. A field that is absent keeps the
        // default it was constructed with.
        fill(field, r.read());
    }
    return {};
}

class BenchStoreRowAdapter final : public TypeAdapterOf<BenchStoreRow> {
public:
    // The three bench adapters use type ids 200, 201 and 202, each different, one per record type.
    int typeId() const override { return 200; }
    BenchStoreRow readValue(BinaryReader& r) const override
    {
        BenchStoreRow v;
        readFields(r, [&](int f, const Value& x) {
            switch (f) {
            case 1:
                v.storeId = x.asInt();
                break;
            case 2:
                v.price = x.asInt();
                break;
            case 3:
                v.stock = x.asDouble();
                break;
            case 4:
                v.active = x.asBool();
                break;
            }
        });
        return v;
    }
    void writeValue(BinaryWriter& w, const BenchStoreRow& v) const override
    {
        // This count must equal the number of pairs written below, because readFields reads
        // exactly that many pairs and would otherwise misread whatever follows.
        w.writeByte(4);
        // The comma operator sequences left to right, so the field number is written before its
        // value.
        w.writeByte(1), w.write(v.storeId);
        w.writeByte(2), w.write(v.price);
        w.writeByte(3), w.write(v.stock);
        w.writeByte(4), w.write(v.active);
    }
};

class BenchProductAdapter final : public TypeAdapterOf<BenchProduct> {
public:
    int typeId() const override { return 201; }
    BenchProduct readValue(BinaryReader& r) const override
    {
        BenchProduct v;
        readFields(r, [&](int f, const Value& x) {
            switch (f) {
            case 1:
                v.id = x.asInt();
                break;
            case 2:
                v.name = x.asString();
                break;
            case 3:
                v.barcode = x.asString();
                break;
            case 4:
                v.sku = x.asString();
                break;
            case 5:
                v.description = x.asString();
                break;
            case 6:
                v.categoryId = x.asInt();
                break;
            case 7:
                v.brandId = x.asInt();
                break;
            case 8:
                v.vat = x.asDouble();
                break;
            case 9:
                v.marked = x.asBool();
                break;
            case 10:
                // Field 10 is written below as a Value built from the whole list and is read back
                // as a list of store rows. Decoding it depends on BenchStoreRowAdapter being
                // registered on the same registry.
                v.stores = x.to<std::vector<BenchStoreRow>>();
                break;
            case 11:
                v.images = x.to<StringList>();
                break;
            case 12:
                v.packages = x.to<IntList>();
                break;
            }
        });
        return v;
    }
    void writeValue(BinaryWriter& w, const BenchProduct& v) const override
    {
        // The count is 12, matching the twelve pairs below and the twelve cases in readValue.
        w.writeByte(12);
        w.writeByte(1), w.write(v.id);
        w.writeByte(2), w.write(v.name);
        w.writeByte(3), w.write(v.barcode);
        w.writeByte(4), w.write(v.sku);
        w.writeByte(5), w.write(v.description);
        w.writeByte(6), w.write(v.categoryId);
        w.writeByte(7), w.write(v.brandId);
        w.writeByte(8), w.write(v.vat);
        w.writeByte(9), w.write(v.marked);
        // The nested rows go through Value::from, while the text and integer lists are written
        // directly.
        w.writeByte(10), w.write(Value::from(v.stores));
        w.writeByte(11), w.write(v.images);
        w.writeByte(12), w.write(v.packages);
    }
};

class BenchOrderAdapter final : public TypeAdapterOf<BenchOrder> {
public:
    int typeId() const override { return 202; }
    BenchOrder readValue(BinaryReader& r) const override
    {
        BenchOrder v;
        readFields(r, [&](int f, const Value& x) {
            switch (f) {
            case 1:
                v.id = x.asInt();
                break;
            case 2:
                v.number = x.asString();
                break;
            case 3:
                v.lines = x.to<std::vector<BenchProduct>>();
                break;
            }
        });
        return v;
    }
    void writeValue(BinaryWriter& w, const BenchOrder& v) const override
    {
        // The count is 3 because three fields follow, and field 3 carries the product lines as one
        // nested list.
        w.writeByte(3);
        w.writeByte(1), w.write(v.id);
        w.writeByte(2), w.write(v.number);
        w.writeByte(3), w.write(Value::from(v.lines));
    }
};

// Builds a product entirely from i, so the same i always yields the same bytes. For example, i = 5
// gives the name "Product number 5 of the benchmark catalogue", barcode 4780000000005, SKU
// "SKU-5", category 5, brand 5, and marked false because 5 % 3 is 2.
BenchProduct product(std::int64_t i)
{
    BenchProduct p;
    p.id = i;
    p.name = "Product number " + std::to_string(i) + " of the benchmark catalogue";
    p.barcode = std::to_string(4780000000000 + i);
    p.sku = "SKU-" + std::to_string(i);
    // The 180-character description makes up most of the record's size.
    p.description = std::string(180, 'd');
    p.categoryId = i % 40;
    p.brandId = i % 25;
    p.vat = 12.0;
    p.marked = i % 3 == 0;
    for (int s = 0; s < 4; ++s) {
        // There are four store rows with ids 1 to 4. Each has price 100000 + i and stock i % 97,
        // which ranges from 0 to 96. For i = 5 that is price 100005 and stock 5.
        p.stores.push_back({s + 1, 100000 + i, static_cast<double>(i % 97), true});
    }
    p.images = {"https://images.example/p/" + std::to_string(i) + ".png",
        "https://images.example/p/" + std::to_string(i) + "-2.png"};
    p.packages = {1, 6, 12};
    return p;
}

// Each order has two product lines with ids i*10 and i*10+1, so order(3) holds products 30 and 31
// and no two orders share a product id.
BenchOrder order(std::int64_t i)
{
    BenchOrder o;
    o.id = i;
    o.number = "ORD-" + std::to_string(i);
    for (int l = 0; l < 2; ++l) {
        o.lines.push_back(product(i * 10 + l));
    }
    return o;
}

// Every root made by makeRoot gets these adapters, so both the boxes and encodedRow can encode and
// decode the bench types.
void registerAdapters(NuskImpl& root)
{
    root.registerAdapter<BenchStoreRow>(std::make_shared<BenchStoreRowAdapter>());
    root.registerAdapter<BenchProduct>(std::make_shared<BenchProductAdapter>());
    root.registerAdapter<BenchOrder>(std::make_shared<BenchOrderAdapter>());
}

// The console is replaced by a no-op so the engine prints nothing during timing. An empty fs is
// passed through to the options unchanged.
std::unique_ptr<NuskImpl> makeRoot(std::shared_ptr<FileSystem> fs = {})
{
    NuskOptions options;
    options.console = [](const std::string&) {};
    options.fileSystem = std::move(fs);
    auto root = std::make_unique<NuskImpl>(options);
    registerAdapters(*root);
    return root;
}

// One folder for the whole run, removed at exit.
const std::filesystem::path& benchDir()
{
    struct Dir {
        std::filesystem::path path;
        Dir()
        {
            std::string tmpl
                = (std::filesystem::temp_directory_path() / "zorv-bench-XXXXXX").string();
            // mkdtemp replaces the XXXXXX in the buffer it is given and creates the folder, which
            // is why the string's writable data() is passed.
            path = ::mkdtemp(tmpl.data());
        }
        // The static below is constructed on the first call and destroyed at program exit, and
        // that is when the whole tree is removed.
        ~Dir() { std::filesystem::remove_all(path); }
    };
    static Dir dir;
    return dir.path;
}

// Owns one SQLite connection and one prepared insert-or-replace statement. WAL mode with
// synchronous=FULL makes each committed write synced, for comparison with the box's durable puts.
class Sqlite {
public:
    explicit Sqlite(const std::filesystem::path& file)
    {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
            throw std::runtime_error("sqlite open");
        }
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
        exec("CREATE TABLE IF NOT EXISTS box (k INTEGER PRIMARY KEY, v BLOB NOT NULL)");
        // The statement is prepared once and reused by each put, which rebinds it, steps it and
        // resets it.
        sqlite3_prepare_v2(
            db_, "INSERT OR REPLACE INTO box (k, v) VALUES (?, ?)", -1, &put_, nullptr);
    }
    ~Sqlite()
    {
        // Statements are finalized before the connection is closed, because sqlite3_close refuses
        // to close a connection that still has unfinalized statements.
        sqlite3_finalize(put_);
        sqlite3_close(db_);
    }
    void exec(const char* sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // SQLite may leave the error null, and "?" stands in for the message in that case.
            std::string message = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(message);
        }
    }
    void put(std::int64_t key, std::span<const std::uint8_t> bytes)
    {
        sqlite3_bind_int64(put_, 1, key);
        // SQLITE_STATIC tells SQLite not to copy the bytes. The caller's buffer therefore has to
        // outlive the step below, which it does because the step runs within this call.
        sqlite3_bind_blob(put_, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
        // Outside an explicit BEGIN, this step is its own committed transaction. Between BEGIN and
        // COMMIT, the rows are committed together.
        if (sqlite3_step(put_) != SQLITE_DONE) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        // The reset makes the statement ready for the next put. The bindings are replaced by the
        // next bind calls.
        sqlite3_reset(put_);
    }
    // Reads every row and decodes its value with the engine's reader; keeps
    // the decoded values in memory when `keep` is given, as the box does.
    std::size_t readAll(const TypeRegistryImpl& registry, std::vector<Value>* keep = nullptr)
    {
        sqlite3_stmt* st = nullptr;
        // Ordering by the integer primary key returns the rows in key order. The row count is what
        // the callers compare with the number of records.
        sqlite3_prepare_v2(db_, "SELECT k, v FROM box ORDER BY k", -1, &st, nullptr);
        std::size_t rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // The blob pointer is valid only until the next step. Each row is therefore decoded
            // into a Value before the loop steps again.
            const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(st, 1));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(st, 1));
            BinaryReader reader(std::span(data, size), registry);
            Value v = reader.read();
            // Keeps the decode from being optimized away when the values are not kept.
            benchmark::DoNotOptimize(v);
            if (keep != nullptr) {
                keep->push_back(std::move(v));
            }
            ++rows;
        }
        sqlite3_finalize(st);
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
};

// The row bytes are one Value written with the given registry and copied into an owned vector, so
// they stay valid after the writer is gone.
std::vector<std::uint8_t> encodedRow(const TypeRegistryImpl& registry, const Value& v)
{
    BinaryWriter w(registry);
    w.write(v);
    return {w.toBytes().begin(), w.toBytes().end()};
}

// Divides total seconds by the number of operations to get milliseconds per operation. For
// example, 0.6 s over 300 puts gives 2 ms. A ratio above 1 means the engine took longer than
// SQLite.
void report(benchmark::State& state, double nuskSeconds, double sqliteSeconds, std::int64_t ops)
{
    state.counters["nusk_ms"] = nuskSeconds * 1000 / static_cast<double>(ops);
    state.counters["sqlite_ms"] = sqliteSeconds * 1000 / static_cast<double>(ops);
    state.counters["ratio"] = nuskSeconds / sqliteSeconds;
}

constexpr int kOpenRecords = 100000;

void BM_OpenAndDecode100kProducts(benchmark::State& state)
{
    const auto folder = benchDir() / "open";
    const auto sqliteFile = benchDir() / "open.sqlite";
    // The box and the SQLite file are built on the first call only and reused by later calls in
    // the same process. The static flag records that they exist.
    static bool made = false;
    if (!made) {
        auto root = makeRoot();
        auto box = root->openBox<BenchProduct>("products", folder);
        std::vector<std::pair<Key, BenchProduct>> all;
        for (int i = 0; i < kOpenRecords; ++i) {
            all.emplace_back(i, product(i));
        }
        box.putAll(std::move(all));
        Sqlite db(sqliteFile);
        db.exec("BEGIN");
        for (int i = 0; i < kOpenRecords; ++i) {
            // Each row is encoded from the same product and with the same registry that the box
            // was filled from.
            db.put(i, encodedRow(*root, Value::record(product(i))));
        }
        db.exec("COMMIT");
        // The size of one product's encoding, as an example of the row size.
        state.counters["value_bytes"]
            = static_cast<double>(encodedRow(*root, Value::record(product(1))).size());
        made = true;
    }
    double nusk = 0;
    double sqlite = 0;
    double sqliteDiscarding = 0;
    double memory = 0;
    // Each iteration times, in this order: the engine's open and decode, SQLite reading while
    // keeping the values, and SQLite reading while discarding them. Each measurement starts from a
    // trimmed heap.
    for (auto _ : state) {
        startCold();
        const double before = heapMiB();
        auto start = StoreClock::now();
        // The timed span includes creating the root, opening the box and walking every value.
        auto root = makeRoot();
        auto box = root->openBox<BenchProduct>("products", folder);
        std::size_t n = 0;
        for (const BenchProduct& p : box.values()) {
            benchmark::DoNotOptimize(p.id);
            ++n;
        }
        const double t = secondsSince(start);
        // This is overwritten on each iteration, so the counter reports the last iteration's
        // growth.
        memory = heapMiB() - before;
        if (n != kOpenRecords) {
            state.SkipWithError("wrong count");
        }
        // The engine is closed and freed before SQLite runs, so SQLite's side does not find the
        // engine's memory still in use.
        root->close();
        root.reset();

        // The registry root is made before the trim and the clock start, so registering adapters
        // does not count toward SQLite's time.
        auto registryRoot = makeRoot();
        startCold();
        start = StoreClock::now();
        {
            std::vector<Value> kept;
            // The reserve means that pushing 100 000 values never reallocates inside the timed
            // read.
            kept.reserve(kOpenRecords);
            Sqlite db(sqliteFile);
            n = db.readAll(*registryRoot, &kept);
            // The time is taken inside the block, before the connection closes and the kept values
            // are destroyed, so neither teardown is counted.
            sqlite += secondsSince(start);
        }
        startCold();
        start = StoreClock::now();
        {
            Sqlite db(sqliteFile);
            n = db.readAll(*registryRoot);
        }
        // Here the time is taken after the block, so closing the connection is part of this
        // figure.
        sqliteDiscarding += secondsSince(start);
        // With manual time, only the engine's seconds go into the Time column. SQLite's figures
        // appear only as counters.
        state.SetIterationTime(t);
        nusk += t;
    }
    state.counters["nusk_ms"] = nusk * 1000 / static_cast<double>(state.iterations());
    state.counters["sqlite_ms"] = sqlite * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = nusk / sqlite;
    state.counters["sqlite_discarding_ms"]
        = sqliteDiscarding * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio_vs_discarding"] = nusk / sqliteDiscarding;
    state.counters["heap_after_open_MiB"] = memory;
    // The box keeps its records in products.nusk inside the folder given to openBox.
    state.counters["file_MiB"]
        = static_cast<double>(std::filesystem::file_size(folder / "products.nusk"))
        / (1024.0 * 1024.0);
}
BENCHMARK(BM_OpenAndDecode100kProducts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// A large shop's catalogue product: a sample product with a barcode, a SKU
// and a name of 45 characters.
zorv::ProductModel catalogueProduct(int i)
{
    // The mock supplies the other fields. The barcode and SKU are made unique per i, so i = 7
    // gives 4780000000007 and "SKU-100007".
    zorv::ProductModel p = zorv::ProductModel::empty().getMock(i);
    p.barcode = std::to_string(4780000000000LL + i);
    p.sku = "SKU-" + std::to_string(100000 + i);
    std::string name = p.name + " of the large shop's catalogue";
    // resize cuts a longer name down to 45 characters and pads a shorter one with dots, so every
    // name is exactly 45 characters.
    name.resize(45, '.');
    p.name = name;
    return p;
}

// The till's own data folder with 100 000 catalogue products, opened through
// the storage layer (all fourteen boxes) and every product decoded, against
// SQLite reading the same encoded rows and decoding them with the same
// adapters. Each side starts on a heap that has given its free pages back, as
// a till that has just started.
void BM_OpenDataFolderWith100kCatalogueProducts(benchmark::State& state)
{
    const auto folder = benchDir() / "data-folder";
    const auto sqliteFile = benchDir() / "data-folder.sqlite";
    // Adds the application's adapters on top of the bench ones, which is what lets ProductModel be
    // boxed and encoded.
    auto rootWithAdapters = [] {
        auto root = makeRoot();
        zorv::nusk::nuskRegisterAdapters(*root);
        return root;
    };
    static bool made = false;
    if (!made) {
        // The folder is cleared and the table emptied before the single build, so both sides hold
        // exactly the 100 000 rows written here.
        std::filesystem::remove_all(folder);
        auto root = rootWithAdapters();
        zorv::nusk::nuskOpen(folder, *root);
        auto products = root->box<zorv::ProductModel>("products");
        Sqlite db(sqliteFile);
        db.exec("DELETE FROM box");
        db.exec("BEGIN");
        // One hundred batches of 1 000 products. Each batch is one putAll to the box, while all
        // SQLite rows share the one transaction opened above.
        for (int batch = 0; batch < kOpenRecords / 1000; ++batch) {
            std::vector<std::pair<Key, zorv::ProductModel>> entries;
            for (int i = batch * 1000; i < (batch + 1) * 1000; ++i) {
                auto p = catalogueProduct(i);
                // The product is encoded before it is moved into entries, because after the move p
                // no longer holds the data.
                db.put(i, encodedRow(*root, Value::record(p)));
                entries.emplace_back(i, std::move(p));
            }
            products.putAll(std::move(entries));
        }
        db.exec("COMMIT");
        // The root is closed after building, so every timed iteration reopens the folder from its
        // files.
        root->close();
        made = true;
    }
    double nusk = 0;
    double sqlite = 0;
    double memory = 0;
    double resident = 0;
    double sqliteMemory = 0;
    for (auto _ : state) {
        // The root and its adapters are created before the trim and the starting figures, so their
        // cost is outside both the time and the memory growth.
        auto root = rootWithAdapters();
        startCold();
        const double before = heapMiB();
        const double residentBefore = residentMiB();
        auto start = StoreClock::now();
        // Opening the folder is inside the timed span, together with decoding every product.
        zorv::nusk::nuskOpen(folder, *root);
        std::size_t n = 0;
        for (const zorv::ProductModel& p : root->box<zorv::ProductModel>("products").values()) {
            benchmark::DoNotOptimize(p.id);
            ++n;
        }
        const double t = secondsSince(start);
        memory = heapMiB() - before;
        // The growth is the difference between the VmRSS values read before and after.
        resident = residentMiB() - residentBefore;
        if (n != kOpenRecords) {
            state.SkipWithError("wrong count");
        }
        root->close();

        auto registryRoot = rootWithAdapters();
        startCold();
        const double sqliteBefore = heapMiB();
        start = StoreClock::now();
        {
            std::vector<Value> kept;
            kept.reserve(kOpenRecords);
            Sqlite db(sqliteFile);
            db.readAll(*registryRoot, &kept);
            sqlite += secondsSince(start);
            // This is read while the kept values and the connection are still alive, so it is the
            // heap they hold.
            sqliteMemory = heapMiB() - sqliteBefore;
        }
        state.SetIterationTime(t);
        nusk += t;
    }
    state.counters["nusk_ms"] = nusk * 1000 / static_cast<double>(state.iterations());
    state.counters["sqlite_ms"] = sqlite * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = nusk / sqlite;
    state.counters["heap_after_open_MiB"] = memory;
    state.counters["resident_growth_MiB"] = resident;
    state.counters["sqlite_heap_MiB"] = sqliteMemory;
    // The products box's file lives in a products subfolder of the data folder.
    state.counters["file_MiB"]
        = static_cast<double>(std::filesystem::file_size(folder / "products" / "products.nusk"))
        / (1024.0 * 1024.0);
}
BENCHMARK(BM_OpenDataFolderWith100kCatalogueProducts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_DurablePutOfAnOrder(benchmark::State& state)
{
    auto root = makeRoot();
    auto box = root->openBox<BenchOrder>("orders", benchDir() / "orders-put");
    Sqlite db(benchDir() / "orders-put.sqlite");
    double nusk = 0;
    double sqlite = 0;
    std::int64_t i = 0;
    // The value size is sampled from order(1) and reported once for the whole run.
    const auto bytes = encodedRow(*root, Value::record(order(1)));
    state.counters["value_bytes"] = static_cast<double>(bytes.size());
    for (auto _ : state) {
        BenchOrder o = order(i);
        // The SQLite row is encoded outside the timed spans, while box.put is handed the order
        // object itself.
        const auto raw = encodedRow(*root, Value::record(o));
        auto start = StoreClock::now();
        // Keys cycle through i % 1000. Over the 300 iterations below, that means keys 0 to 299,
        // each written once.
        box.put(i % 1000, std::move(o));
        const double t = secondsSince(start);
        start = StoreClock::now();
        // With no BEGIN, each row is committed on its own and synced under synchronous=FULL, so
        // each put is one durable transaction.
        db.put(i % 1000, raw);
        sqlite += secondsSince(start);
        nusk += t;
        state.SetIterationTime(t);
        ++i;
    }
    report(state, nusk, sqlite, state.iterations());
}
BENCHMARK(BM_DurablePutOfAnOrder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// One putAll of 1 000 products against one SQLite transaction of 1 000
// rows. Arg 0: new keys each round; arg 1: the same 1 000 keys overwritten,
// so that every round after the first also sets off a compaction.
void BM_PutAll1000Products(benchmark::State& state)
{
    // Arg 1 selects overwriting, and any other value selects new keys. Each mode uses its own box
    // name and its own SQLite file.
    const bool overwrite = state.range(0) == 1;
    const std::string name = overwrite ? "putall-overwrite" : "putall-new";
    auto root = makeRoot();
    auto box = root->openBox<BenchProduct>(name, benchDir() / name);
    Sqlite db(benchDir() / (name + ".sqlite"));
    double nusk = 0;
    double sqlite = 0;
    std::int64_t round = 0;
    for (auto _ : state) {
        // With new keys, round 3 writes keys 3000 to 3999. With overwriting, every round writes
        // keys 0 to 999. The product contents come from round*1000+k in both modes.
        const std::int64_t base = overwrite ? 0 : round * 1000;
        std::vector<std::pair<Key, BenchProduct>> entries;
        std::vector<std::vector<std::uint8_t>> raw;
        for (int k = 0; k < 1000; ++k) {
            entries.emplace_back(base + k, product(round * 1000 + k));
            // The row is encoded from the entry just added, before entries is moved into putAll.
            raw.push_back(encodedRow(*root, Value::record(entries.back().second)));
        }
        auto start = StoreClock::now();
        box.putAll(std::move(entries));
        const double t = secondsSince(start);
        start = StoreClock::now();
        // The transaction's BEGIN and COMMIT, including the commit's sync, are inside SQLite's
        // timed span.
        db.exec("BEGIN");
        for (int k = 0; k < 1000; ++k) {
            db.put(base + k, raw[static_cast<std::size_t>(k)]);
        }
        db.exec("COMMIT");
        sqlite += secondsSince(start);
        nusk += t;
        state.SetIterationTime(t);
        ++round;
    }
    report(state, nusk, sqlite, state.iterations());
}
BENCHMARK(BM_PutAll1000Products)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// Counts renames: each finished compaction renames its file once.
class CountingFileSystem final : public FileSystem {
public:
    int renames = 0;
    // Every call is passed on to the operating-system file system. Only rename also adds to the
    // counter.
    std::unique_ptr<File> open(const std::filesystem::path& p, OpenMode m) override
    {
        return os_->open(p, m);
    }
    std::unique_ptr<File> lockFile(const std::filesystem::path& p) override
    {
        return os_->lockFile(p);
    }
    bool exists(const std::filesystem::path& p) override { return os_->exists(p); }
    void rename(const std::filesystem::path& a, const std::filesystem::path& b) override
    {
        ++renames;
        os_->rename(a, b);
    }
    void remove(const std::filesystem::path& p) override { os_->remove(p); }
    void createDirectories(const std::filesystem::path& p) override { os_->createDirectories(p); }
    void syncDirectory(const std::filesystem::path& p) override { os_->syncDirectory(p); }

private:
    // The delegate is obtained when the object is constructed and is shared by all the calls.
    std::shared_ptr<FileSystem> os_ = osFileSystem();
};

// Times are in milliseconds. over16 is a count of puts, not a time.
struct SellingFigures {
    double meanMs = 0;
    double longestMs = 0;
    double p999Ms = 0;
    double over16 = 0;
};

// The same selling pattern on SQLite: the catalogue's rows written once, then the same
// random products (same seed) taken from the values kept in memory, their stock lowered,
// encoded and written back with one durable statement each. The figure of each put is the
// encoding and the statement, as the box's put encodes and writes.
SellingFigures sqliteSellingPattern(const TypeRegistryImpl& registry, int catalogue, int puts)
{
    const auto file = benchDir() / "selling.sqlite";
    // The database file and its WAL and shared-memory companions are removed, so each call starts
    // on an empty database. Removing a file that does not exist does nothing.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(file.string() + suffix);
    }
    Sqlite db(file);
    std::vector<BenchProduct> kept;
    kept.reserve(static_cast<std::size_t>(catalogue));
    db.exec("BEGIN");
    for (int i = 0; i < catalogue; ++i) {
        kept.push_back(product(i));
        db.put(i, encodedRow(registry, Value::record(kept.back())));
    }
    db.exec("COMMIT");
    // This is the same generator and seed as in BM_SellingPattern. With the same catalogue size,
    // it draws the same sequence of keys.
    std::mt19937 random(7);
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(puts));
    const auto start = StoreClock::now();
    for (int n = 0; n < puts; ++n) {
        // The modulo keeps keys in the range 0 to catalogue-1.
        const int key = static_cast<int>(random() % static_cast<unsigned>(catalogue));
        BenchProduct& p = kept[static_cast<std::size_t>(key)];
        p.stores[0].stock -= 1;
        // The clock starts after the stock change, so each figure covers only the encoding and the
        // statement.
        const auto t0 = StoreClock::now();
        db.put(key, encodedRow(registry, Value::record(p)));
        times.push_back(secondsSince(t0));
    }
    const double total = secondsSince(start);
    std::sort(times.begin(), times.end());
    SellingFigures figures;
    // The mean is taken over the whole loop, so it also includes drawing keys and changing stock.
    figures.meanMs = total * 1000 / puts;
    figures.longestMs = times.back() * 1000;
    // After sorting, index size*999/1000 is the 99.9th percentile. With 50 000 puts that is index
    // 49950.
    figures.p999Ms = times[times.size() * 999 / 1000] * 1000;
    figures.over16
        = static_cast<double>(times.end() - std::upper_bound(times.begin(), times.end(), 0.016));
    return figures;
}

// The till's selling pattern: a catalogue of products (arg 1) whose stock is
// overwritten again and again (arg 0), one durable put each. Compactions run
// on their worker; the longest put is what the cashier would feel.
void BM_SellingPattern(benchmark::State& state)
{
    for (auto _ : state) {
        // Each iteration builds a new file system, root and box folder, so the rename count and
        // the compactions start from zero.
        auto fs = std::make_shared<CountingFileSystem>();
        auto root = makeRoot(fs);
        const auto folder = benchDir() / "selling";
        std::filesystem::remove_all(folder);
        auto box = root->openBox<BenchProduct>("products", folder);
        const int catalogue = static_cast<int>(state.range(1));
        std::vector<std::pair<Key, BenchProduct>> all;
        for (int i = 0; i < catalogue; ++i) {
            all.emplace_back(i, product(i));
        }
        box.putAll(std::move(all));
        std::mt19937 random(7);
        // The longest put of each kind: one that swapped a finished
        // compaction in, one that started a compaction, any other (its own
        // append and data sync only).
        double longestSwap = 0;
        double longestStart = 0;
        double longestPlain = 0;
        std::vector<double> times;
        const int puts = static_cast<int>(state.range(0));
        times.reserve(static_cast<std::size_t>(puts));
        const auto start = StoreClock::now();
        for (int n = 0; n < puts; ++n) {
            const int key = static_cast<int>(random() % static_cast<unsigned>(catalogue));
            // The product is copied out of the box, its first store's stock is lowered, and it is
            // written back. This makes every put an overwrite of an existing key.
            BenchProduct p = *box.get(key);
            p.stores[0].stock -= 1;
            const int renamesBefore = fs->renames;
            const bool runningBefore = box.impl().compactionRunning();
            const auto t0 = StoreClock::now();
            box.put(key, std::move(p));
            const double t = secondsSince(t0);
            times.push_back(t);
            // A put that saw a rename is counted as a swap. Otherwise, if a compaction was not
            // running before and is running after, the put is counted as a start. Any other put is
            // plain.
            if (fs->renames != renamesBefore) {
                longestSwap = std::max(longestSwap, t);
            } else if (!runningBefore && box.impl().compactionRunning()) {
                longestStart = std::max(longestStart, t);
            } else {
                longestPlain = std::max(longestPlain, t);
            }
        }
        const double total = secondsSince(start);
        std::sort(times.begin(), times.end());
        const double longest = times.back();
        // The run waits for any running compaction before SQLite's run, so the worker does not
        // overlap SQLite's measurement and the file size below is read after it finishes.
        box.awaitCompaction();
        // The root serves as the registry, so SQLite encodes with the same adapters.
        const SellingFigures sqlite = sqliteSellingPattern(*root, catalogue, puts);
        // The whole put loop is the iteration time, reported in seconds.
        state.SetIterationTime(total);
        state.counters["puts"] = puts;
        state.counters["total_s"] = total;
        state.counters["mean_put_ms"] = total * 1000 / puts;
        state.counters["longest_put_ms"] = longest * 1000;
        state.counters["p999_put_ms"] = times[times.size() * 999 / 1000] * 1000;
        state.counters["puts_over_16ms"] = static_cast<double>(
            times.end() - std::upper_bound(times.begin(), times.end(), 0.016));
        state.counters["longest_swap_ms"] = longestSwap * 1000;
        state.counters["longest_start_ms"] = longestStart * 1000;
        state.counters["longest_plain_ms"] = longestPlain * 1000;
        // Per the counting file system, each rename is one finished compaction.
        state.counters["compactions"] = fs->renames;
        state.counters["file_MiB"]
            = static_cast<double>(std::filesystem::file_size(box.path())) / (1024.0 * 1024.0);
        state.counters["sqlite_mean_put_ms"] = sqlite.meanMs;
        state.counters["sqlite_longest_put_ms"] = sqlite.longestMs;
        state.counters["sqlite_p999_put_ms"] = sqlite.p999Ms;
        state.counters["sqlite_puts_over_16ms"] = sqlite.over16;
        // The ratios divide the engine's longest and 99.9th-percentile puts by SQLite's, so a
        // value below 1 means the engine's worst puts were shorter.
        state.counters["ratio_longest_vs_sqlite"] = longest * 1000 / sqlite.longestMs;
        state.counters["ratio_p999_vs_sqlite"]
            = times[times.size() * 999 / 1000] * 1000 / sqlite.p999Ms;
    }
}
// The arguments are the number of puts, then the catalogue size: 50 000 puts over 10 000 products,
// then over 100 000.
BENCHMARK(BM_SellingPattern)
    ->Args({50000, 10000})
    ->Args({50000, 100000})
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// The resident peak of the process so far (Linux), in MiB.
double peakResidentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Same parsing as residentMiB, but for VmHWM, the peak resident size.
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

// One background compaction of a box of 100 000 products: the put that sets
// it off, the worker's copy and the swap, and what they cost in memory.
void BM_BackgroundCompactionOf100kProducts(benchmark::State& state)
{
    for (auto _ : state) {
        auto root = makeRoot();
        const auto folder = benchDir() / "compaction";
        std::filesystem::remove_all(folder);
        auto box = root->openBox<BenchProduct>("products", folder);
        std::vector<std::pair<Key, BenchProduct>> all;
        for (int i = 0; i < kOpenRecords; ++i) {
            all.emplace_back(i, product(i));
        }
        box.putAll(std::move(all));
        // 15 000 overwrites bring the box to the edge of the rule (more than 15 %).
        std::vector<std::pair<Key, BenchProduct>> overwrites;
        // Overwrites keys 0 to 14 999, which is 15 % of 100 000.
        for (int i = 0; i < kOpenRecords * 15 / 100; ++i) {
            overwrites.emplace_back(i, product(i));
        }
        box.putAll(std::move(overwrites));
        const double fileMiB
            = static_cast<double>(std::filesystem::file_size(box.path())) / (1024.0 * 1024.0);
        std::ofstream("/proc/self/clear_refs") << "5"; // restart the resident peak
        const double residentBefore = peakResidentMiB();
        const double heapBefore = heapMiB();
        const auto start = StoreClock::now();
        // Overwrites key 99 999. The whole timed span runs from just before this put until the
        // compaction it sets off has finished.
        box.put(kOpenRecords - 1, product(kOpenRecords - 1));
        const double putSeconds = secondsSince(start);
        // This is checked right after the put returns. It reads 1 only if a compaction was still
        // running on the worker at that moment.
        const bool running = box.impl().compactionRunning();
        box.awaitCompaction();
        const double total = secondsSince(start);
        state.SetIterationTime(total);
        state.counters["file_MiB"] = fileMiB;
        state.counters["compacted_MiB"]
            = static_cast<double>(std::filesystem::file_size(box.path())) / (1024.0 * 1024.0);
        state.counters["put_ms"] = putSeconds * 1000;
        state.counters["ran_in_background"] = running ? 1 : 0;
        state.counters["compaction_ms"] = total * 1000;
        state.counters["peak_resident_growth_MiB"] = peakResidentMiB() - residentBefore;
        // The growth of the heap and the arena is read after the compaction has finished.
        state.counters["heap_growth_MiB"] = heapMiB() - heapBefore;
    }
}
BENCHMARK(BM_BackgroundCompactionOf100kProducts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

// The sell controller over a products box of 100 000 products on disk: a scanned barcode
// resolved to its line with the stock stored and the state saved, against the walk over every
// product that the lookup tables replace; and the worst case of setting a line (state copy,
// durable stock write, coalesced state write, compactions of the boxes included).
#include "features/sell/domain/product_barcode_index.h"
#include "features/sell/presentation/bloc/sell_bloc.h"
#include "storage/nusk/init_nusk.h"
#include "storage/nusk/nusk_boxes.h"
#include "store/nusk.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdlib.h>
#include <time.h>

namespace zorv {
namespace {

using BenchClock = std::chrono::steady_clock;

constexpr int kProducts = 100000;

double msSince(BenchClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}

// The processor time this thread has used: the work itself, whatever else runs beside it.
double threadCpuMs()
{
    timespec t {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::string barcodeOf(int id)
{
    return "46" + std::to_string(10000000 + id);
}

void drainSellEvents()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// The boxes of a fresh data folder with 100 000 products (each with its barcode, a tenth of
// them with a packing box's barcode too), open on the program's root while it lives.
class Catalogue {
public:
    Catalogue()
    {
        std::string pattern
            = (std::filesystem::temp_directory_path() / "zorv-sell-bench-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        store::Nusk().setPost([](std::function<void()> event) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [event = std::move(event)] { event(); },
                Qt::QueuedConnection);
        });
        nusk::initNusk(folder_);
        Pref::setBool(PrefKeys::isNegativeSold, true);
        Pref::setBool(PrefKeys::askForCount, false);
        std::vector<std::pair<store::Key, ProductModel>> all;
        all.reserve(kProducts);
        for (int id = 0; id < kProducts; ++id) {
            ProductModel p = ProductModel::empty().getMock(id);
            p.barcode = barcodeOf(id);
            p.sku = "SKU-" + std::to_string(id);
            p.productStore.stock = 1e6;
            if (id % 10 == 0) {
                auto box = std::make_shared<BoxModel>();
                box->barcode = "99" + std::to_string(10000000 + id);
                box->quantity = 12;
                p.box = std::move(box);
            }
            all.emplace_back(id, std::move(p));
        }
        NuskBoxes::getProducts().putAll(std::move(all));
        drainSellEvents();
    }
    ~Catalogue()
    {
        drainSellEvents();
        store::Nusk().close();
        std::filesystem::remove_all(folder_);
    }

private:
    std::filesystem::path folder_;
};

// The lookup the tables replace: the first product by barcode in box order, then by box.
std::optional<ProductModel> walkForBarcode(const std::string& code)
{
    auto products = NuskBoxes::getProducts();
    for (const ProductModel& p : products.values()) {
        if (p.barcode == code) {
            return p;
        }
    }
    for (const ProductModel& p : products.values()) {
        if (p.box->barcode == code) {
            return p;
        }
    }
    return std::nullopt;
}

void BM_ScanBarcodeWith100kProducts(benchmark::State& state)
{
    Catalogue catalogue;
    const auto made = BenchClock::now();
    const double madeCpu = threadCpuMs();
    auto bloc = std::make_shared<SellBloc>();
    const double openMs = msSince(made);
    const double openCpuMs = threadCpuMs() - madeCpu;
    std::mt19937 random(11);
    double longest = 0;
    double total = 0;
    // The first key of the first scan makes the lookup tables.
    const double firstCpu = threadCpuMs();
    for (const QChar digit : QString::fromStdString(barcodeOf(kProducts - 1))) {
        bloc->add(SellBarCodeScannedEvent {QString(digit)});
    }
    bloc->add(SellBarCodeScannedEvent {QStringLiteral("enter")});
    drainSellEvents();
    const double firstScanCpuMs = threadCpuMs() - firstCpu;
    bloc->add(SellRemoveProductEvent {*NuskBoxes::getProducts().get(kProducts - 1)});
    drainSellEvents();
    double walk = 0;
    double cpu = 0;
    double longestCpu = 0;
    int scans = 0;
    for (auto _ : state) {
        const int id = static_cast<int>(random() % kProducts);
        const QString code = QString::fromStdString(barcodeOf(id));
        const auto start = BenchClock::now();
        const double startCpu = threadCpuMs();
        for (const QChar digit : code) {
            bloc->add(SellBarCodeScannedEvent {QString(digit)});
        }
        bloc->add(SellBarCodeScannedEvent {QStringLiteral("enter")});
        drainSellEvents(); // the coalesced state write and the change notices
        const double ms = msSince(start);
        const double workMs = threadCpuMs() - startCpu;
        cpu += workMs;
        longestCpu = std::max(longestCpu, workMs);
        state.SetIterationTime(ms / 1000);
        if (bloc->state().currentTab.basket.find(id) == nullptr) {
            state.SkipWithError("the scanned product has no line");
            break;
        }
        longest = std::max(longest, ms);
        total += ms;
        ++scans;

        const auto walkStart = BenchClock::now();
        benchmark::DoNotOptimize(walkForBarcode(code.toStdString()));
        walk += msSince(walkStart);
        bloc->add(SellRemoveProductEvent {*NuskBoxes::getProducts().get(id)});
        drainSellEvents();
    }
    bloc->close();
    state.counters["controller_open_ms"] = openMs;
    state.counters["controller_open_cpu_ms"] = openCpuMs;
    state.counters["first_scan_cpu_ms"] = firstScanCpuMs;
    state.counters["mean_scan_cpu_ms"] = cpu / scans;
    state.counters["longest_scan_cpu_ms"] = longestCpu;
    state.counters["mean_scan_ms"] = total / scans;
    state.counters["longest_scan_ms"] = longest;
    state.counters["walk_lookup_ms"] = walk / scans;
}
BENCHMARK(BM_ScanBarcodeWith100kProducts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

// Sets lines of a 20-line basket again and again with their stock, long enough for the
// products box (15 % of 100 000 overwritten) and the state box to compact.
void BM_SetLineWith100kProductsWorstCase(benchmark::State& state)
{
    Catalogue catalogue;
    auto bloc = std::make_shared<SellBloc>();
    bloc->add(SellAddTabEvent {});
    std::mt19937 random(5);
    std::vector<ProductModel> basket;
    for (int i = 0; i < 20; ++i) {
        basket.push_back(*NuskBoxes::getProducts().get(static_cast<int>(random() % kProducts)));
    }
    const int sets = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<double> times;
        std::vector<double> work;
        times.reserve(sets);
        work.reserve(sets);
        for (int n = 0; n < sets; ++n) {
            const ProductModel& product = basket[random() % basket.size()];
            const auto start = BenchClock::now();
            const double startCpu = threadCpuMs();
            bloc->add(
                SellUpdateStockEvent {.productId = product.id, .amount = 1, .increase = false});
            bloc->add(SellAddProductToCurrentTabEvent {product, n % 7 + 1});
            drainSellEvents();
            times.push_back(msSince(start));
            work.push_back(threadCpuMs() - startCpu);
        }
        std::sort(times.begin(), times.end());
        std::sort(work.begin(), work.end());
        double sum = 0;
        for (double t : times) {
            sum += t;
        }
        state.SetIterationTime(sum / 1000);
        state.counters["sets"] = sets;
        state.counters["mean_ms"] = sum / sets;
        state.counters["p99_ms"] = times[times.size() * 99 / 100];
        state.counters["longest_ms"] = times.back();
        state.counters["over_16ms"] = static_cast<double>(
            std::count_if(times.begin(), times.end(), [](double t) { return t > 16; }));
        state.counters["cpu_p99_ms"] = work[work.size() * 99 / 100];
        state.counters["cpu_longest_ms"] = work.back();
        state.counters["cpu_over_16ms"] = static_cast<double>(
            std::count_if(work.begin(), work.end(), [](double t) { return t > 16; }));
    }
    bloc->close();
}
BENCHMARK(BM_SetLineWith100kProductsWorstCase)
    ->Arg(16000)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

} // namespace
} // namespace zorv

namespace zorv {
namespace {
// Making the lookup tables over 100 000 products, against one walk over the box.
void BM_BarcodeTablesOf100kProducts(benchmark::State& state)
{
    Catalogue catalogue;
    for (auto _ : state) {
        const double c0 = threadCpuMs();
        std::size_t n = 0;
        auto box = NuskBoxes::getProducts();
        for (auto it = box.values().begin(), end = box.values().end(); it != end; ++it) {
            n += it->barcode.size() + (it.key().isInt() ? 1 : 0);
        }
        const double c1 = threadCpuMs();
        ProductBarcodeIndex index;
        index.build();
        const double c2 = threadCpuMs();
        benchmark::DoNotOptimize(n);
        state.counters["walk_cpu_ms"] = c1 - c0;
        state.counters["index_cpu_ms"] = c2 - c1;
    }
}
BENCHMARK(BM_BarcodeTablesOf100kProducts)->Iterations(3);
} // namespace
} // namespace zorv

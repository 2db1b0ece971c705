// The catalogue sync over a full products box: a partial sync (brands, categories, products,
// thirty records each) with 1 000 and with 100 000 products stored. Its cost, and what it
// appends to the products file, should follow the thirty records written, not the box's size.
#include "features/sell/data/models/product_model.h"
#include "features/sync/presentation/bloc/sync_bloc.h"
#include "storage/nusk/init_nusk.h"
#include "storage/nusk/nusk_boxes.h"
#include "store/nusk.h"
#include "utils/time/manual_clock.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace zorv;
using namespace std::chrono_literals;

// The folder name carries the process id, and the folder is removed and recreated, so each run
// starts empty.
std::filesystem::path freshFolder()
{
    const auto folder = std::filesystem::temp_directory_path()
        / ("zorv-sync-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void fillProducts(std::int64_t count)
{
    auto box = NuskBoxes::getProducts();
    const ProductModel sample = ProductModel::empty().getMock(0);
    // Fills the box in batches of 10 000 puts. A count of 1 000 is one batch of ids 0 to 999, and
    // 100 000 is ten batches.
    for (std::int64_t base = 0; base < count; base += 10000) {
        std::vector<std::pair<store::Key, ProductModel>> entries;
        for (std::int64_t id = base; id < std::min(count, base + 10000); ++id) {
            // Each product is a copy of one mock sample with its own id and name.
            ProductModel p = sample;
            p.id = id;
            p.name = "Stored product " + std::to_string(id);
            entries.emplace_back(id, std::move(p));
        }
        box.putAll(std::move(entries));
    }
}

void BM_PartialSyncOverStoredProducts(benchmark::State& state)
{
    const auto folder = freshFolder();
    // Events the store posts are queued on the Qt application object and run only when the event
    // loop is processed, as at the end of each iteration below.
    store::Nusk().setPost([](std::function<void()> event) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [event = std::move(event)] { event(); },
            Qt::QueuedConnection);
    });
    nusk::initNusk(folder);
    fillProducts(state.range(0));
    ManualClock clock;
    ScopedClock scoped(clock);
    // The file size is read before and after each sync to measure what the sync appends.
    const auto file = NuskBoxes::getProducts().path();

    std::uintmax_t appended = 0;
    for (auto _ : state) {
        const auto before = std::filesystem::file_size(file);
        auto bloc = std::make_shared<SyncBloc>();
        // Preparing happens before the clock starts, so only the run started by the next event is
        // timed.
        bloc->add(SyncPrepareEvent {SyncType::partially});
        const auto start = std::chrono::steady_clock::now();
        bloc->add(SyncStartEvent {});
        // Three steps of 500 ms move the sync through its waits without real time passing.
        for (int step = 0; step < 3; ++step) {
            clock.advance(500ms); // the waits cost nothing: only the writes are timed
        }
        const auto elapsed = std::chrono::steady_clock::now() - start;
        if (bloc->state().status != StateStatus::completed) {
            state.SkipWithError("the sync did not complete");
            break;
        }
        bloc->close();
        QCoreApplication::processEvents(); // the change notices of the run
        const auto after = std::filesystem::file_size(file);
        // A sync that leaves the file smaller adds nothing, so the figure counts only growth.
        appended += after > before ? after - before : 0;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
    state.counters["products_file_bytes_appended_per_sync"]
        = static_cast<double>(appended) / static_cast<double>(state.iterations());
    // The store is closed before its folder is removed.
    store::Nusk().close();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PartialSyncOverStoredProducts)
    ->Arg(1000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace

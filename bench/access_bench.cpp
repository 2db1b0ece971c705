// The access, shift and report screens over a shift of 10 000 uploaded orders: opening the
// report with its figures, clearing the orders when a shift closes, and the redraw of a
// keypad digit. Boxes are real files in a temporary data folder.
#include "features/payment/data/models/order_model.h"
#include "features/report/presentation/bloc/report_bloc.h"
#include "features/report/presentation/report_page.h"
#include "features/shift/presentation/bloc/close_shift_bloc.h"
#include "features/shift/presentation/close_shift_page.h"
#include "storage/nusk/init_nusk.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/format/size_config.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <random>

namespace {

using namespace zorv;
using SteadyClock = std::chrono::steady_clock;

constexpr int kOrders = 10000;

// A data folder of its own with the fourteen boxes open, removed afterwards.
class BenchBoxes {
public:
    BenchBoxes()
    {
        std::mt19937_64 random {std::random_device {}()};
        dir_ = std::filesystem::temp_directory_path()
            / ("zorv-access-bench-" + std::to_string(random()));
        store::Nusk().setPost([](std::function<void()> event) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [event = std::move(event)] { event(); },
                Qt::QueuedConnection);
        });
        nusk::initNusk(dir_);
    }
    ~BenchBoxes()
    {
        store::Nusk().close();
        QCoreApplication::processEvents();
        std::filesystem::remove_all(dir_);
    }
    BenchBoxes(const BenchBoxes&) = delete;
    BenchBoxes& operator=(const BenchBoxes&) = delete;

    // kOrders uploaded sales of two lines, paid in cash and by card, in one write.
    static void fillOrders()
    {
        std::vector<std::pair<store::Key, OrderModel>> entries;
        entries.reserve(kOrders);
        for (int i = 0; i < kOrders; ++i) {
            OrderModel order;
            order.externalId = "A-" + std::to_string(i);
            order.totalPrice = 1000000 + i;
            order.changeAmount = i % 100;
            order.isUploaded = true;
            order.nuskId = i;
            for (int line = 0; line < 2; ++line) {
                OrderItemModel item;
                item.productId = line;
                item.productName = "Product name " + std::to_string(line);
                item.price = 500000;
                item.quantity = 1;
                item.totalPrice = 500000;
                order.items.push_back(item);
            }
            order.payments.push_back({0, "Naqd", "cash", 300000});
            order.payments.push_back({1, "Karta", "card", 700000 + i});
            entries.emplace_back(store::Key(static_cast<std::int64_t>(i)), std::move(order));
        }
        NuskBoxes::getOrders().putAll(std::move(entries));
        QCoreApplication::processEvents();
    }

    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

// The report page made for an X report: the controller totals every stored order as it opens.
void BM_ReportOpensWith10000Orders(benchmark::State& state)
{
    BenchBoxes boxes;
    BenchBoxes::fillOrders();
    SizeConfig::init(1280, 1024);
    std::int64_t total = 0;
    for (auto _ : state) {
        auto* page = new ReportPage(ReportType::xReport);
        total = page->bloc().state().totalAmount;
        benchmark::DoNotOptimize(total);
        state.PauseTiming();
        delete page;
        state.ResumeTiming();
    }
    state.counters["orders"] = kOrders;
    state.counters["total_sum"] = static_cast<double>(total);
}
BENCHMARK(BM_ReportOpensWith10000Orders)->Unit(benchmark::kMillisecond);

// The figures alone, without the page's widgets.
void BM_ReportFiguresOf10000Orders(benchmark::State& state)
{
    BenchBoxes boxes;
    BenchBoxes::fillOrders();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReportBloc::currentShiftInfo(ReportType::zReport));
    }
}
BENCHMARK(BM_ReportFiguresOf10000Orders)->Unit(benchmark::kMillisecond);

// Emptying the orders box as a successful close does it: the file is cut in one write.
void BM_ClearingTheOrdersOfAClosedShift(benchmark::State& state)
{
    BenchBoxes boxes;
    std::uintmax_t before = 0;
    std::uintmax_t after = 0;
    const auto file = boxes.dir() / "orders" / "orders.nusk";
    for (auto _ : state) {
        state.PauseTiming();
        BenchBoxes::fillOrders();
        before = std::filesystem::file_size(file);
        state.ResumeTiming();
        NuskBoxes::getOrders().clear();
        state.PauseTiming();
        after = std::filesystem::file_size(file);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["file_bytes_before"] = static_cast<double>(before);
    state.counters["file_bytes_after"] = static_cast<double>(after);
}
BENCHMARK(BM_ClearingTheOrdersOfAClosedShift)->Unit(benchmark::kMillisecond)->Iterations(5);

// One digit on the close-shift keypad: the controller's new state and the page's repaint.
void BM_CloseShiftKeypadDigitRedraw(benchmark::State& state)
{
    BenchBoxes boxes;
    SizeConfig::init(1280, 1024);
    CloseShiftPage page;
    page.resize(1280, 1024);
    page.show();
    QCoreApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        // Types up to twelve digits, then clears, so the amount stays within its limit.
        if (++n % 12 == 0) {
            page.bloc().add(CloseShiftOnCancelPressedEvent {});
        } else {
            page.bloc().add(CloseShiftTypeEvent {QString::number(n % 10)});
        }
        page.repaint();
    }
}
BENCHMARK(BM_CloseShiftKeypadDigitRedraw)->Unit(benchmark::kMicrosecond);

} // namespace

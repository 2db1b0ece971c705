// The orders dialog over 10 000 stored sales: opening it, one key of the local search, and an
// upload that marks the orders in posts of ten while the dialog is open.
#include "features/orders/presentation/orders_dialog.h"
#include "storage/nusk/init_nusk.h"
#include "storage/nusk/nusk_boxes.h"
#include "store/nusk.h"
#include "utils/format/size_config.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMetaObject>

#include <filesystem>
#include <memory>
#include <string>

namespace zorv {
namespace {

constexpr int kBackofficeOrders = 10000;

OrderModel benchSale(int n)
{
    OrderModel order;
    char number[16];
    std::snprintf(number, sizeof number, "ZV-%05d", n);
    order.externalId = number;
    order.status.value = "finished";
    order.createdAt = "2026-12-15 10:15:00";
    order.parentId = -1;
    order.totalPrice = 1500000;
    OrderItemModel item;
    item.productName = "Non";
    item.price = 500000;
    item.quantity = Number(3);
    item.totalPrice = 1500000;
    order.items = {item, item, item};
    return order;
}

// A data folder with 10 000 sales, opened once for every benchmark of this file.
class OrdersStage {
public:
    OrdersStage()
    {
        std::string tmpl
            = (std::filesystem::temp_directory_path() / "zorv-bench-orders-XXXXXX").string();
        folder_ = ::mkdtemp(tmpl.data());
        store::Nusk().setPost([](std::function<void()> event) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [event = std::move(event)] { event(); },
                Qt::QueuedConnection);
        });
        nusk::nuskRegisterAdapters();
        nusk::nuskOpen(folder_);
        std::vector<std::pair<store::Key, OrderModel>> entries;
        for (int i = 0; i < kBackofficeOrders; ++i) {
            OrderModel order = benchSale(i);
            order.nuskId = i;
            entries.emplace_back(store::Key(std::int64_t {i}), std::move(order));
        }
        NuskBoxes::getOrders().putAll(std::move(entries));
        QCoreApplication::processEvents();
        SizeConfig::init(1280, 1024);
    }
    ~OrdersStage()
    {
        store::Nusk().close();
        std::filesystem::remove_all(folder_);
    }

private:
    std::filesystem::path folder_;
};

OrdersStage& stage()
{
    static OrdersStage s;
    return s;
}

void BM_OrdersDialogOpen10k(benchmark::State& state)
{
    stage();
    for (auto _ : state) {
        auto dialog = std::make_unique<OrdersDialog>();
        dialog->resize(dialog->sizeHint());
        dialog->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(dialog->listModel()->rowCount());
    }
}
BENCHMARK(BM_OrdersDialogOpen10k)->Unit(benchmark::kMillisecond);

void BM_OrdersSearchKey10k(benchmark::State& state)
{
    stage();
    OrdersDialog dialog;
    dialog.resize(dialog.sizeHint());
    dialog.show();
    QCoreApplication::processEvents();
    bool longer = false;
    for (auto _ : state) {
        // One typed key each round: "ZV-0" then "ZV-01" and back (every order, then a tenth).
        dialog.bloc().add(
            OrdersSearchOnChangedEvent {longer ? QStringLiteral("zv-01") : QStringLiteral("zv-0")});
        QCoreApplication::processEvents();
        longer = !longer;
    }
}
BENCHMARK(BM_OrdersSearchKey10k)->Unit(benchmark::kMillisecond);

void BM_OrdersUploadMarks10k(benchmark::State& state)
{
    stage();
    OrdersDialog dialog;
    dialog.show();
    QCoreApplication::processEvents();
    bool uploaded = true;
    for (auto _ : state) {
        // The upload's pattern: one write per post of ten orders, the event loop turning
        // between posts; the dialog re-reads the list once per turn at most.
        const int before = dialog.reloads();
        auto box = NuskBoxes::getOrders();
        for (int first = 0; first < kBackofficeOrders; first += 10) {
            std::vector<std::pair<store::Key, OrderModel>> batch;
            for (int i = first; i < first + 10; ++i) {
                batch.emplace_back(store::Key(std::int64_t {i}),
                    box.get(store::Key(std::int64_t {i}))->copyWith({.isUploaded = uploaded}));
            }
            box.putAll(std::move(batch));
            QCoreApplication::processEvents();
        }
        state.counters["reloads_per_batch"]
            = static_cast<double>(dialog.reloads() - before) / (kBackofficeOrders / 10);
        uploaded = !uploaded;
    }
}
BENCHMARK(BM_OrdersUploadMarks10k)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace zorv

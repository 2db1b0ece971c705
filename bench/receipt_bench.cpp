// Receipts and the upload of unsent orders: the receipt PDF of a 50-line sale (with the fonts
// already loaded, and the first one of the process, which loads them), the load of the two
// receipt fonts alone, the search for unsent orders among 10 000 stored ones, and marking a
// batch of ten as uploaded (one write) against ten single writes, and an upload the back office
// refuses with 30 000 orders waiting against one with 10 waiting: an upload reads only the batch
// it sends, so both cost about the same.
#include "app/api/api_provider.h"
#include "app/async/spawn.h"
#include "features/orders/domain/orders_use_case.h"
#include "features/payment/data/models/order_model.h"
#include "features/printing/domain/pdf_text_font_style_data_source.h"
#include "features/printing/domain/print_service/pdf_page_format.h"
#include "features/printing/domain/sell_receipt.h"
#include "features/sell/data/models/product_model.h"
#include "storage/nusk/init_nusk.h"
#include "storage/nusk/nusk_boxes.h"
#include "store/nusk.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>

#include <chrono>
#include <filesystem>
#include <random>

namespace zorv {
namespace {

OrderModel fiftyLineSale()
{
    OrderModel order;
    order.externalId = "ZV-0042";
    order.createdAt = "2024-05-01 09:05:07.000";
    order.type = ValueLabelModel {"sale", ""};
    for (int i = 0; i < 50; ++i) {
        ProductModel product = ProductModel::empty().getMock(i);
        product.name = i % 2 ? "Shokoladli muzqaymoq 80 g, vanilli" : "Non";
        product.productStore.price = 1250000 + i * 100;
        product.tax.percent = 12;
        order.items.push_back(product.toOrderItem(i % 3 ? Number(2) : Number(1.25)));
        order.totalPrice += order.items.back().totalPrice;
    }
    order.payments = {OrderPaymentTypeModel {0, "Naqt", "cash", order.totalPrice}};
    return order;
}

// The boxes of the program in a folder of their own, for the benchmark's life.
class ReceiptBenchBoxes {
public:
    ReceiptBenchBoxes()
        : dir_(std::filesystem::temp_directory_path()
            / ("zorv-receipt-bench-" + std::to_string(std::random_device {}())))
    {
        nusk::initNusk(dir_);
    }
    ~ReceiptBenchBoxes()
    {
        store::Nusk().close();
        std::filesystem::remove_all(dir_);
    }

private:
    std::filesystem::path dir_;
};

void BM_ReceiptFirstOfTheProcessWithFontLoad(benchmark::State& state)
{
    ReceiptBenchBoxes boxes;
    const OrderModel order = fiftyLineSale();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(SellReceipt::generate(order, PdfPageFormat::forPaperSize(80)));
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
// Registered first and run once: only the first receipt of a process loads the fonts.
BENCHMARK(BM_ReceiptFirstOfTheProcessWithFontLoad)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ReceiptFiftyLinesFontsLoaded(benchmark::State& state)
{
    ReceiptBenchBoxes boxes;
    PdfTextFontStyleDataSource::ensureLoaded();
    const OrderModel order = fiftyLineSale();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SellReceipt::generate(order, PdfPageFormat::forPaperSize(80)));
    }
}
BENCHMARK(BM_ReceiptFiftyLinesFontsLoaded)->Unit(benchmark::kMillisecond);

void BM_ReceiptFontLoad(benchmark::State& state)
{
    QFile regular(":/assets/fonts/calibriregular.ttf");
    QFile bold(":/assets/fonts/calibribold.TTF");
    regular.open(QIODevice::ReadOnly);
    bold.open(QIODevice::ReadOnly);
    const QByteArray regularData = regular.readAll();
    const QByteArray boldData = bold.readAll();
    for (auto _ : state) {
        const int a = QFontDatabase::addApplicationFontFromData(regularData);
        const int b = QFontDatabase::addApplicationFontFromData(boldData);
        benchmark::DoNotOptimize(QFontDatabase::applicationFontFamilies(a));
        QFontDatabase::removeApplicationFont(a);
        QFontDatabase::removeApplicationFont(b);
    }
}
BENCHMARK(BM_ReceiptFontLoad)->Unit(benchmark::kMillisecond);

// 10 000 stored orders of which the last 25 are unsent.
class StoredOrders {
public:
    StoredOrders()
    {
        OrderModel order = fiftyLineSale();
        order.items.resize(3);
        std::vector<std::pair<store::Key, OrderModel>> entries;
        for (std::int64_t key = 0; key < 10000; ++key) {
            order.nuskId = key;
            order.isUploaded = key < 9975;
            entries.emplace_back(key, order);
        }
        NuskBoxes::getOrders().putAll(std::move(entries));
    }

private:
    ReceiptBenchBoxes boxes_;
};

void BM_UnsentOrdersAmongTenThousand(benchmark::State& state)
{
    StoredOrders stored;
    std::size_t found = 0;
    for (auto _ : state) {
        found = OrdersUseCase::unsentOrders().size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["unsent"] = static_cast<double>(found);
}
BENCHMARK(BM_UnsentOrdersAmongTenThousand)->Unit(benchmark::kMillisecond);

// Marking ten orders: Arg 1 in one write (as the upload does), Arg 0 in ten single puts.
void BM_MarkBatchOfTen(benchmark::State& state)
{
    StoredOrders stored;
    auto orders = NuskBoxes::getOrders();
    const std::vector<OrderModel> batch = [&] {
        std::vector<OrderModel> first;
        for (std::int64_t key = 9975; key < 9985; ++key) {
            first.push_back(*orders.get(key));
        }
        return first;
    }();
    for (auto _ : state) {
        if (state.range(0) == 1) {
            std::vector<std::pair<store::Key, OrderModel>> marked;
            for (const OrderModel& order : batch) {
                marked.emplace_back(order.nuskId, order.copyWith({.isUploaded = true}));
            }
            orders.putAll(std::move(marked));
        } else {
            for (const OrderModel& order : batch) {
                orders.put(order.nuskId, order.copyWith({.isUploaded = true}));
            }
        }
    }
}
BENCHMARK(BM_MarkBatchOfTen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A back office that refuses every post, as one that is down for weeks.
class RefusingBackOffice final : public ApiBackend {
public:
    QCoro::Task<ResponseModel> get(std::string) override { co_return refused(); }
    QCoro::Task<ResponseModel> post(std::string, Json) override { co_return refused(); }
    QCoro::Task<ResponseModel> patch(std::string, Json) override { co_return refused(); }

private:
    static ResponseModel refused()
    {
        ResponseModel reply;
        reply.error = ErrorModel {"Service unavailable", 503};
        return reply;
    }
};

// One refused upload with Arg(0) unsent orders waiting (each a three-line sale): compare
// Arg(30000) with Arg(10).
void BM_RefusedUploadWithOrdersWaiting(benchmark::State& state)
{
    ReceiptBenchBoxes boxes;
    OrderModel order = fiftyLineSale();
    order.items.resize(3);
    std::vector<std::pair<store::Key, OrderModel>> entries;
    for (std::int64_t key = 0; key < state.range(0); ++key) {
        order.nuskId = key;
        entries.emplace_back(key, order);
    }
    NuskBoxes::getOrders().putAll(std::move(entries));
    RefusingBackOffice backOffice;
    ScopedApiBackend scoped(backOffice);
    for (auto _ : state) {
        bool done = false;
        spawn([](bool* done) -> QCoro::Task<> {
            QCoro::Task<> upload = OrdersUseCase::sendUnsentOrders();
            co_await std::move(upload);
            *done = true;
        }(&done));
        while (!done) {
            QCoreApplication::processEvents();
        }
    }
}
BENCHMARK(BM_RefusedUploadWithOrdersWaiting)->Arg(10)->Arg(30000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zorv

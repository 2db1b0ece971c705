// The payment screen and the client search on a till's worth of stored data: the work on the
// user-interface thread from Enter to the payment page closed (order built, numbered and
// stored, receipt laid out as a PDF and handed to CUPS), and one keystroke of the client search
// over 10 000 clients.
#include "app/async/spawn.h"
#include "app/navigation/app_navigation.h"
#include "app/navigation/app_navigator.h"
#include "app/page_registry.h"
#include "features/client/presentation/client_search_dialog.h"
#include "features/payment/presentation/payment_page.h"
#include "features/payment/presentation/payment_screens.h"
#include "features/printing/data/models/printer_model.h"
#include "features/printing/domain/print_service/print_service.h"
#include "storage/nusk/init_nusk.h"
#include "storage/nusk/nusk_boxes.h"
#include "store/nusk.h"
#include "utils/format/size_config.h"
#include "utils/network/simple_connection_checker.h"
#include "utils/platform/host_lookup.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>

namespace {

using namespace zorv;

class BenchFolder {
public:
    BenchFolder()
    {
        // The folder name ends in a number from random_device. The destructor removes the folder
        // with its contents.
        path_ = std::filesystem::temp_directory_path()
            / ("zorv-payment-bench-" + std::to_string(std::random_device {}()));
        std::filesystem::create_directories(path_);
    }
    ~BenchFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A key pressed and released on the widget, through the application's shortcut layer.
void keyClick(QWidget* widget, int key, const QString& text = {})
{
    // Both events are sent synchronously. The text is what the widget receives as typed; it is
    // empty for Backspace.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

void drainPaymentEvents()
{
    for (int i = 0; i < 3; ++i) {
        // Delivers pending deleteLater deletions directly, which processEvents called outside
        // exec() does not do. The three rounds let events queued in one round be handled in the
        // next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// All fourteen boxes, as the program opens them, in a folder of their own.
class Boxes {
public:
    // folder_ is built before this body runs, so its path exists when the boxes open. It is also
    // destroyed after ~Boxes has closed the root.
    Boxes()
    {
        store::Nusk().setPost([](std::function<void()> event) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [event = std::move(event)] { event(); },
                Qt::QueuedConnection);
        });
        nusk::nuskRegisterAdapters();
        nusk::nuskOpen(folder_.path());
    }
    ~Boxes() { store::Nusk().close(); }

private:
    BenchFolder folder_;
};

// The lookup always returns one fixed address, so connection checks succeed without a network.
class Online final : public HostLookup {
public:
    QCoro::Task<QStringList> lookUp(QString) override
    {
        co_return QStringList {QStringLiteral("192.0.2.1")};
    }
};

// Clients depend only on the generator's state. With a fixed seed, every run gets the same names
// and a phone of "9989" plus eight digits.
ClientModel benchClient(std::int64_t id, std::mt19937& random)
{
    static const char* names[]
        = {"Alisher", "Bobur", "Dilnoza", "Kamola", "Sardor", "Nodira", "Jasur", "Madina"};
    static const char* surnames[]
        = {"Karimov", "Valiev", "Usmonova", "Rahimova", "Aliev", "Tosheva"};
    ClientModel c;
    c.id = id;
    c.name = names[random() % 8];
    c.surname = surnames[random() % 6];
    c.patronymic = "Akmalovich";
    c.phone = "9989" + std::to_string(10000000 + random() % 89999999);
    return c;
}

void BM_ClientSearchKeystroke(benchmark::State& state)
{
    SizeConfig::init(1280, 1024);
    Boxes boxes;
    Online online;
    ScopedHostLookup lookup(online);
    std::mt19937 random(7);
    std::vector<std::pair<store::Key, ClientModel>> clients;
    // Keys run from 1 to 10000, matching each client's id.
    for (std::int64_t id = 1; id <= 10000; ++id)
        clients.emplace_back(id, benchClient(id, random));
    NuskBoxes::getClients().putAll(std::move(clients));
    drainPaymentEvents();

    {
        // The inner scope destroys the dialog before the drain after it, and before Boxes closes
        // the root.
        ClientSearchDialog dialog({});
        dialog.resize(dialog.sizeHint());
        dialog.show();
        drainPaymentEvents();
        QLineEdit* field = dialog.searchField();
        // Typing "9", "90", "901", then taking them back: wide and narrow results alike.
        const std::pair<int, QString> keys[]
            = {{Qt::Key_9, "9"}, {Qt::Key_0, "0"}, {Qt::Key_1, "1"}, {Qt::Key_Backspace, {}},
                {Qt::Key_Backspace, {}}, {Qt::Key_Backspace, {}}};
        std::size_t next = 0;
        std::size_t shown = 0;
        for (auto _ : state) {
            QElapsedTimer timer;
            timer.start();
            // Cycles through the six keys, so 60 iterations make ten full rounds.
            const auto& [key, text] = keys[next++ % std::size(keys)];
            keyClick(field, key, text);
            dialog.repaint();
            // Manual time covers only the key and the repaint; reading the state afterwards is not
            // timed.
            state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
            shown += dialog.bloc().state().clients.size();
        }
        benchmark::DoNotOptimize(shown);
    }
    drainPaymentEvents();
}
BENCHMARK(BM_ClientSearchKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

// The controller's part of a keystroke: the search over the kept keys and the new state.
void BM_ClientSearchFilterOnly(benchmark::State& state)
{
    // Uses the same seed, 7, so these clients match those of the keystroke benchmark.
    std::mt19937 random(7);
    std::vector<ClientModel> clients;
    for (std::int64_t id = 1; id <= 10000; ++id)
        clients.push_back(benchClient(id, random));
    Online online;
    SimpleConnectionChecker checker(online);
    // The controller gets the client list directly, with no boxes or widgets involved.
    auto bloc = std::make_shared<ClientSearchBloc>(clients, checker);
    const char* texts[] = {"9", "90", "901", "90", "9", ""};
    std::size_t next = 0;
    for (auto _ : state) {
        bloc->add(ClientSearchSearchEvent {QString::fromLatin1(texts[next++ % std::size(texts)])});
        benchmark::DoNotOptimize(bloc->state().clients.size());
    }
    bloc->close();
}
BENCHMARK(BM_ClientSearchFilterOnly)->Unit(benchmark::kMillisecond)->Iterations(60);

OrderModel benchOrder(std::int64_t n)
{
    OrderModel order;
    order.externalId = "ZV-" + std::to_string(n);
    order.totalPrice = 3000000;
    order.type = {"sale", ""};
    order.status = {"finished", "finished"};
    OrderItemModel item;
    item.productId = n % 1000;
    item.price = 1000000;
    item.quantity = Number(3);
    item.totalPrice = 3000000;
    item.productName = "Product name " + std::to_string(n % 1000);
    order.items = {item, item, item};
    OrderPaymentTypeModel payment;
    payment.paymentTypeId = 0;
    payment.name = "Naqt";
    payment.type = "cash";
    payment.amount = 3000000;
    order.payments = {payment};
    order.isUploaded = true;
    return order;
}

void BM_EnterToPaymentPageClosed(benchmark::State& state)
{
    SizeConfig::init(1280, 1024);
    Boxes boxes;
    Online online;
    ScopedHostLookup lookup(online);
    registerPaymentScreens();

    std::vector<std::pair<store::Key, ProductModel>> products;
    // Stores 100000 mock products, 10000 finished orders whose nuskId equals their key, and one
    // cash payment type with id 0.
    for (std::int64_t id = 0; id < 100000; ++id)
        products.emplace_back(id, ProductModel {}.getMock(id));
    NuskBoxes::getProducts().putAll(std::move(products));
    std::vector<std::pair<store::Key, OrderModel>> orders;
    for (std::int64_t n = 0; n < 10000; ++n)
        orders.emplace_back(n, benchOrder(n).copyWith({.nuskId = n}));
    NuskBoxes::getOrders().putAll(std::move(orders));
    PaymentTypeModel cash;
    cash.id = 0;
    cash.name = "Naqt";
    cash.kind = {"cash", "Naqt"};
    NuskBoxes::getPaymentTypes().put(0, cash);

    // The receipt printer: the queue the payment tests print to (scripts/start-cups.sh).
    std::vector<SystemPrinter> listed;
    bool done = false;
    // The coroutine writes through references to locals. The loop below keeps them alive by
    // spinning the event loop until done is set.
    spawn([](std::vector<SystemPrinter>& out, bool& finished) -> QCoro::Task<> {
        out = co_await PrintService::current().listPrinters();
        finished = true;
    }(listed, done));
    while (!done)
        QCoreApplication::processEvents();
    bool saved = false;
    // Only a queue named ZorvPayment is saved as the receipt printer.
    for (const auto& p : listed) {
        if (p.name == "ZorvPayment") {
            NuskBoxes::getPrinters().add(PrinterModel(p.name, p.url, "", "", "", 80));
            saved = true;
        }
    }
    // Stops before the timed loop; the destructors still close the root and remove the folder.
    if (!saved) {
        state.SkipWithError("no CUPS queue ZorvPayment (scripts/start-cups.sh)");
        return;
    }
    drainPaymentEvents();

    QWidget window;
    window.resize(1280, 1024);
    auto* navigator = new AppNavigator(&window);
    navigator->setGeometry(window.rect());
    // A blank page is pushed first, so each payment page is pushed on top of it.
    spawn(AppNavigation::push(new QWidget));
    window.show();
    drainPaymentEvents();

    std::vector<ProductModel> basket;
    // These ids lie within 0 to 99999, all of which were stored, so get finds each one.
    for (std::int64_t id : {10, 2000, 30000, 45000, 99999})
        basket.push_back(*NuskBoxes::getProducts().get(id));

    for (auto _ : state) {
        PaymentPageArgs args;
        for (const auto& product : basket)
            args.products.emplace_back(product, Number(2));
        args.startedAtMs = QDateTime::currentMSecsSinceEpoch();
        auto* page
            = qobject_cast<PaymentPage*>(PageRegistry::create(AppPage::payment, std::any(args)));
        // The flag is shared, so it stays valid for as long as the coroutine holds it. The
        // coroutine sets it when the route of the pushed page completes.
        auto closed = std::make_shared<bool>(false);
        spawn([](QCoro::Task<RouteResult> route, std::shared_ptr<bool> flag) -> QCoro::Task<> {
            co_await route;
            *flag = true;
        }(AppNavigation::push(page), closed));
        drainPaymentEvents();
        // The cash payment type is chosen before the timer starts, so the timed span runs from
        // Return until the page's route completes.
        page->bloc().add(PaymentTypePressedEvent {cash});
        drainPaymentEvents();

        QElapsedTimer timer;
        timer.start();
        keyClick(page, Qt::Key_Return);
        while (!*closed)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        drainPaymentEvents();
    }
    state.counters["orders stored"] = static_cast<double>(NuskBoxes::getOrders().length());
    // The navigator is deleted and deferred deletions are run while the boxes are still open,
    // before window and Boxes are destroyed.
    delete navigator;
    drainPaymentEvents();
}
BENCHMARK(BM_EnterToPaymentPageClosed)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace

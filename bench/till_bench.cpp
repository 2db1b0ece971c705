// The whole till over a large shop's data folder (100 000 products, 1 000 categories, 10 000
// clients, 10 000 stored orders): the start of the real program to its first frames and its
// resident memory, an accepted PIN to the sell screen's first frame with its grid, a scan, a
// tap and a search keystroke in the real window, and the receipt of a 50-line sale; each
// against the same work done the plain way where there is one (SQLite for the store, Qt's text
// document for the receipt, a bare Qt window for the start).
#include "large_shop.h"

#include "app/async/spawn.h"
#include "app/navigation/app_navigation.h"
#include "app/navigation/app_navigator.h"
#include "app/page_registry.h"
#include "app/startup/startup.h"
#include "features/access_level/presentation/access_level_page.h"
#include "features/access_level/presentation/widgets/access_level.h"
#include "features/access_level/presentation/widgets/pin_code_level.h"
#include "features/common/presentation/widgets/grid_view_widget.h"
#include "features/common/presentation/widgets/network_image/network_image_loader.h"
#include "features/payment/data/models/order_model.h"
#include "features/printing/domain/pdf_text_font_style_data_source.h"
#include "features/printing/domain/print_service/pdf_page_format.h"
#include "features/printing/domain/sell_receipt.h"
#include "features/product_search/presentation/product_search_dialog.h"
#include "features/screens/presentation/feature_screens.h"
#include "features/sell/data/models/sell_state_nusk_model.h"
#include "features/sell/presentation/bloc/sell_bloc.h"
#include "features/sell/presentation/pages/sell_page.h"
#include "features/sell/presentation/widgets/order_list_view.h"
#include "storage/nusk/init_nusk.h"
#include "storage/nusk/nusk_boxes.h"
#include "store/nusk.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPdfWriter>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextDocument>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace zorv {
namespace {

using SteadyClock = std::chrono::steady_clock;

double tillMsSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// The processor time this thread has used: the work itself, whatever else runs beside it.
double tillThreadCpuMs()
{
    timespec t {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Wall and processor time of one measured stretch.
struct Stopwatch {
    SteadyClock::time_point wall = SteadyClock::now();
    double cpu = tillThreadCpuMs();
    double wallMs() const { return tillMsSince(wall); }
    double cpuMs() const { return tillThreadCpuMs() - cpu; }
};

// Runs the event loop until `done` holds, or fails after `seconds`.
bool runUntil(const std::function<bool()>& done, double seconds = 30)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > seconds * 1000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void drainTillEvents()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

// ------------------------------------------------------------------------------------------
// The real program, started as a process of its own.

struct StartFigures {
    double windowMs = -1; // the process spawned to the line of the window's first frame
    double screenMs = -1; // ... to the line of the first screen's first frame
    std::string screen;
    double inProgramWindowMs = -1; // what the program itself counts, from before its main
    double residentMiB = 0;
    double peakResidentMiB = 0;
    double cpuMs = 0; // user and system time of the whole process up to the screen's frame
};

double statusMiB(pid_t pid, const char* field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stod(line.substr(std::strlen(field))) / 1024.0;
        }
    }
    return 0;
}

double processCpuMs(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) {
            ticks += std::stod(field);
        }
    }
    return ticks * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Starts `program` offscreen with `home` as its home folder and reads its start-up lines until
// the first screen after the splash has drawn (or, with `screen` false, the window).
StartFigures startProgram(const std::filesystem::path& program, const std::filesystem::path& home,
    bool screen, const std::string& argument = {})
{
    // This process's environment but for where the data lives and how Qt shows and logs.
    const auto ours = [](const std::string& entry) {
        for (const char* name : {"HOME=", "XDG_DATA_HOME=", "QT_QPA_PLATFORM=", "QT_LOGGING_RULES=",
                 "QT_MESSAGE_PATTERN="}) {
            if (entry.rfind(name, 0) == 0) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (!ours(*e)) {
            env.emplace_back(*e);
        }
    }
    env.push_back("HOME=" + home.string());
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("QT_LOGGING_RULES=zorv.startup.info=true");
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        throw std::runtime_error("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::string path = program.string();
    std::vector<std::string> args = {path};
    for (std::istringstream words(argument); !words.eof();) {
        std::string word;
        if (words >> word) {
            args.push_back(word);
        }
    }
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto spawned = SteadyClock::now();
    const int error
        = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (error != 0) {
        ::close(pipeFds[0]);
        throw std::runtime_error("cannot start " + path);
    }

    StartFigures figures;
    std::string pending;
    bool done = false;
    while (!done && tillMsSince(spawned) < 60000) {
        pollfd p {pipeFds[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break; // the program ended
        }
        const double at = tillMsSince(spawned);
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            static const std::string window = "First frame of the window ";
            static const std::string first = "First frame of ";
            if (const auto w = line.find(window); w != std::string::npos) {
                figures.windowMs = at;
                figures.inProgramWindowMs = std::stod(line.substr(w + window.size()));
                if (!screen) {
                    done = true;
                }
            } else if (const auto s = line.find(first); s != std::string::npos) {
                figures.screenMs = at;
                const std::string rest = line.substr(s + first.size());
                figures.screen = rest.substr(0, rest.find(' '));
                done = true;
            }
        }
    }
    if (done) {
        figures.residentMiB = statusMiB(pid, "VmRSS:");
        figures.peakResidentMiB = statusMiB(pid, "VmHWM:");
        figures.cpuMs = processCpuMs(pid);
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(pipeFds[0]);
    if (!done) {
        throw std::runtime_error(path + " wrote no first frame");
    }
    return figures;
}

std::filesystem::path tillProgram()
{
    return std::filesystem::path(ZORV_BINARY_DIR) / "zorv-pos";
}

std::filesystem::path dataFolderUnder(const std::filesystem::path& home)
{
    return home / ".local" / "share" / "ZorvPosKesto" / "cache";
}

struct StartTotals {
    double window = 0, screen = 0, afterSplash = 0, inProgram = 0, cpu = 0;
    double resident = 0, peak = 0;
    void add(const StartFigures& f)
    {
        window += f.windowMs;
        screen += f.screenMs;
        // From the window's frame the wrapper waits a fixed 500 ms before it makes the screen.
        afterSplash += f.screenMs - f.windowMs - 500;
        inProgram += f.inProgramWindowMs;
        cpu += f.cpuMs;
        resident = std::max(resident, f.residentMiB);
        peak = std::max(peak, f.peakResidentMiB);
    }
    void report(benchmark::State& state, bool withScreen) const
    {
        const double n = static_cast<double>(state.iterations());
        state.counters["window_frame_ms"] = window / n;
        state.counters["window_frame_in_program_ms"] = inProgram / n;
        if (withScreen) {
            state.counters["screen_frame_ms"] = screen / n;
            state.counters["screen_frame_minus_splash_wait_ms"] = (screen / n) - 500;
            state.counters["screen_after_splash_wait_ms"] = afterSplash / n;
        }
        state.counters["process_cpu_ms"] = cpu / n;
        state.counters["VmRSS_MiB"] = resident;
        state.counters["VmHWM_MiB"] = peak;
    }
};

std::filesystem::path bareProgram()
{
    return std::filesystem::path(ZORV_BINARY_DIR) / "bench" / "zorv_bench_bare_window";
}

// The till started on a copy of the large shop: signed in, so the access screen follows the
// splash. The copy is made once; every start opens it as the last one left it. Each round also
// starts, under the same load, the bare Qt window that first loads the same records from
// SQLite (the plain way to the same first frame) and the one that first opens the till's boxes
// (the store's part of the start).
void BM_TillStartOnLargeShop(benchmark::State& state)
{
    bench::ScratchFolder home("zorv-till-start");
    bench::copyLargeShop(dataFolderUnder(home.path()));
    const std::string sqlite = (home.path() / "shop.sqlite").string();
    std::filesystem::copy_file(bench::largeShopSqlite(), sqlite);
    bench::ScratchFolder boxesHome("zorv-till-start-boxes");
    bench::copyLargeShop(boxesHome.path() / "data");
    const std::string boxes = "--boxes " + (boxesHome.path() / "data").string();
    StartTotals totals;
    StartTotals plain;
    StartTotals store;
    // The files in the page cache, as on a till that has run before.
    (void)startProgram(tillProgram(), home.path(), true);
    (void)startProgram(bareProgram(), home.path(), false, sqlite);
    (void)startProgram(bareProgram(), boxesHome.path(), false, boxes);
    for (auto _ : state) {
        const StartFigures f = startProgram(tillProgram(), home.path(), true);
        if (f.screen != "AccessLevelPage") {
            state.SkipWithError(("the first screen is " + f.screen).c_str());
            break;
        }
        totals.add(f);
        state.SetIterationTime(f.windowMs / 1000);
        plain.add(startProgram(bareProgram(), home.path(), false, sqlite));
        store.add(startProgram(bareProgram(), boxesHome.path(), false, boxes));
    }
    totals.report(state, true);
    const double n = static_cast<double>(state.iterations());
    state.counters["sqlite_window_frame_ms"] = plain.window / n;
    state.counters["sqlite_VmRSS_MiB"] = plain.resident;
    state.counters["ratio_vs_sqlite"] = totals.window / plain.window;
    state.counters["boxes_only_window_frame_ms"] = store.window / n;
    state.counters["boxes_only_VmRSS_MiB"] = store.resident;
    state.counters["ratio_boxes_only_vs_sqlite"] = store.window / plain.window;
}
BENCHMARK(BM_TillStartOnLargeShop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The till's first start on an empty data folder: it makes the fourteen boxes and shows the
// sign-in page after the splash.
void BM_TillStartOnEmptyFolder(benchmark::State& state)
{
    StartTotals totals;
    for (auto _ : state) {
        state.PauseTiming();
        bench::ScratchFolder home("zorv-till-start-empty");
        state.ResumeTiming();
        const StartFigures f = startProgram(tillProgram(), home.path(), true);
        totals.add(f);
        state.SetIterationTime(f.windowMs / 1000);
    }
    totals.report(state, true);
}
BENCHMARK(BM_TillStartOnEmptyFolder)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// A bare Qt Widgets program to its first frame: what any Qt program pays before its own work.
void BM_BareQtWindowStart(benchmark::State& state)
{
    bench::ScratchFolder home("zorv-bare-start");
    StartTotals totals;
    for (auto _ : state) {
        const StartFigures f = startProgram(bareProgram(), home.path(), false);
        totals.add(f);
        state.SetIterationTime(f.windowMs / 1000);
    }
    totals.report(state, false);
}
BENCHMARK(BM_BareQtWindowStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// ------------------------------------------------------------------------------------------
// SQLite, the plain store a C++ developer would reach for, over the same records.

class TillSqlite {
public:
    explicit TillSqlite(const std::filesystem::path& file)
    {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
            throw std::runtime_error("sqlite open");
        }
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
    }
    ~TillSqlite()
    {
        for (auto& [sql, st] : statements_) {
            sqlite3_finalize(st);
        }
        sqlite3_close(db_);
    }
    void exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    sqlite3_stmt* statement(const std::string& sql)
    {
        auto& st = statements_[sql];
        if (st == nullptr) {
            sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr);
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return st;
    }
    static store::Value decode(sqlite3_stmt* st, int column)
    {
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(st, column));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(st, column));
        store::BinaryReader reader(std::span(data, size), store::Nusk());
        return reader.read();
    }
    // Every row of `table` decoded and kept, as the boxes keep their records.
    std::size_t readAll(const std::string& table, std::vector<store::Value>& kept)
    {
        sqlite3_stmt* st = statement("SELECT v FROM " + table + " ORDER BY k");
        std::size_t rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            kept.push_back(decode(st, 0));
            ++rows;
        }
        return rows;
    }
    // The product of a barcode, read and decoded; its stock lowered by one and written back
    // durably: what a scan does to the store.
    bool sellOneByBarcode(const std::string& barcode)
    {
        sqlite3_stmt* find = statement("SELECT k, v FROM products WHERE barcode = ?");
        sqlite3_bind_text(
            find, 1, barcode.c_str(), static_cast<int>(barcode.size()), SQLITE_STATIC);
        if (sqlite3_step(find) != SQLITE_ROW) {
            return false;
        }
        const std::int64_t key = sqlite3_column_int64(find, 0);
        ProductModel p = decode(find, 1).as<ProductModel>();
        return writeStock(key, p);
    }
    // The product of a key read, decoded, its stock lowered and written back: what a tap does.
    bool sellOneByKey(std::int64_t key)
    {
        sqlite3_stmt* find = statement("SELECT v FROM products WHERE k = ?");
        sqlite3_bind_int64(find, 1, key);
        if (sqlite3_step(find) != SQLITE_ROW) {
            return false;
        }
        ProductModel p = decode(find, 0).as<ProductModel>();
        return writeStock(key, p);
    }
    // The keys of the products whose name holds `text` (LIKE, which folds ASCII letters only).
    std::size_t namesHolding(const std::string& text)
    {
        sqlite3_stmt* st = statement("SELECT k FROM products WHERE name LIKE ?");
        const std::string pattern = "%" + text + "%";
        sqlite3_bind_text(
            st, 1, pattern.c_str(), static_cast<int>(pattern.size()), SQLITE_TRANSIENT);
        std::vector<std::int64_t> keys;
        while (sqlite3_step(st) == SQLITE_ROW) {
            keys.push_back(sqlite3_column_int64(st, 0));
        }
        return keys.size();
    }

private:
    bool writeStock(std::int64_t key, ProductModel& p)
    {
        ProductStoreModel s = p.productStore;
        s.stock -= 1;
        p.productStore = s;
        store::BinaryWriter w(store::Nusk());
        w.write(store::Value::record(p));
        const auto bytes = w.toBytes();
        sqlite3_stmt* put = statement("UPDATE products SET v = ? WHERE k = ?");
        sqlite3_bind_blob(put, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
        sqlite3_bind_int64(put, 2, key);
        return sqlite3_step(put) == SQLITE_DONE;
    }

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
};

// A copy of the shop's SQLite file, for alternatives that write.
class SqliteCopy {
public:
    SqliteCopy()
        : folder_("zorv-till-sqlite")
    {
        std::filesystem::copy_file(bench::largeShopSqlite(), folder_.path() / "shop.sqlite");
        db = std::make_unique<TillSqlite>(folder_.path() / "shop.sqlite");
    }
    bench::ScratchFolder folder_;
    std::unique_ptr<TillSqlite> db;
};

// Opening the fourteen boxes of the large shop, every record decoded and kept, against SQLite
// reading and decoding the same rows of the four large tables.
void BM_OpenLargeShopBoxes(benchmark::State& state)
{
    (void)bench::largeShopFolder();
    bench::resetStoreRoot();
    nusk::nuskRegisterAdapters();
    double sqlite = 0;
    double till = 0;
    for (auto _ : state) {
        Stopwatch watch;
        nusk::nuskOpen(bench::largeShopFolder());
        const double ms = watch.wallMs();
        const auto products = NuskBoxes::getProducts().length();
        store::Nusk().close();
        drainTillEvents();
        till += ms;
        state.SetIterationTime(ms / 1000);
        if (products != static_cast<std::size_t>(bench::kShopProducts)) {
            state.SkipWithError("not every product opened");
            break;
        }
        Stopwatch plain;
        {
            TillSqlite db(bench::largeShopSqlite());
            std::vector<store::Value> kept;
            kept.reserve(bench::kShopProducts + bench::kShopCategories + bench::kShopClients
                + bench::kShopOrders);
            for (const char* table : {"products", "categories", "clients", "orders"}) {
                db.readAll(table, kept);
            }
        }
        sqlite += plain.wallMs();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["till_ms"] = till / n;
    state.counters["sqlite_ms"] = sqlite / n;
    state.counters["ratio"] = till / sqlite;
}
BENCHMARK(BM_OpenLargeShopBoxes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// ------------------------------------------------------------------------------------------
// The real window, in this process, on a copy of the large shop.

class FixedDevice final : public DeviceInfoSource {
public:
    DeviceData read() override
    {
        return DeviceData {"TILL-01", 4, 8192, "Linux", "{00000000-0000-4000-8000-000000000001}"};
    }
};

// Counts the frames drawn of a widget: each paint of it (the frame is flushed with it).
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QObject* parent = nullptr)
        : QObject(parent)
    {
        qApp->installEventFilter(this);
    }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    std::function<bool(QWidget*)> watch;
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watch && watched->isWidgetType()
            && watch(static_cast<QWidget*>(watched))) {
            ++paints;
        }
        return false;
    }
};

QWidget* focusOr(QWidget* fallback)
{
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused : fallback;
}

// A main-row digit as the keyboard delivers it, native scan code and key symbol included.
void typeDigit(QWidget* fallback, int digit)
{
    static constexpr quint32 scan[10] = {19, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, Qt::Key_0 + digit, Qt::NoModifier, scan[digit],
            0x30u + static_cast<quint32>(digit), 0, QString::number(digit));
        QApplication::sendEvent(focusOr(fallback), &event);
    }
}

// A letter typed into `to` (any script: the test library's key names are ASCII only).
void typeLetter(QWidget* to, QChar letter)
{
    for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, letter.toUpper().unicode(), Qt::NoModifier, QString(letter));
        QApplication::sendEvent(to, &event);
    }
}

// What the products of the large shop carry as their main picture in a benchmark's copy.
enum class ProductPictures {
    asSeeded, // an address on the shop's picture server, which is not reachable here
    none, // no image path at all
    localServer, // an address of its own on a server in this process
};

// Serves the same small PNG for every path, on 127.0.0.1, from this process's event loop.
class PictureServer : public QObject {
public:
    PictureServer()
    {
        QImage image(240, 300, QImage::Format_RGB32);
        image.fill(QColor(0xFF3B81F4u));
        QBuffer buffer(&png_);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    request_[socket] += socket->readAll();
                    if (!request_[socket].contains("\r\n\r\n")) {
                        return;
                    }
                    request_.remove(socket);
                    ++answered;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: "
                        + QByteArray::number(png_.size()) + "\r\nConnection: close\r\n\r\n" + png_);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        if (!server_.listen(QHostAddress::LocalHost, 0)) {
            throw std::runtime_error("the picture server cannot listen");
        }
    }
    std::string address(std::int64_t id) const
    {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/products/"
            + std::to_string(id) + ".png";
    }
    int answered = 0;

private:
    QTcpServer server_;
    QByteArray png_;
    QHash<QTcpSocket*, QByteArray> request_;
};

// Gives every product of the data folder the pictures asked for, through the till's own
// storage layer, with the store's root closed afterwards.
void setProductPictures(
    const std::filesystem::path& dataFolder, ProductPictures pictures, const PictureServer* server)
{
    if (pictures == ProductPictures::asSeeded) {
        return;
    }
    bench::resetStoreRoot();
    nusk::initNusk(dataFolder);
    auto box = NuskBoxes::getProducts();
    std::vector<store::Key> keys;
    for (const store::Key& key : box.keys()) {
        keys.push_back(key);
    }
    std::vector<std::pair<store::Key, ProductModel>> batch;
    for (const store::Key& key : keys) {
        ProductModel p = *box.get(key);
        if (pictures == ProductPictures::none) {
            p.images.clear();
        } else {
            p.images = {ImageModel {p.id, true, server->address(key.asInt())}};
        }
        batch.emplace_back(key, std::move(p));
        if (batch.size() == 5000) {
            box.putAll(std::move(batch));
            batch.clear();
            drainTillEvents();
        }
    }
    box.putAll(std::move(batch));
    drainTillEvents();
    store::Nusk().close();
    drainTillEvents();
}

class TillWindow {
public:
    explicit TillWindow(
        ProductPictures pictures = ProductPictures::asSeeded, const PictureServer* server = nullptr)
        : home_("zorv-till-window")
    {
        bench::copyLargeShop(home_.path() / "data");
        setProductPictures(home_.path() / "data", pictures, server);
        bench::resetStoreRoot();
        registerFeatureScreens();
        window_ = startApplication(StartupOptions {home_.path() / "data", &device_});
        if (!runUntil(
                [&] { return top() && top()->objectName() == QLatin1String("AccessLevelPage"); })) {
            throw std::runtime_error("the access screen did not come");
        }
        window_->setWindowState(Qt::WindowNoState);
        window_->setFixedSize(1280, 1024);
        drainTillEvents();
        QApplication::setActiveWindow(window_.get());
        drainTillEvents();
    }
    ~TillWindow()
    {
        window_.reset();
        drainTillEvents();
        // The barcode buffer's wait runs out before the store closes.
        bool over = false;
        QTimer::singleShot(700, [&] { over = true; });
        runUntil([&] { return over; });
        store::Nusk().close();
        drainTillEvents();
    }

    QWidget* top() const
    {
        return AppNavigation::hasNavigator() ? AppNavigation::navigator().topRoute() : nullptr;
    }
    SellPage* sellPage() const { return qobject_cast<SellPage*>(top()); }
    MainWindow& window() const { return *window_; }

    // The access screen again, its sell level chosen and three digits of the PIN typed.
    void toPinPadWithThreeDigits()
    {
        spawn(AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::accessLevel)));
        AccessLevelPage* page = nullptr;
        AccessLevel* menu = nullptr;
        runUntil([&] {
            page = qobject_cast<AccessLevelPage*>(top());
            menu = page && page->view() ? page->view()->findChild<AccessLevel*>() : nullptr;
            return menu != nullptr && menu->isVisible();
        });
        QTest::mouseClick(menu->button(AccessLevelEnum::sell), Qt::LeftButton);
        PinCodeLevel* pad = nullptr;
        runUntil([&] {
            pad = page->view() ? page->view()->findChild<PinCodeLevel*>() : nullptr;
            return pad != nullptr && pad->isVisible();
        });
        pad_ = pad;
        drainTillEvents();
        for (int i = 0; i < 3; ++i) {
            typeDigit(pad, kPin[i] - '0');
            drainTillEvents();
        }
    }
    // The PIN's last digit; returns once the sell screen's grid has drawn its first frame.
    void typeLastDigitAndWaitForTheGrid()
    {
        PaintCounter grid;
        grid.watch = [](QWidget* w) {
            auto* view = qobject_cast<GridViewWidget*>(w->parentWidget());
            return view != nullptr && view->viewport() == w;
        };
        typeDigit(pad_.data(), kPin[3] - '0');
        runUntil([&] { return sellPage() != nullptr && grid.paints > 0; });
    }
    SellPage* openSellPage()
    {
        toPinPadWithThreeDigits();
        typeLastDigitAndWaitForTheGrid();
        runUntil([&] { return sellPage() && sellPage()->hasFocus(); });
        drainTillEvents();
        return sellPage();
    }

    static constexpr const char* kPin = "7048";

private:
    bench::ScratchFolder home_;
    FixedDevice device_;
    std::unique_ptr<MainWindow> window_;
    QPointer<PinCodeLevel> pad_;
};

// The saved sell screen: a fresh one (the grid on the categories) or one left on a category,
// whose grid holds every product.
void saveSellState(bool onAllProducts)
{
    SellState saved;
    if (onAllProducts) {
        const CategoryModel category = *NuskBoxes::getCategories().get(store::Key(1));
        saved = saved.copyWith({.status = SellStateStatus::product,
            .currentCategory = AnyCategoryModel(category),
            .categoryPath = std::vector<AnyCategoryModel> {category}});
    }
    NuskBoxes::getSellState().put(store::Key(0), SellStateNuskModel::fromState(saved));
    drainTillEvents();
}

// Whether every cell the grid shows has its picture (or has failed to get one).
bool shownPicturesSettled(GridViewWidget* grid)
{
    const auto [first, last] = grid->shownRows();
    for (int row = first; row <= last; ++row) {
        const QString address
            = grid->gridModel()->index(row).data(CatalogueGridModel::imageRole).toString();
        if (NetworkImageLoader::shared().status(address) == NetworkImageLoader::Status::loading) {
            return false;
        }
    }
    return true;
}

// An accepted PIN (its fourth digit) to the sell screen's first frame with its grid. Arg 0:
// the grid on the 1 000 categories; arg 1: restored on a category of all 100 000 products,
// none with an image path; arg 2: the same, every product with a picture of its own on a
// local server, loaded anew (empty caches) each time. pictures_ms counts from the first frame
// to the shown cells' pictures drawn.
void BM_PinAcceptedToSellScreenWithGrid(benchmark::State& state)
{
    const int arg = static_cast<int>(state.range(0));
    const bool allProducts = arg >= 1;
    const bool pictures = arg == 2;
    PictureServer server;
    TillWindow till(allProducts ? (pictures ? ProductPictures::localServer : ProductPictures::none)
                                : ProductPictures::asSeeded,
        &server);
    bench::ScratchFolder caches("zorv-image-caches");
    double cpu = 0;
    double longest = 0;
    double picturesMs = 0;
    int cacheRound = 0;
    for (auto _ : state) {
        state.PauseTiming();
        saveSellState(allProducts);
        if (pictures) {
            NetworkImageLoader::useCacheFolder(caches.path() / std::to_string(++cacheRound));
        }
        till.toPinPadWithThreeDigits();
        state.ResumeTiming();
        Stopwatch watch;
        till.typeLastDigitAndWaitForTheGrid();
        const double ms = watch.wallMs();
        cpu += watch.cpuMs();
        longest = std::max(longest, ms);
        state.SetIterationTime(ms / 1000);
        state.PauseTiming();
        GridViewWidget* grid = till.sellPage()->grid();
        const int rows = grid->gridModel()->rowCount();
        if (rows != (allProducts ? bench::kShopProducts : bench::kShopCategories)) {
            state.SkipWithError(("the grid shows " + std::to_string(rows) + " cells").c_str());
        }
        if (pictures) {
            const Stopwatch loading;
            if (!runUntil([&] { return shownPicturesSettled(grid); })) {
                state.SkipWithError("the shown pictures did not come");
            }
            drainTillEvents();
            picturesMs += ms + loading.wallMs();
        }
        drainTillEvents();
        state.ResumeTiming();
    }
    state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations());
    state.counters["longest_ms"] = longest;
    if (pictures) {
        state.counters["pictures_ms"] = picturesMs / static_cast<double>(state.iterations());
        state.counters["requests"] = server.answered / static_cast<double>(state.iterations());
    }
}
BENCHMARK(BM_PinAcceptedToSellScreenWithGrid)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Whether the current tab holds the line of a product and the order list has drawn since.
struct BasketLineWatch {
    BasketLineWatch(SellPage* page, std::int64_t id, Number before)
        : page(page)
        , id(id)
        , before(before)
    {
        paints.watch = [this](QWidget* w) {
            return w == this->page->orderList()->list()->viewport() && holds();
        };
    }
    bool holds() const
    {
        const Number* q = page->bloc().state().currentTab.basket.find(id);
        return q != nullptr && !(*q == before);
    }
    bool drawn() const { return holds() && paints.paints > 0; }
    SellPage* page;
    std::int64_t id;
    Number before;
    PaintCounter paints;
};

Number quantityOf(SellPage* page, std::int64_t id)
{
    const Number* q = page->bloc().state().currentTab.basket.find(id);
    return q ? *q : Number(std::int64_t {0});
}

struct WorkTotals {
    double wall = 0, cpu = 0, longestWall = 0, longestCpu = 0, alternative = 0;
    int n = 0;
    void add(const Stopwatch& w, double wallMs)
    {
        const double c = w.cpuMs();
        wall += wallMs;
        cpu += c;
        longestWall = std::max(longestWall, wallMs);
        longestCpu = std::max(longestCpu, c);
        ++n;
    }
    void report(benchmark::State& state) const
    {
        state.counters["mean_ms"] = wall / n;
        state.counters["mean_cpu_ms"] = cpu / n;
        state.counters["longest_ms"] = longestWall;
        state.counters["longest_cpu_ms"] = longestCpu;
        if (alternative > 0) {
            state.counters["sqlite_ms"] = alternative / n;
            state.counters["ratio_cpu_vs_sqlite"] = (cpu / n) / (alternative / n);
        }
    }
};

// A barcode typed by the scanner (thirteen digits and Enter) into the sell screen, until the
// basket line is drawn: the lookup, the stock write, the new state and the order list's frame.
void BM_ScanToBasketLineInTheWindow(benchmark::State& state)
{
    TillWindow till;
    saveSellState(false);
    SellPage* page = till.openSellPage();
    SqliteCopy sqlite;
    WorkTotals totals;
    std::int64_t id = 12345;
    for (auto _ : state) {
        id = (id * 7919 + 17) % bench::kShopProducts;
        const QString code = QString::fromStdString(bench::shopBarcode(id));
        BasketLineWatch line(page, id, quantityOf(page, id));
        Stopwatch watch;
        for (const QChar digit : code) {
            typeDigit(page, digit.digitValue());
        }
        QTest::keyClick(focusOr(page), Qt::Key_Return);
        runUntil([&] { return line.drawn(); }, 10);
        const double ms = watch.wallMs();
        totals.add(watch, ms);
        state.SetIterationTime(ms / 1000);
        state.PauseTiming();
        if (!line.drawn()) {
            state.SkipWithError("the scanned product has no line");
            break;
        }
        Stopwatch plain;
        sqlite.db->sellOneByBarcode(bench::shopBarcode(id));
        totals.alternative += plain.wallMs();
        page->bloc().add(SellRemoveProductEvent {*NuskBoxes::getProducts().get(store::Key(id))});
        drainTillEvents();
        state.ResumeTiming();
    }
    totals.report(state);
}
BENCHMARK(BM_ScanToBasketLineInTheWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100);

// Counts the size changes of a widget.
class GridResizes : public QObject {
public:
    explicit GridResizes(QWidget* grid) { grid->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            ++count;
        }
        return false;
    }
};

// A tap on a product cell of the grid (all 100 000 products shown) until its basket line is
// drawn, over a basket that grows to the twelve products in view.
void BM_TapToBasketLineInTheWindow(benchmark::State& state)
{
    TillWindow till;
    saveSellState(true);
    SellPage* page = till.openSellPage();
    GridViewWidget* grid = page->grid();
    SqliteCopy sqlite;
    WorkTotals totals;
    // How often the grid of 100 000 cells changes size (each change lays all cells out again).
    GridResizes resizes(grid);
    int row = 0;
    for (auto _ : state) {
        const std::optional<ProductModel> product = grid->gridModel()->productAt(row);
        const QPoint at = grid->cellRect(row).center();
        if (!product || !grid->viewport()->rect().contains(at)) {
            state.SkipWithError("no product cell in view");
            break;
        }
        BasketLineWatch line(page, product->id, quantityOf(page, product->id));
        Stopwatch watch;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        runUntil([&] { return line.drawn(); }, 10);
        const double ms = watch.wallMs();
        totals.add(watch, ms);
        state.SetIterationTime(ms / 1000);
        state.PauseTiming();
        if (!line.drawn()) {
            state.SkipWithError("the tapped product has no line");
            break;
        }
        Stopwatch plain;
        sqlite.db->sellOneByKey(product->id);
        totals.alternative += plain.wallMs();
        row = (row + 1) % 12;
        drainTillEvents();
        state.ResumeTiming();
    }
    totals.report(state);
    state.counters["grid_resizes"] = resizes.count;
}
BENCHMARK(BM_TapToBasketLineInTheWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100);

// The product search of the sell screen (Ctrl+S) over 100 000 names: one typed character
// until the list has drawn its new rows. Arg 0: "ш" (12 500 rows, Cyrillic folded to lower
// case); 1: "7" (41 000 rows); 2: the "4" of "704", which narrows the rows of "70".
void BM_SearchKeystrokeInTheWindow(benchmark::State& state)
{
    struct Case {
        const char* before;
        const char* typed;
    };
    static const Case cases[] = {{"", "ш"}, {"", "7"}, {"70", "4"}};
    const Case& c = cases[state.range(0)];
    const QString before = QString::fromUtf8(c.before);
    const QChar typed = QString::fromUtf8(c.typed)[0];
    TillWindow till;
    saveSellState(false);
    SellPage* page = till.openSellPage();
    SqliteCopy sqlite;
    WorkTotals totals;
    double openMs = 0;
    double filterMs = 0;
    double resetMs = 0;
    double repaintMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Stopwatch open;
        QTest::keyClick(focusOr(page), Qt::Key_S, Qt::ControlModifier);
        ProductSearchDialog* dialog = nullptr;
        runUntil([&] {
            dialog = qobject_cast<ProductSearchDialog*>(till.top());
            return dialog && QApplication::focusWidget() == dialog->field();
        });
        drainTillEvents();
        openMs += open.wallMs();
        // The keystroke at rest: the overlay's fade and the keys' grow-in (150 ms) are over.
        bool settled = false;
        QTimer::singleShot(300, [&] { settled = true; });
        runUntil([&] { return settled; });
        for (const QChar letter : before) {
            typeLetter(dialog->field(), letter);
            drainTillEvents();
        }
        const int rowsBefore = dialog->list()->model()->rowCount();
        PaintCounter list;
        list.watch = [view = QPointer<QListView>(dialog->list()), rowsBefore](QWidget* w) {
            return view && w == view->viewport() && view->model()->rowCount() != rowsBefore;
        };
        double resetBegan = 0;
        double resetDone = 0;
        Stopwatch watch;
        const auto about = QObject::connect(dialog->list()->model(),
            &QAbstractItemModel::modelAboutToBeReset, [&] { resetBegan = watch.wallMs(); });
        const auto reset = QObject::connect(dialog->list()->model(),
            &QAbstractItemModel::modelReset, [&] { resetDone = watch.wallMs(); });
        state.ResumeTiming();
        watch = Stopwatch {};
        typeLetter(dialog->field(), typed);
        runUntil([&] { return list.paints > 0; }, 10);
        const double ms = watch.wallMs();
        totals.add(watch, ms);
        state.SetIterationTime(ms / 1000);
        state.PauseTiming();
        QObject::disconnect(about);
        QObject::disconnect(reset);
        filterMs += resetBegan;
        resetMs += resetDone - resetBegan;
        const int rows = dialog->list()->model()->rowCount();
        if (rows == rowsBefore || rows == 0) {
            state.SkipWithError("the keystroke did not narrow the list");
            break;
        }
        Stopwatch repaint;
        dialog->list()->viewport()->repaint();
        repaintMs += repaint.wallMs();
        Stopwatch plain;
        benchmark::DoNotOptimize(sqlite.db->namesHolding((before + typed).toStdString()));
        totals.alternative += plain.wallMs();
        state.counters["rows"] = rows;
        QTest::keyClick(dialog->field(), Qt::Key_Escape);
        runUntil([&] { return till.sellPage() != nullptr && page->hasFocus(); });
        drainTillEvents();
        state.ResumeTiming();
    }
    totals.report(state);
    state.counters["dialog_open_ms"] = openMs / static_cast<double>(state.iterations());
    state.counters["key_to_filtered_ms"] = filterMs / static_cast<double>(state.iterations());
    state.counters["model_reset_ms"] = resetMs / static_cast<double>(state.iterations());
    state.counters["list_repaint_ms"] = repaintMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SearchKeystrokeInTheWindow)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// ------------------------------------------------------------------------------------------
// The receipt of a 50-line sale of the shop's products, the shop's boxes open.

OrderModel tillFiftyLineSale()
{
    OrderModel order;
    order.externalId = "ZV-0042";
    order.createdAt = "2026-12-15 09:05:07.000";
    order.type = ValueLabelModel {"sale", ""};
    auto products = NuskBoxes::getProducts();
    for (int i = 0; i < 50; ++i) {
        const ProductModel product = *products.get(store::Key(static_cast<std::int64_t>(i * 1999)));
        order.items.push_back(product.toOrderItem(i % 3 ? Number(2) : Number(1.25)));
        order.totalPrice += order.items.back().totalPrice;
    }
    order.payments = {OrderPaymentTypeModel {0, "Naqt", "cash", order.totalPrice}};
    return order;
}

// The same receipt the plain Qt way: one HTML table laid out by a text document and printed
// to a PDF writer of the same paper width.
QByteArray textDocumentReceipt(const OrderModel& order)
{
    QString html = QStringLiteral("<h3 align=center>%1</h3><p>%2</p><table width=100%>")
                       .arg(QString::fromStdString(order.externalId),
                           QString::fromStdString(order.createdAt));
    for (const OrderItemModel& item : order.items) {
        html += QStringLiteral(
            "<tr><td>%1</td><td align=right>%2 x %3</td><td align=right>%4</td></tr>")
                    .arg(QString::fromStdString(item.productName))
                    .arg(item.quantity.toDouble())
                    .arg(item.price / 100)
                    .arg(item.totalPrice / 100);
    }
    html += QStringLiteral("</table><p align=right><b>%1</b></p>").arg(order.totalPrice / 100);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QSizeF(80, 297), QPageSize::Millimeter));
    writer.setResolution(720);
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Calibri"), 8));
    document.setHtml(html);
    document.print(&writer);
    return bytes;
}

void BM_ReceiptPdfOfFiftyLinesWithTheShopOpen(benchmark::State& state)
{
    bench::ScratchFolder folder("zorv-till-receipt");
    bench::copyLargeShop(folder.path() / "data");
    bench::resetStoreRoot();
    nusk::initNusk(folder.path() / "data");
    PdfTextFontStyleDataSource::ensureLoaded();
    const OrderModel order = tillFiftyLineSale();
    double cpu = 0;
    double plainCpu = 0;
    for (auto _ : state) {
        Stopwatch watch;
        benchmark::DoNotOptimize(SellReceipt::generate(order, PdfPageFormat::forPaperSize(80)));
        state.SetIterationTime(watch.wallMs() / 1000);
        cpu += watch.cpuMs();
        state.PauseTiming();
        Stopwatch plain;
        benchmark::DoNotOptimize(textDocumentReceipt(order));
        plainCpu += plain.cpuMs();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpu / n;
    state.counters["text_document_cpu_ms"] = plainCpu / n;
    state.counters["ratio_cpu"] = cpu / plainCpu;
    store::Nusk().close();
    drainTillEvents();
}
BENCHMARK(BM_ReceiptPdfOfFiftyLinesWithTheShopOpen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

} // namespace
} // namespace zorv

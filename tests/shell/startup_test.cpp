// Start-up for real on the offscreen platform, in a private data folder: the boxes, the
// start-up preferences, the window, the splash's routing, the language, and a second copy
// that must not start on the same folder.
#include "app/app.h"
#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "app/navigation/app_navigator.h"
#include "app/page_registry.h"
#include "app/startup/startup.h"
#include "app/startup/startup_notices.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/payment/data/models/order_model.h"
#include "l10n/app_localizations.h"
#include "storage/nusk/nusk_boxes.h"
#include "store/binary/crc32.h"
#include "store/nusk.h"
#include "utils/format/size_config.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "utils/time/manual_clock.h"

#include "gallery.h"
#include "shell_test_support.h"
#include "store/faulty_file_system.h"
#include "support/box_frames.h"
#include "support/build_folders.h"
#include "support/faulty_box_files.h"
#include "support/temp_dir.h"
#include "wait_until.h"
#include "widget_input.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <mutex>
#include <optional>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace zorv {
namespace {

class FixedDevice final : public DeviceInfoSource {
public:
    bool fails = false;
    DeviceData read() override
    {
        if (fails) {
            throw std::runtime_error("no device information here");
        }
        return DeviceData {
            "TILL-01", 8, 16384, "Windows 10 Pro", "{8F1A2B3C-0000-4A4A-9B9B-1234567890AB}"};
    }
};

class StartupTest : public ::testing::Test {
protected:
    void TearDown() override { stop(); }

    // The data folder the program itself uses with XDG_DATA_HOME at home.
    std::filesystem::path dataFolder() const { return home / "ZorvPosKesto" / "cache"; }

    void start()
    {
        window = startApplication(StartupOptions {dataFolder(), &device});
        test::drainEvents(); // the window is shown from the event loop
    }
    void stop()
    {
        window.reset();
        test::drainEvents();
    }
    QStringList pageNames() const
    {
        QStringList names;
        for (auto* w : window->app().navigator().routeWidgets()) {
            names << w->objectName();
        }
        return names;
    }

    test::TempDir home;
    FixedDevice device;
    ManualClock clock;
    std::unique_ptr<MainWindow> window;
};

TEST_F(StartupTest, AFirstStartOpensTheBoxesWritesThePreferencesAndShowsTheTitledWindow)
{
    {
        ScopedClock scoped(clock);
        start();
        for (const char* folder : {"finance_operations", "sell_state", "remote_orders",
                 "socket_message_models", "payment_types", "clients", "orders", "products",
                 "categories", "brands", "employee", "printers", "local_category", "prefs"}) {
            EXPECT_TRUE(std::filesystem::is_directory(dataFolder() / folder)) << folder;
        }
        EXPECT_TRUE(Pref::getBool(PrefKeys::printer_required));
        EXPECT_EQ(Pref::getString(PrefKeys::computerName, ""), "TILL-01");
        EXPECT_EQ(Pref::getString(PrefKeys::device_name, ""), "Windows 10 Pro");
        EXPECT_EQ(Pref::getString(PrefKeys::device_id, ""), "8F1A2B3C-0000-4A4A-9B9B-1234567890AB");
        EXPECT_EQ(Pref::getString(PrefKeys::device_info, ""),
            "{numberOfCores: 8, computerName: TILL-01, systemMemoryInMegabytes: 16384}");

        EXPECT_EQ(window->windowTitle(), QStringLiteral("Zorv POS"));
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(pageNames(), QStringList {"Wrapper"});
        // The splash shows only the logo, the same in both languages.
        test::saveToGallery(window->grab().toImage(), QStringLiteral("startup_splash"));
        // A first start is in Uzbek.
        EXPECT_EQ(LanguageProvider::instance()->index(), 1);

        clock.advance(499ms);
        EXPECT_EQ(pageNames(), QStringList {"Wrapper"});
        clock.advance(1ms);
        EXPECT_EQ(pageNames(), QStringList {"AuthPage"});
        EXPECT_FALSE(AppNavigation::pop()) << "the splash cannot be reached again";
        stop();
    }
    EXPECT_FALSE(store::Nusk().isBoxOpen("prefs")) << "closing the frame closes the store";
}

TEST_F(StartupTest, WhenSignedInTheSplashOpensTheAccessScreenInRealTime)
{
    start();
    Pref::setBool(PrefKeys::authentication_bool, true);
    stop();

    start();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return pageNames() == QStringList {"AccessLevelPage"}; }, 5000))
        << pageNames().join(",").toStdString();
    EXPECT_TRUE(Pref::getBool(PrefKeys::printer_required));
}

TEST_F(StartupTest, WithoutDeviceInformationTheDevicePreferencesKeepTheirValues)
{
    device.fails = true;
    start();
    EXPECT_EQ(Pref::getString(PrefKeys::computerName, "absent"), "absent");
    EXPECT_EQ(Pref::getString(PrefKeys::device_info, "absent"), "absent");
    EXPECT_TRUE(Pref::getBool(PrefKeys::printer_required));
    Pref::setString(PrefKeys::device_id, "kept");
    stop();
    start();
    EXPECT_EQ(Pref::getString(PrefKeys::device_id, ""), "kept");
}

TEST_F(StartupTest, SwitchingTheLanguageChangesTheTextsAtOnceAndIsKept)
{
    start();
    auto& language = *LanguageProvider::instance();
    int notified = 0;
    QObject::connect(&language, &LanguageProvider::changed, [&] { ++notified; });
    EXPECT_EQ(AppLocalizations::of()->cancel(), QStringLiteral("Bekor qilish"));

    language.changeLanguage(1); // already Uzbek: nothing
    language.changeLanguage(5); // not a language: nothing
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(Pref::getInt(PrefKeys::language_key, -1), -1);

    language.changeLanguage(0);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(AppLocalizations::of()->cancel(), QStringLiteral("Отмена"));
    EXPECT_EQ(AppLocalizations::text("Kassa", "Касса"), QStringLiteral("Касса"));
    EXPECT_EQ(Pref::getInt(PrefKeys::language_key, -1), 0);

    stop();
    start();
    EXPECT_EQ(LanguageProvider::instance()->index(), 0) << "the next start is in Russian";
    EXPECT_EQ(AppLocalizations::of()->ochirish(), QStringLiteral("Удалить"));
}

TEST_F(StartupTest, ScaledSizesFollowTheWindowWhenItIsResized)
{
    start();
    window->setWindowState(Qt::WindowNoState);
    for (const QSize size : {QSize(1920, 1080), QSize(1280, 1024)}) {
        window->app().resize(size);
        EXPECT_DOUBLE_EQ(SizeConfig::instance().screenWidth(), size.width());
        EXPECT_DOUBLE_EQ(SizeConfig::instance().screenHeight(), size.height());
        EXPECT_EQ(window->app().navigator().size(), size);
    }
    EXPECT_DOUBLE_EQ(getV(52), 52.0);
}

// Runs the program itself on the data folder under `home`, as a second copy would.
std::pair<int, QString> runProgram(const std::filesystem::path& home)
{
    QProcess program;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(home.string()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QString::fromStdString((test::buildFolder() / "zorv-pos").string()), {});
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        return {-1, QStringLiteral("did not end")};
    }
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardError())};
}

TEST_F(StartupTest, ASecondCopyOnTheSameDataFolderExitsWithTheCauseAndTheFirstKeepsItsLock)
{
    ASSERT_TRUE(std::filesystem::exists(test::buildFolder() / "zorv-pos"))
        << "build the program before its tests";
    start();
    const auto prefsFile = dataFolder() / "prefs" / "prefs.nusk";
    const auto sizeBefore = std::filesystem::file_size(prefsFile);

    const auto [status, err] = runProgram(home.path());
    EXPECT_NE(status, 0);
    EXPECT_TRUE(err.contains(QStringLiteral("cannot start"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("lock"), Qt::CaseInsensitive)) << err.toStdString();
    EXPECT_EQ(std::filesystem::file_size(prefsFile), sizeBefore) << "the second copy wrote";

    // The first copy goes on with its boxes; a third copy is refused the same way.
    EXPECT_NO_THROW(Pref::setBool(PrefKeys::askForCount, true));
    EXPECT_NE(runProgram(home.path()).first, 0);
}

// Whether the file holds these bytes (a key of a box file is stored as its text).
bool fileHolds(const std::filesystem::path& file, std::string_view bytes)
{
    std::ifstream in(file, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.find(bytes) != std::string::npos;
}

// A preference of another kind than its readers' (from another version, or a file put back from
// elsewhere) reads as the key's default: the program itself starts on such a folder, routes to
// the sign-in page (which writes its own preferences when it opens) and tells the key on
// standard error.
TEST(StartupOfTheProgram, APreferenceOfAnotherKindReadsAsItsDefaultAndTheTillStarts)
{
    ASSERT_TRUE(std::filesystem::exists(test::buildFolder() / "zorv-pos"))
        << "build the program before its tests";
    struct Case {
        const char* key;
        store::Value stored;
    };
    const Case cases[] = {{PrefKeys::language_key, store::Value(std::string("1"))},
        {PrefKeys::language_key, store::Value(1.0)},
        {PrefKeys::authentication_bool, store::Value(std::string("true"))},
        {PrefKeys::is_dark_mode, store::Value(std::int64_t {1})}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " as " + c.stored.typeName());
        test::TempDir home;
        const auto prefsFolder = home.path() / "ZorvPosKesto" / "cache" / "prefs";
        store::Nusk().openBox<store::Value>("prefs", prefsFolder).put(c.key, c.stored);
        store::Nusk().close();
        const auto prefsFile = prefsFolder / "prefs.nusk";
        ASSERT_FALSE(fileHolds(prefsFile, PrefKeys::current_token_for_headers));

        QProcess program;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(home.path().string()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QString::fromStdString((test::buildFolder() / "zorv-pos").string()), {});
        ASSERT_TRUE(program.waitForStarted(30000));
        QString err;
        const bool signIn = test::waitUntil(
            [&] {
                program.waitForReadyRead(10);
                err += QString::fromUtf8(program.readAllStandardError());
                return program.state() != QProcess::Running
                    || fileHolds(prefsFile, PrefKeys::current_token_for_headers);
            },
            120000);
        EXPECT_EQ(program.state(), QProcess::Running) << "the till stopped: " << err.toStdString();
        EXPECT_TRUE(signIn) << "the sign-in page never opened";
        program.kill();
        program.waitForFinished();
        err += QString::fromUtf8(program.readAllStandardError());
        EXPECT_FALSE(err.contains(QStringLiteral("cannot start"))) << err.toStdString();
        EXPECT_TRUE(err.contains(
            QStringLiteral("the preference %1 holds a %2")
                .arg(QString::fromLatin1(c.key), QString::fromStdString(c.stored.typeName()))))
            << err.toStdString();
    }
}

TEST_F(StartupTest, ABoxThatCannotOpenStopsStartUpNamingItAndWritesNothing)
{
    start();
    stop();
    const auto prefsFile = dataFolder() / "prefs" / "prefs.nusk";
    const auto sizeBefore = std::filesystem::file_size(prefsFile);
    // Someone else holds the lock of the orders box.
    const auto lockPath = dataFolder() / "orders" / "orders.lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);

    try {
        start();
        ADD_FAILURE() << "start-up went on without the orders box";
    } catch (const StartupError& e) {
        const std::string what = e.what();
        EXPECT_TRUE(what.starts_with("The data cannot be opened: ")) << what;
        EXPECT_NE(what.find("\"orders\""), std::string::npos) << what;
    }
    ::close(fd);
    EXPECT_FALSE(store::Nusk().isBoxOpen("prefs")) << "nothing stays open to write to";
    EXPECT_EQ(std::filesystem::file_size(prefsFile), sizeBefore);
    EXPECT_FALSE(AppNavigation::hasNavigator()) << "no frame was started";
}

// Holds the opening of one box on the thread that opens it, at the taking of its lock, until
// the test lets it go.
class HeldBoxOpening {
public:
    explicit HeldBoxOpening(std::string lockFileName)
    {
        files->onCall = [this, call = "lock " + lockFileName](const std::string& made) {
            if (made == call) {
                std::unique_lock lock(mutex_);
                reached_ = true;
                // Bounded, so a start that waits for this box before its splash fails the
                // test rather than hanging it.
                changed_.wait_for(lock, 30s, [this] { return released_; });
            }
        };
        store::Nusk().setFileSystem(files);
    }
    ~HeldBoxOpening()
    {
        release();
        files->onCall = {};
        store::Nusk().setFileSystem({});
    }
    HeldBoxOpening(const HeldBoxOpening&) = delete;
    HeldBoxOpening& operator=(const HeldBoxOpening&) = delete;

    bool reached()
    {
        std::lock_guard lock(mutex_);
        return reached_;
    }
    void release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

    std::shared_ptr<store::test::FaultyFileSystem> files
        = std::make_shared<store::test::FaultyFileSystem>();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    bool released_ = false;
};

// Notes the splash's first paint, wherever its window comes from.
class SplashPaintWatch : public QObject {
public:
    SplashPaintWatch() { qApp->installEventFilter(this); }
    ~SplashPaintWatch() override { qApp->removeEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("Wrapper")) {
            painted = true;
        }
        return false;
    }
};

MainWindow* shownWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<MainWindow*>(widget)) {
            return window;
        }
    }
    return nullptr;
}

// Runs `during` from the event loop of the start itself, once the splash is drawn while the
// held box is still opening.
void whileTheBoxIsHeld(HeldBoxOpening& held, SplashPaintWatch& splash, std::function<void()> during)
{
    QTimer::singleShot(0, [&held, &splash, during = std::move(during)] {
        const bool reached
            = test::waitUntil([&] { return splash.painted && held.reached(); }, 20000);
        EXPECT_TRUE(reached) << "the splash was not drawn while the box was opening";
        during();
        held.release();
    });
}

TEST_F(StartupTest, TheSplashIsDrawnWhileTheLargeBoxesOpenAndGoesOnOnlyOnceTheyAreOpen)
{
    ScopedClock scoped(clock);
    HeldBoxOpening held("products.lock");
    SplashPaintWatch splash;
    bool ran = false;
    whileTheBoxIsHeld(held, splash, [&] {
        ran = true;
        // The splash's wait has begun while the box opens.
        ASSERT_TRUE(test::waitUntil([&] { return clock.pending() > 0; }, 20000));
        MainWindow* shown = shownWindow();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        // The preferences the frame reads are open; the boxes opening beside them cannot be
        // fetched yet, those before products in the order neither, and nothing is written.
        EXPECT_TRUE(store::Nusk().isBoxOpen("prefs"));
        for (const char* box : {"orders", "products", "categories"}) {
            EXPECT_FALSE(store::Nusk().isBoxOpen(box)) << box;
        }
        EXPECT_FALSE(Pref::getBool(PrefKeys::printer_required));
        EXPECT_EQ(Pref::getString(PrefKeys::computerName, "absent"), "absent");
        // The splash's 500 ms run out first: it stays until the boxes are open.
        clock.advance(500ms);
        test::drainEvents();
        ASSERT_EQ(shown->app().navigator().routeWidgets().size(), 1);
        EXPECT_EQ(shown->app().navigator().routeWidgets().front()->objectName(),
            QStringLiteral("Wrapper"));
    });
    start();
    ASSERT_TRUE(ran);
    for (const char* box : {"finance_operations", "orders", "products", "categories", "prefs"}) {
        EXPECT_TRUE(store::Nusk().isBoxOpen(box)) << box;
    }
    EXPECT_TRUE(Pref::getBool(PrefKeys::printer_required));
    EXPECT_EQ(Pref::getString(PrefKeys::computerName, ""), "TILL-01");
    EXPECT_EQ(pageNames(), QStringList {"AuthPage"}) << "the splash goes on once they are open";
    EXPECT_NO_THROW(NuskBoxes::getProducts().length());
}

TEST_F(StartupTest, ABoxThatFailsBehindTheShownSplashStopsTheStartWithNothingWritten)
{
    start();
    stop();
    const auto prefsFile = dataFolder() / "prefs" / "prefs.nusk";
    const auto sizeBefore = std::filesystem::file_size(prefsFile);
    int productsLock = -1;
    {
        HeldBoxOpening held("products.lock");
        SplashPaintWatch splash;
        // Another copy takes the products box's lock while this one draws its splash.
        whileTheBoxIsHeld(held, splash, [&] {
            productsLock = ::open(
                (dataFolder() / "products" / "products.lock").c_str(), O_RDWR | O_CREAT, 0644);
            ASSERT_GE(productsLock, 0);
            ASSERT_EQ(::flock(productsLock, LOCK_EX | LOCK_NB), 0);
        });
        try {
            start();
            ADD_FAILURE() << "start-up went on without the products box";
        } catch (const StartupError& e) {
            EXPECT_EQ(e.failure(), nusk::StorageFailure::inUse);
            EXPECT_EQ(e.boxName(), "products");
            EXPECT_TRUE(std::string(e.what()).starts_with("The data cannot be opened: "))
                << e.what();
            EXPECT_TRUE(e.refusalText().uz.contains(
                QString::fromUtf8("Nima qilish kerak: ochiq Zorv POS oynasiga o'ting.")));
        }
        EXPECT_TRUE(splash.painted);
    }
    ::close(productsLock);
    EXPECT_EQ(shownWindow(), nullptr) << "the splash's window went with the start";
    EXPECT_FALSE(AppNavigation::hasNavigator());
    EXPECT_FALSE(store::Nusk().isBoxOpen("prefs"));
    EXPECT_EQ(std::filesystem::file_size(prefsFile), sizeBefore);
    // The boxes opened before it let go of their locks: another copy can take them.
    for (const char* folder : {"orders", "prefs"}) {
        const int fd = ::open((dataFolder() / folder / (std::string(folder) + ".lock")).c_str(),
            O_RDWR | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << folder;
        ::close(fd);
    }
}

std::vector<char> fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, const std::vector<char>& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The side file a repair of the box in this folder left.
std::filesystem::path sideFileOf(const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".nusk.cutoff-") != std::string::npos) {
            return entry.path();
        }
    }
    return {};
}

// Holds what is written to standard error while it lives.
class CapturedStandardError {
public:
    CapturedStandardError()
        : previous_(std::cerr.rdbuf(text_.rdbuf()))
    { }
    ~CapturedStandardError() { std::cerr.rdbuf(previous_); }
    std::string text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* previous_;
};

TEST_F(StartupTest, ARepairedBoxIsToldInBothLanguagesBeforeTheFirstScreen)
{
    ScopedClock scoped(clock);
    start();
    for (int i = 1; i <= 3; ++i) {
        OrderModel order;
        order.externalId = "ZV-000" + std::to_string(i);
        NuskBoxes::getOrders().add(order);
    }
    stop();
    const auto ordersFile = dataFolder() / "orders" / "orders.nusk";
    auto bytes = fileBytes(ordersFile);
    const auto starts = test::frameStarts(bytes);
    ASSERT_EQ(starts.size(), 3u);
    bytes[starts[1] + 20] ^= 0x04; // the second sale
    writeBytes(ordersFile, bytes);

    CapturedStandardError standardError;
    start();
    EXPECT_NE(standardError.text().find("Box \"orders\""), std::string::npos)
        << standardError.text();
    EXPECT_NE(standardError.text().find("2 records kept, 1 set aside"), std::string::npos)
        << standardError.text();
    clock.advance(500ms);
    test::drainEvents();
    ASSERT_EQ(pageNames(), (QStringList {"Wrapper", "StartupRepairNotice"}));
    auto* notice = window->findChild<StartupRepairNotice*>();
    ASSERT_NE(notice, nullptr);
    const QString sideFile = QString::fromStdString(sideFileOf(dataFolder() / "orders").string());
    ASSERT_FALSE(sideFile.isEmpty());
    for (const QString& expected :
        {QString::fromUtf8(
             "Buyurtmalar (orders): 2 ta yozuv saqlandi, 1 ta yozuv ajratib qo'yildi."),
            QString::fromUtf8("o'chirilgan yozuv yana paydo bo'lishi mumkin"), sideFile}) {
        EXPECT_TRUE(notice->text().uz.contains(expected)) << expected.toStdString();
    }
    for (const QString& expected :
        {QString::fromUtf8("Заказы (orders): сохранено записей — 2, отложено — 1."),
            QString::fromUtf8("удалённая запись может появиться снова"), sideFile}) {
        EXPECT_TRUE(notice->text().ru.contains(expected)) << expected.toStdString();
    }
    for (const test::ScreenSize screen : test::kScreens) {
        window->setWindowState(Qt::WindowNoState);
        window->resize(screen.width, screen.height);
        test::drainEvents();
        test::saveToGallery(
            window->grab().toImage(), QStringLiteral("startup_repair_notice_") + screen.name());
    }

    // The start goes on once the cashier has read it, with the sound sales.
    test::key(QApplication::focusWidget(), Qt::Key_Return);
    test::drainEvents();
    EXPECT_EQ(pageNames(), QStringList {"AuthPage"});
    EXPECT_EQ(NuskBoxes::getOrders().length(), 2u);
    stop();

    // The box was written back clean: the next start has nothing to tell.
    start();
    clock.advance(500ms);
    test::drainEvents();
    EXPECT_EQ(pageNames(), QStringList {"AuthPage"});
}

TEST_F(StartupTest, TheRefusalSaysInBothLanguagesWhatWentWrongAndWhatToDo)
{
    // Another copy holds the lock of the orders box; then a box holding a record this
    // program cannot read.
    start();
    stop();
    const auto lockPath = dataFolder() / "orders" / "orders.lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    std::optional<StartupError> inUse;
    try {
        start();
    } catch (const StartupError& e) {
        inUse = e;
    }
    ::close(fd);
    ASSERT_TRUE(inUse);
    EXPECT_EQ(inUse->failure(), nusk::StorageFailure::inUse);

    // A frame with a good checksum and a type number no adapter has.
    std::vector<char> frame = {14, 0, 0, 0, 0, 0, 0, 0, 0, 13};
    const std::uint32_t crc = store::Crc32::compute(
        {reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size()});
    for (int i = 0; i < 4; ++i) {
        frame.push_back(static_cast<char>(crc >> (8 * i)));
    }
    writeBytes(dataFolder() / "products" / "products.nusk", frame);
    std::optional<StartupError> unreadable;
    try {
        start();
    } catch (const StartupError& e) {
        unreadable = e;
    }
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(unreadable->failure(), nusk::StorageFailure::damaged);
    EXPECT_NE(std::string(unreadable->what()).find("unknown typeId: 13"), std::string::npos)
        << "the engine's detail is kept for standard error";

    const struct {
        const char* name;
        const StartupError& error;
        QString uz;
        QString ru;
    } cases[] = {
        {"in_use", *inUse, QString::fromUtf8("Nima qilish kerak: ochiq Zorv POS oynasiga o'ting."),
            QString::fromUtf8("Что делать: перейдите в открытое окно Zorv POS.")},
        {"unreadable", *unreadable,
            QString::fromUtf8(
                "«Mahsulotlar (products)» ma'lumotlari dastur o'qiy olmaydigan yozuvni"),
            QString::fromUtf8(
                "Данные «Товары (products)» содержат запись, которую программа не может")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BilingualText text = c.error.refusalText();
        EXPECT_TRUE(text.uz.startsWith(QString::fromUtf8("Zorv POS ishga tushmadi.")))
            << text.uz.toStdString();
        EXPECT_TRUE(text.ru.startsWith(QString::fromUtf8("Zorv POS не запустился.")))
            << text.ru.toStdString();
        EXPECT_TRUE(text.uz.contains(c.uz)) << text.uz.toStdString();
        EXPECT_TRUE(text.ru.contains(c.ru)) << text.ru.toStdString();
        EXPECT_FALSE(text.uz.contains(QStringLiteral("NuskError"))
            || text.uz.contains(QStringLiteral("lock")));

        bool closed = false;
        StartupRefusalWindow refusal(text, [&] { closed = true; });
        refusal.resize(900, 760);
        refusal.show();
        test::drainEvents();
        test::saveToGallery(refusal.grab().toImage(),
            QStringLiteral("startup_refusal_") + QString::fromUtf8(c.name));
        test::click(refusal.closeButton()->tap());
        EXPECT_TRUE(closed);
        EXPECT_FALSE(refusal.isVisible());
    }
}

// The preferences written at every start go to the disk: when one cannot be written the
// start stops with the cause and the data folder named, the store let go and no window left.
TEST_F(StartupTest, AStartUpWriteThatFailsStopsTheStartNamingTheCauseAndTheDataFolder)
{
    start();
    stop();
    const QString folder = QString::fromStdString(dataFolder().string());
    const struct {
        const char* key;
        std::errc error;
        nusk::StorageFailure failure;
        QString uz;
        QString ru;
    } cases[] = {
        {"printer_required", std::errc::no_space_on_device, nusk::StorageFailure::noSpace,
            QString::fromUtf8("Diskda bo'sh joy qolmagan."),
            QString::fromUtf8("На диске не осталось места.")},
        {"isSendOrdersInProgress", std::errc::no_space_on_device, nusk::StorageFailure::noSpace,
            QString::fromUtf8("Diskda bo'sh joy qolmagan."),
            QString::fromUtf8("На диске не осталось места.")},
        {"computerName", std::errc::no_space_on_device, nusk::StorageFailure::noSpace,
            QString::fromUtf8("Diskda bo'sh joy qolmagan."),
            QString::fromUtf8("На диске не осталось места.")},
        {"printer_required", std::errc::io_error, nusk::StorageFailure::other,
            QString::fromUtf8("«Sozlamalar (prefs)» ma'lumotlarini diskka yozib bo'lmadi."),
            QString::fromUtf8("Не удалось записать данные «Настройки (prefs)» на диск.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.error == std::errc::io_error ? ", io error" : ""));
        std::optional<StartupError> refused;
        {
            test::FaultyBoxFiles faulty;
            faulty.files->failWith = c.error;
            faulty.files->failWrite = [key = std::string(c.key)](const std::filesystem::path& file,
                                          std::span<const std::uint8_t> bytes) {
                return test::FaultyBoxFiles::ofBox(file, "prefs")
                    && test::FaultyBoxFiles::holds(bytes, key);
            };
            try {
                start();
            } catch (const StartupError& e) {
                refused = e;
            }
        }
        ASSERT_TRUE(refused) << "the start went on";
        EXPECT_EQ(refused->failure(), c.failure);
        EXPECT_EQ(refused->boxName(), "prefs");
        const BilingualText text = refused->refusalText();
        EXPECT_TRUE(text.uz.contains(c.uz)) << text.uz.toStdString();
        EXPECT_TRUE(text.ru.contains(c.ru)) << text.ru.toStdString();
        for (const QString& language : {text.uz, text.ru}) {
            EXPECT_TRUE(language.contains(folder)) << language.toStdString();
            EXPECT_FALSE(language.contains(QString::fromUtf8("«»"))) << language.toStdString();
        }
        EXPECT_FALSE(text.uz.contains(QString::fromUtf8("ochib bo'lmadi"))) << "it was opened";
        EXPECT_FALSE(store::Nusk().isBoxOpen("prefs")) << "nothing stays open to write to";
        EXPECT_EQ(shownWindow(), nullptr);
        EXPECT_FALSE(AppNavigation::hasNavigator());
    }

    // With room on the disk again the next start goes through.
    start();
    EXPECT_TRUE(Pref::getBool(PrefKeys::printer_required));
    EXPECT_EQ(Pref::getString(PrefKeys::computerName, ""), "TILL-01");
}

// A folder where a box file should be, or a file where a folder should be: the refusal names
// what is in the way, not an unreadable record.
TEST_F(StartupTest, SomethingWhereABoxFileOrFolderShouldBeIsNamedInTheRefusal)
{
    start();
    stop();
    const struct {
        const char* name;
        std::filesystem::path inTheWay;
        bool folder; // a folder in the way of a file; else a file in the way of a folder
        std::string box;
    } cases[] = {
        {"a folder for the box file", dataFolder() / "products" / "products.nusk", true,
            "products"},
        {"a folder for the lock file", dataFolder() / "orders" / "orders.lock", true, "orders"},
        {"a file for the box folder", dataFolder() / "employee", false, "employees"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The lock file goes with the box that held it; the others are kept aside meanwhile.
        const auto saved = c.inTheWay.parent_path() / "saved";
        const bool existed = std::filesystem::exists(c.inTheWay);
        if (existed) {
            std::filesystem::rename(c.inTheWay, saved);
        }
        if (c.folder) {
            std::filesystem::create_directories(c.inTheWay / "something");
        } else {
            std::ofstream(c.inTheWay) << "not a folder";
        }
        std::optional<StartupError> refused;
        try {
            start();
        } catch (const StartupError& e) {
            refused = e;
        }
        std::filesystem::remove_all(c.inTheWay);
        if (existed) {
            std::filesystem::rename(saved, c.inTheWay);
        }
        ASSERT_TRUE(refused) << "the start went on";
        EXPECT_EQ(refused->boxName(), c.box);
        const BilingualText text = refused->refusalText();
        const QString path = QString::fromStdString(c.inTheWay.string());
        EXPECT_TRUE(text.uz.contains(path)) << text.uz.toStdString();
        EXPECT_TRUE(text.ru.contains(path)) << text.ru.toStdString();
        EXPECT_TRUE(text.uz.contains(c.folder ? QString::fromUtf8("joyda papka turibdi")
                                              : QString::fromUtf8("joyda fayl turibdi")))
            << text.uz.toStdString();
        EXPECT_TRUE(text.ru.contains(
            c.folder ? QString::fromUtf8("находится папка") : QString::fromUtf8("находится файл")))
            << text.ru.toStdString();
        EXPECT_FALSE(text.uz.contains(QString::fromUtf8("yangi versiyasini")))
            << text.uz.toStdString();
        EXPECT_FALSE(text.ru.contains(QString::fromUtf8("новую версию"))) << text.ru.toStdString();
    }
    start();
    EXPECT_TRUE(store::Nusk().isBoxOpen("products"));
}

// The refusal window at both screen sizes: every line of both languages is shown, within the
// screen; Enter and Escape close it as its button does, and assistive technology reads it.
TEST_F(StartupTest, TheRefusalWindowShowsItsWholeTextAndAnswersEnterAndEscape)
{
    // A deep data folder, so that its path takes a line of its own or more.
    const std::filesystem::path deep = home.path() / "Dokumentlar va sozlamalar"
        / "Zorv POS ning ma'lumotlari saqlanadigan papka" / "ZorvPosKesto" / "cache";
    const struct {
        const char* name;
        BilingualText text;
    } texts[] = {
        {"no_space",
            StartupError("detail",
                {.failure = nusk::StorageFailure::noSpace,
                    .boxName = "prefs",
                    .dataFolder = deep,
                    .writing = true})
                .refusalText()},
        {"unreadable",
            StartupError("detail",
                {.failure = nusk::StorageFailure::damaged,
                    .boxName = "products",
                    .dataFolder = deep})
                .refusalText()},
        {"in_the_way",
            StartupError("detail",
                {.failure = nusk::StorageFailure::inTheWay,
                    .boxName = "products",
                    .dataFolder = deep,
                    .inTheWay = nusk::PathInTheWay {deep / "products" / "products.nusk", true}})
                .refusalText()},
    };
    // The scale the start gives the refusal, before any application frame sets one.
    SizeConfig::init(1280, 1024);
    for (const auto& t : texts) {
        for (const test::ScreenSize screen : test::kScreens) {
            SCOPED_TRACE(std::string(t.name) + " " + screen.name().toStdString());
            bool closed = false;
            StartupRefusalWindow refusal(t.text, [&] { closed = true; });
            const QRect available(0, 0, screen.width, screen.height);
            refusal.fitTo(available);
            refusal.show();
            test::drainEvents();
            EXPECT_TRUE(available.contains(refusal.geometry())) << "within the screen";
            const QWidget* closeButton = refusal.closeButton();
            EXPECT_TRUE(refusal.rect().contains(
                QRect(closeButton->mapTo(&refusal, QPoint(0, 0)), closeButton->size())))
                << "the button out of sight";
            EXPECT_GT(closeButton->height(), 0) << "the button squeezed away";
            const auto shownTexts = refusal.findChildren<AppBaseText*>();
            ASSERT_GE(shownTexts.size(), 8);
            for (AppBaseText* text : shownTexts) {
                if (refusal.closeButton()->isAncestorOf(text)) {
                    continue; // the button's own label: the button is read below
                }
                SCOPED_TRACE(text->text().toStdString());
                EXPECT_TRUE(text->isVisible());
                EXPECT_GE(text->height(), text->heightForWidth(text->width())) << "a line cut";
                const QRect inWindow(text->mapTo(&refusal, QPoint(0, 0)), text->size());
                EXPECT_TRUE(refusal.rect().contains(inWindow)) << "out of sight";
                QAccessibleInterface* read = QAccessible::queryAccessibleInterface(text);
                ASSERT_NE(read, nullptr);
                EXPECT_EQ(read->role(), QAccessible::StaticText);
                EXPECT_EQ(read->text(QAccessible::Name), text->text());
            }
            test::saveToGallery(refusal.grab().toImage(),
                QStringLiteral("startup_refusal_%1_%2")
                    .arg(QString::fromLatin1(t.name), screen.name()));
            QAccessibleInterface* button
                = QAccessible::queryAccessibleInterface(refusal.closeButton());
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->role(), QAccessible::PushButton);
            EXPECT_EQ(button->text(QAccessible::Name), QString::fromUtf8("Yopish · Закрыть"));
        }
    }

    const struct {
        const char* name;
        std::function<void(StartupRefusalWindow&)> close;
    } ways[] = {
        {"Enter", [](StartupRefusalWindow& w) { test::key(&w, Qt::Key_Return); }},
        {"keypad Enter",
            [](StartupRefusalWindow& w) { test::key(&w, Qt::Key_Enter, Qt::KeypadModifier); }},
        {"Escape", [](StartupRefusalWindow& w) { test::key(&w, Qt::Key_Escape); }},
        {"the button's press action",
            [](StartupRefusalWindow& w) {
                QAccessibleInterface* button
                    = QAccessible::queryAccessibleInterface(w.closeButton());
                ASSERT_NE(button, nullptr);
                ASSERT_NE(button->actionInterface(), nullptr);
                button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        bool closed = false;
        StartupRefusalWindow refusal(texts[0].text, [&] { closed = true; });
        refusal.fitTo(QRect(0, 0, 1280, 1024));
        refusal.show();
        test::drainEvents();
        way.close(refusal);
        test::drainEvents();
        EXPECT_TRUE(closed);
        EXPECT_FALSE(refusal.isVisible());
    }
}

TEST(DeviceId, LosesItsBracesOnlyWhenItHasThem)
{
    const std::pair<std::string, std::string> cases[] = {
        {"{8F1A-77}", "8F1A-77"},
        {"{}", ""},
        {"8F1A-77", "8F1A-77"},
        {"{8F1A", "{8F1A"},
        {"x", "x"},
        {"", ""},
    };
    for (const auto& [id, stored] : cases) {
        EXPECT_EQ(deviceIdWithoutBraces(id), stored) << id;
    }
}

TEST(DeviceId, TheLinuxLayerSuppliesTheBracedForm)
{
    const auto data = DeviceInfoSource::platform().read();
    ASSERT_GE(data.deviceId.size(), 2u);
    EXPECT_EQ(data.deviceId.front(), '{');
    EXPECT_EQ(data.deviceId.back(), '}');
    EXPECT_GT(data.numberOfCores, 0);
    EXPECT_GT(data.systemMemoryInMegabytes, 0);
}

} // namespace
} // namespace zorv

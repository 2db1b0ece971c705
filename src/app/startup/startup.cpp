#include "app/startup/startup.h"

#include "app/api/my_http_overrides.h"
#include "app/app.h"
#include "app/startup/error_hooks.h"
#include "app/startup/startup_notices.h"
#include "app/theme/app_theme.h"
#include "features/common/presentation/widgets/network_image/network_image_loader.h"
#include "storage/nusk/basket_stock.h"
#include "storage/nusk/box_names.h"
#include "storage/nusk/data_folder.h"
#include "storage/nusk/init_nusk.h"
#include "store/nusk.h"
#include "utils/format/size_config.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QTimer>

#include <QEventLoop>

#include <atomic>
#include <iostream>

namespace zorv {

MainWindow::MainWindow()
{
    app_ = new App;
    setCentralWidget(app_);
}

void intiDeviceData(DeviceInfoSource& source)
{
    DeviceData data;
    try {
        data = source.read();
    } catch (const std::exception&) {
        return; // the machine facts are optional
    }
    Pref::setString(PrefKeys::computerName, data.computerName);
    Pref::setString(PrefKeys::device_name, data.productName);
    Pref::setString(PrefKeys::device_id, deviceIdWithoutBraces(data.deviceId));
    Pref::setString(PrefKeys::device_info, deviceInfoText(data));
}

namespace {

void prepareStore()
{
    // Change events are delivered from the event loop, never inside a store call. The same
    // queued call, safe from any thread, brings a compaction worker's finished copy back to
    // this thread to be swapped in.
    const auto onEventLoop = [](std::function<void()> event) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [event = std::move(event)] { event(); },
            Qt::QueuedConnection);
    };
    store::Nusk().setPost(onEventLoop);
    store::Nusk().setWorkerPost(onEventLoop);
    // The adapters are registered once per process; a frame started again in the same
    // process (the tests do) opens the boxes again over the same registry.
    static bool registered = false;
    if (!registered) {
        nusk::nuskRegisterAdapters();
        registered = true;
    }
    store::Nusk().initForUi();
}

// The folder of the box of that name under the data folder; empty for no box of the data.
std::filesystem::path folderOfBox(const std::filesystem::path& dataFolder, const std::string& name)
{
    for (const nusk::BoxPlace& place : nusk::kBoxPlaces) {
        if (place.name == name) {
            return nusk::boxFolder(dataFolder, place.folder);
        }
    }
    return {};
}

// The store could not open: nothing may be written, so whatever did open is let go.
[[noreturn]] void refuseStart(const std::exception& e, const std::filesystem::path& dataFolder)
{
    try {
        store::Nusk().close();
    } catch (...) { }
    store::Nusk().takeRepairs();
    const auto* box = dynamic_cast<const nusk::BoxOpenError*>(&e);
    StartupRefusal refusal {.failure = box ? box->failure() : nusk::classifyStorageFailure(e),
        .boxName = box ? box->boxName() : std::string(),
        .dataFolder = dataFolder};
    // A folder or a file in the way is what the cashier can see and move, whatever error the
    // system gave for it.
    if (const std::filesystem::path folder = folderOfBox(dataFolder, refusal.boxName);
        !folder.empty()) {
        refusal.inTheWay = nusk::findPathInTheWay(folder, refusal.boxName);
        if (refusal.inTheWay) {
            refusal.failure = nusk::StorageFailure::inTheWay;
        }
    }
    throw StartupError(std::string("The data cannot be opened: ") + e.what(), std::move(refusal));
}

// Waits for the boxes opening on their own thread while the event loop draws the splash.
// Input waits until the boxes are open.
void awaitOpening(nusk::NuskOpening& opening, QEventLoop& loop, const std::atomic<bool>& ended)
{
    while (!ended.load(std::memory_order_acquire)) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    opening.finish();
}

void tellRepairs(std::vector<store::BoxRepair> repairs)
{
    for (const store::BoxRepair& repair : repairs) {
        std::cerr << "Zorv POS: " << repairLogLine(repair) << std::endl;
    }
    StartupRepairs::set(std::move(repairs));
}

} // namespace

StartupError::StartupError(const std::string& detail, StartupRefusal refusal)
    : std::runtime_error(detail)
    , refusal_(std::move(refusal))
{ }

BilingualText StartupError::refusalText() const
{
    return startupRefusalText(refusal_);
}

namespace {

bool hasScreenToShowOn()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

std::unique_ptr<MainWindow> startApplication(const StartupOptions& options)
{
    MyHttpOverrides::install(std::make_unique<MyHttpOverrides>());
    // The preferences open first, here: the frame and the splash read them. The other boxes
    // open on a thread of their own while the splash is drawn and waits; nothing writes to a
    // box before every box is open, so a box that fails still stops the start with nothing
    // written.
    try {
        prepareStore();
        nusk::nuskOpenBox(options.dataFolder, nusk::BoxNames::prefs);
    } catch (const std::exception& e) {
        refuseStart(e, options.dataFolder);
    }
    std::vector<store::BoxRepair> prefsRepairs = store::Nusk().takeRepairs();
    StartupBoxes::setOpening(true);
    // Whatever stops the start, no splash is left waiting for boxes that will not open.
    struct GiveUpUnlessOpened {
        bool opened = false;
        ~GiveUpUnlessOpened()
        {
            if (!opened) {
                StartupBoxes::giveUp();
            }
        }
    } giveUp;
    QEventLoop loop;
    std::atomic<bool> ended = false;
    nusk::NuskOpening opening(options.dataFolder, store::Nusk(), [&ended, &loop] {
        ended.store(true, std::memory_order_release);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });

    NetworkImageLoader::useCacheFolder(nusk::imageCacheFolder(options.dataFolder));
    auto window = std::make_unique<MainWindow>();
    QTimer::singleShot(0, window.get(), [w = window.get()] {
        // Without a window manager (a bare X session) nothing maximises the window: its
        // normal size is the whole screen as well.
        if (const QScreen* screen = w->screen()) {
            w->setGeometry(screen->availableGeometry());
        }
        w->setWindowState(w->windowState() | Qt::WindowMaximized);
        w->setWindowTitle(QStringLiteral("Zorv POS"));
        w->showMaximized();
    });

    try {
        awaitOpening(opening, loop, ended);
    } catch (const std::exception& e) {
        StartupBoxes::giveUp();
        window.reset(); // the frame closes the store as it goes
        refuseStart(e, options.dataFolder);
    }
    // The repairs in the order of the boxes, the preferences last.
    std::vector<store::BoxRepair> repairs = store::Nusk().takeRepairs();
    repairs.insert(repairs.end(), std::make_move_iterator(prefsRepairs.begin()),
        std::make_move_iterator(prefsRepairs.end()));
    tellRepairs(std::move(repairs));

    try {
        Pref::setBool(PrefKeys::printer_required, true);
        // No upload of orders outlives its process: a flag left by a crash or a stop during
        // one would refuse every later upload.
        Pref::setBool(PrefKeys::isSendOrdersInProgress, false);
        intiDeviceData(options.deviceInfo ? *options.deviceInfo : DeviceInfoSource::platform());
    } catch (const std::exception& e) {
        StartupBoxes::giveUp();
        window.reset(); // the frame closes the store as it goes
        throw StartupError(std::string("The start-up preferences cannot be written: ") + e.what(),
            StartupRefusal {.failure = nusk::classifyStorageFailure(e),
                .boxName = std::string(nusk::BoxNames::prefs),
                .dataFolder = options.dataFolder,
                .writing = true});
    }
    try {
        // Stock taken for baskets that were never stored (the disk was full) goes back.
        BasketStock::settle();
    } catch (const std::exception& e) {
        std::cerr << "Zorv POS: the stock of baskets not saved stays to be given back at the "
                     "next start: "
                  << e.what() << std::endl;
    }
    platformDispatcherOnError();
    giveUp.opened = true;
    StartupBoxes::setOpening(false);
    return window;
}

int runMain(int argc, char** argv)
{
    ZorvApplication app(argc, argv);
    std::unique_ptr<MainWindow> window;
    try {
        window = startApplication(StartupOptions {nusk::defaultDataFolder(), nullptr});
    } catch (const std::exception& e) {
        std::cerr << "Zorv POS cannot start. " << e.what() << std::endl;
        if (!hasScreenToShowOn()) {
            return 1;
        }
        const auto* startup = dynamic_cast<const StartupError*>(&e);
        const BilingualText text = startup
            ? startup->refusalText()
            : startupRefusalText(StartupRefusal {.dataFolder = nusk::defaultDataFolder()});
        SizeConfig::init(1280, 1024);
        AppTheme::apply(app, AppTheme::lightTheme(), SizeConfig::instance());
        StartupRefusalWindow refusal(text, [] { QCoreApplication::exit(1); });
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            refusal.fitTo(screen->availableGeometry());
        }
        refusal.show();
        app.exec();
        return 1;
    }
    return app.exec();
}

} // namespace zorv

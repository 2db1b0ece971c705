#include "app/startup/startup.h"

#include "app/api/my_http_overrides.h"
#include "app/app.h"
#include "app/startup/error_hooks.h"
#include "app/startup/startup_notices.h"
#include "app/theme/app_theme.h"
#include "features/common/presentation/widgets/network_image/network_image_loader.h"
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

void openStore(const std::filesystem::path& dataFolder)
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
    try {
        // The adapters are registered once per process; a frame started again in the same
        // process (the tests do) opens the boxes again over the same registry.
        static bool registered = false;
        if (!registered) {
            nusk::nuskRegisterAdapters();
            registered = true;
        }
        nusk::nuskOpen(dataFolder);
    } catch (const std::exception& e) {
        // Nothing may be written: let go of whatever did open.
        try {
            store::Nusk().close();
        } catch (...) {
        }
        store::Nusk().takeRepairs();
        const auto* box = dynamic_cast<const nusk::BoxOpenError*>(&e);
        throw StartupError(std::string("The data cannot be opened: ") + e.what(),
                           box ? box->failure() : nusk::classifyStorageFailure(e),
                           box ? box->boxName() : std::string(), dataFolder);
    }
    std::vector<store::BoxRepair> repairs = store::Nusk().takeRepairs();
    for (const store::BoxRepair& repair : repairs) {
        std::cerr << "Zorv POS: " << repairLogLine(repair) << std::endl;
    }
    StartupRepairs::set(std::move(repairs));
}

} // namespace

StartupError::StartupError(const std::string& detail, nusk::StorageFailure failure,
                           std::string boxName, std::filesystem::path dataFolder)
    : std::runtime_error(detail), failure_(failure), boxName_(std::move(boxName)),
      dataFolder_(std::move(dataFolder))
{
}

BilingualText StartupError::refusalText() const
{
    return startupRefusalText(failure_, boxName_, dataFolder_);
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
    openStore(options.dataFolder);
    NetworkImageLoader::useCacheFolder(nusk::imageCacheFolder(options.dataFolder));
    Pref::setBool(PrefKeys::printer_required, true);
    // No upload of orders outlives its process: a flag left by a crash or a stop during one
    // would refuse every later upload.
    Pref::setBool(PrefKeys::isSendOrdersInProgress, false);
    intiDeviceData(options.deviceInfo ? *options.deviceInfo : DeviceInfoSource::platform());
    platformDispatcherOnError();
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
    return window;
}

int runMain(int argc, char** argv)
{
    ZorvApplication app(argc, argv);
    std::unique_ptr<MainWindow> window;
    try {
        window = startApplication(StartupOptions{nusk::defaultDataFolder(), nullptr});
    } catch (const std::exception& e) {
        std::cerr << "Zorv POS cannot start. " << e.what() << std::endl;
        if (!hasScreenToShowOn()) {
            return 1;
        }
        const auto* startup = dynamic_cast<const StartupError*>(&e);
        const BilingualText text = startup ? startup->refusalText()
                                           : startupRefusalText(nusk::StorageFailure::other, {},
                                                                nusk::defaultDataFolder());
        SizeConfig::init(1280, 1024);
        AppTheme::apply(app, AppTheme::lightTheme(), SizeConfig::instance());
        StartupRefusalWindow refusal(text, [] { QCoreApplication::exit(1); });
        refusal.show();
        app.exec();
        return 1;
    }
    return app.exec();
}

} // namespace zorv

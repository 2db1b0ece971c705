#pragma once

#include "utils/platform/device_info.h"

#include <QMainWindow>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace zorv {

class App;

// The one native window; its content is the application frame.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow();
    App& app() const { return *app_; }

private:
    App* app_ = nullptr;
};

// Start-up could not open the record store: the message names the cause.
class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct StartupOptions {
    std::filesystem::path dataFolder;
    DeviceInfoSource* deviceInfo = nullptr; // the platform's when null
};

// Writes computerName, device_name, device_id and device_info, in this order; writes nothing
// when the platform cannot supply the data.
void intiDeviceData(DeviceInfoSource& source);

// Start-up up to the window: the HTTP client factory, the record store with its fourteen
// boxes, the network pictures' disk cache beside the data folder, printer_required, the
// device preferences, the error hooks and the frame. The window is maximised, titled
// "Zorv POS" and shown from the event loop, once it can be. Throws StartupError, having
// written nothing, when the store cannot open.
std::unique_ptr<MainWindow> startApplication(const StartupOptions& options);

// The whole program: returns the exit status. A store that cannot open is reported in a
// message (on a screen, when there is one to show it on, and on standard error) and ends the
// program with status 1.
int runMain(int argc, char** argv);

} // namespace zorv

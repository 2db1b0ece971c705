#pragma once

#include "app/startup/startup_texts.h"
#include "storage/nusk/storage_failure.h"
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

// Start-up could not open the record store. what() is the engine's detail, for standard
// error; refusalText() is what the cashier is told, in both languages.
class StartupError : public std::runtime_error {
public:
    StartupError(const std::string& detail, StartupRefusal refusal);

    nusk::StorageFailure failure() const { return refusal_.failure; }
    const std::string& boxName() const { return refusal_.boxName; }
    const StartupRefusal& refusal() const { return refusal_; }
    BilingualText refusalText() const;

private:
    StartupRefusal refusal_;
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
// written nothing, when the store cannot open. Box files repaired on opening are written to
// standard error and kept for the splash's notice (StartupRepairs). The stock taken for baskets
// that could not be stored goes back (BasketStock::settle).
std::unique_ptr<MainWindow> startApplication(const StartupOptions& options);

// The whole program: returns the exit status. A store that cannot open ends the program with
// status 1: the engine's detail goes to standard error, and, when there is a screen to show it
// on, a window tells the cashier in both languages what went wrong and what to do.
int runMain(int argc, char** argv);

} // namespace zorv

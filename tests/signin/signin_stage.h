#pragma once

// The real program offscreen on a fresh data folder of its own: start-up with its boxes, the
// window at one of the two screen sizes, the splash's 500 ms on the program clock (or in real
// time), the sign-in screens registered. Helpers drive the pages with real keys and clicks and
// save pictures of what a cashier sees.

#include "app/app.h"
#include "app/language_provider.h"
#include "app/navigation/app_navigator.h"
#include "app/startup/startup.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/screens/presentation/feature_screens.h"
#include "utils/time/manual_clock.h"

#include "shell/gallery.h"
#include "shell/shell_test_support.h"
#include "shell/wait_until.h"
#include "shell/widget_input.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

namespace zorv::test {

class FixedDevice final : public DeviceInfoSource {
public:
    DeviceData read() override
    {
        return DeviceData {
            "TILL-07", 4, 8192, "Windows 11 Pro", "{1D2C3B4A-0000-4B4B-8C8C-0A1B2C3D4E5F}"};
    }
};

// Uzbek (1) or Russian (0), at one screen size.
struct Look {
    int language;
    ScreenSize screen;
    QString name() const
    {
        return (language == LanguageProvider::uzbek ? QStringLiteral("uz_") : QStringLiteral("ru_"))
            + screen.name();
    }
};

inline constexpr int kUzbek = 1;
inline constexpr int kRussian = 0;

class SigninStage {
public:
    // With the program clock unless realTime; the splash has routed to the sign-in page when
    // this returns.
    explicit SigninStage(Look look = {kUzbek, kScreens[0]}, bool realTime = false)
        : look_(look)
    {
        if (!realTime) {
            scopedClock_.emplace(clock_);
        }
        registerFeatureScreens();
        start();
    }
    ~SigninStage()
    {
        // Handlers still waiting on the program clock run to their end, so none stays
        // suspended (holding its controller) once the clock is gone.
        if (scopedClock_ && window_) {
            clock_.advance(std::chrono::minutes(5));
            drainEvents();
        }
        stop();
    }
    SigninStage(const SigninStage&) = delete;
    SigninStage& operator=(const SigninStage&) = delete;

    std::filesystem::path dataFolder() const { return home_ / "ZorvPosKesto" / "cache"; }
    MainWindow& window() const { return *window_; }
    AppNavigator& navigator() const { return window_->app().navigator(); }
    Look look() const { return look_; }
    bool realTime() const { return !scopedClock_; }

    QStringList pageNames() const
    {
        QStringList names;
        for (auto* w : navigator().routeWidgets()) {
            names << w->objectName();
        }
        return names;
    }
    template <class Page> Page* top() const { return qobject_cast<Page*>(navigator().topPage()); }

    // Moves the program clock on (and runs what became due). In real time there is no clock
    // to move: a step waits for what it needs with waitUntil, never for a fixed time.
    void advance(std::chrono::milliseconds by)
    {
        if (!scopedClock_) {
            throw std::logic_error(
                "advance() needs the program clock; in real time, wait for a condition");
        }
        clock_.advance(by);
        drainEvents();
    }

    // The window closes (the store with it) and the program starts again on the same folder;
    // on the program clock the splash stays, so what is read comes from the box files as the
    // last run left them.
    void restart()
    {
        stop();
        start(!scopedClock_);
    }

    void stop()
    {
        window_.reset();
        drainEvents();
    }

    // Saves the window as signin_<step>_<language>_<size>.png.
    QImage shot(const QString& step) const
    {
        drainEvents();
        settleAnimations(window_.get());
        return saveToGallery(
            window_->grab().toImage(), QStringLiteral("signin_%1_%2").arg(step, look_.name()));
    }

private:
    void start(bool routeSplash = true)
    {
        window_ = startApplication(StartupOptions {dataFolder(), &device_});
        drainEvents();
        window_->setWindowState(Qt::WindowNoState);
        window_->resize(look_.screen.width, look_.screen.height);
        drainEvents();
        if (auto* language = LanguageProvider::instance()) {
            language->changeLanguage(look_.language);
        }
        QApplication::setActiveWindow(window_.get());
        (void)QTest::qWaitForWindowActive(window_.get());
        // The splash goes after its 500 ms.
        if (!routeSplash) {
            return;
        }
        if (scopedClock_) {
            clock_.advance(std::chrono::milliseconds(500));
            drainEvents();
        } else {
            (void)waitUntil([this] { return pageNames() != QStringList {"Wrapper"}; }, 10000);
        }
    }

    Look look_;
    TempDir home_;
    FixedDevice device_;
    ManualClock clock_;
    std::optional<ScopedClock> scopedClock_;
    std::unique_ptr<MainWindow> window_;
};

} // namespace zorv::test

#pragma once

// The real program offscreen on a data folder of the test's own: start-up with every box, the
// window at one of the two screen sizes, the feature screens registered, the splash routed on
// the program clock. Helpers press and type as a cashier does and save pictures.

#include "app/app.h"
#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "app/navigation/app_navigator.h"
#include "app/page_registry.h"
#include "app/startup/startup.h"
#include "features/screens/presentation/feature_screens.h"
#include "utils/time/manual_clock.h"

#include "shell/gallery.h"
#include "shell/navigator_stage.h"
#include "shell/shell_test_support.h"
#include "shell/wait_until.h"
#include "shell/widget_input.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <memory>

namespace zorv::test {

class TillDevice final : public DeviceInfoSource {
public:
    DeviceData read() override
    {
        return DeviceData {
            "TILL-21", 4, 8192, "Windows 11 Pro", "{2B2C3B4A-0000-4B4B-8C8C-0A1B2C3D4E21}"};
    }
};

inline constexpr int kUzbek = 1;
inline constexpr int kRussian = 0;

inline QString languageName(int language)
{
    return language == kUzbek ? QStringLiteral("uz") : QStringLiteral("ru");
}

class TillStage {
public:
    explicit TillStage(int language = kUzbek, ScreenSize screen = kScreens[0])
        : language_(language)
        , screen_(screen)
        , scopedClock_(clock_)
    {
        registerFeatureScreens();
        start();
    }
    ~TillStage()
    {
        if (window_) {
            clock_.advance(std::chrono::minutes(5));
            drainEvents();
        }
        stop();
    }
    TillStage(const TillStage&) = delete;
    TillStage& operator=(const TillStage&) = delete;

    std::filesystem::path dataFolder() const { return home_ / "ZorvPosKesto" / "cache"; }
    MainWindow& window() const { return *window_; }
    AppNavigator& navigator() const { return window_->app().navigator(); }
    int language() const { return language_; }

    QStringList routeNames() const
    {
        QStringList names;
        for (auto* w : navigator().routeWidgets()) {
            names << w->objectName();
        }
        return names;
    }

    // Shows the registry's screen as a dialog and returns it once it is on the stack.
    template <class Dialog> Dialog* showDialog(AppPage page)
    {
        QWidget* dialog = PageRegistry::create(page);
        awaited_.start(appShowDialog(dialog, window_.get()));
        drainEvents();
        settle();
        return qobject_cast<Dialog*>(dialog);
    }
    const Awaited& awaited() const { return awaited_; }

    void advance(std::chrono::milliseconds by)
    {
        clock_.advance(by);
        drainEvents();
    }
    ManualClock& clock() { return clock_; }
    void settle()
    {
        drainEvents();
        settleAnimations(window_.get());
        drainEvents();
    }

    // The window closes (the store with it) and the program starts again on the same folder,
    // in the language stored there.
    void restart()
    {
        stop();
        start(/*chooseLanguage=*/false);
    }
    void stop()
    {
        window_.reset();
        drainEvents();
    }

    QImage shot(const QString& name)
    {
        settle();
        return saveToGallery(window_->grab().toImage(),
            QStringLiteral("backoffice_%1_%2_%3")
                .arg(name, languageName(language_), screen_.name()));
    }

private:
    void start(bool chooseLanguage = true)
    {
        window_ = startApplication(StartupOptions {dataFolder(), &device_});
        drainEvents();
        window_->setWindowState(Qt::WindowNoState);
        window_->resize(screen_.width, screen_.height);
        drainEvents();
        if (auto* language = LanguageProvider::instance(); language && chooseLanguage) {
            language->changeLanguage(language_);
        }
        QApplication::setActiveWindow(window_.get());
        (void)QTest::qWaitForWindowActive(window_.get());
        clock_.advance(std::chrono::milliseconds(500)); // the splash goes
        drainEvents();
    }

    int language_;
    ScreenSize screen_;
    TempDir home_;
    TillDevice device_;
    ManualClock clock_;
    ScopedClock scopedClock_;
    std::unique_ptr<MainWindow> window_;
    Awaited awaited_;
};

// The topmost route's widget of the given type, or null.
template <class W> W* topRoute(const AppNavigator& navigator)
{
    const auto routes = navigator.routeWidgets();
    return routes.isEmpty() ? nullptr : qobject_cast<W*>(routes.back());
}

// Every text a widget's labels and text children show.
inline QStringList shownTexts(QWidget* root)
{
    QStringList texts;
    for (auto* label : root->findChildren<QLabel*>()) {
        texts << label->text();
    }
    for (auto* text : root->findChildren<AppBaseText*>()) {
        texts << text->text();
    }
    return texts;
}

} // namespace zorv::test

#pragma once

// The whole till as a shop uses it: the real program in its real window (offscreen, 1280 ×
// 1024) on a data folder with real box files, driven only by key events and clicks on the
// widgets found by their object names or shown texts. Time is the program clock, moved on in
// small steps while the driver waits for what the screen should show next; the printer is a
// cups-pdf queue of the CUPS daemon.
//
// Every step of the road is a function of its own, so the end-to-end test walks it once and
// the restarted program of the kill test continues it from whatever screen the till starts on.
// A step that does not find what it needs throws RoadError.

#include "app/app.h"
#include "app/language_provider.h"
#include "app/navigation/app_navigator.h"
#include "app/startup/startup.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/grid_view_widget.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/report/presentation/widgets/shift_content.h"
#include "features/screens/presentation/feature_screens.h"
#include "features/sell/presentation/widgets/order_list_view.h"
#include "features/shift/presentation/widgets/shift_keyboard_widget.h"
#include "utils/platform/compiler_warnings.h"
#include "utils/time/manual_clock.h"

#include "shell/gallery.h"
#include "shell/shell_test_support.h"
#include "shell/wait_until.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace zorv::test {

class RoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RoadDevice final : public DeviceInfoSource {
public:
    DeviceData read() override
    {
        return DeviceData {"TILL-23", 4, 8192, "Linux", "{23232323-0000-4000-8000-000000000023}"};
    }
};

inline constexpr int kRoadUzbek = 1;
inline constexpr int kRoadRussian = 0;

// The texts of the road's screens that the driver looks for, in the language shown.
struct RoadTexts {
    QString settings; // the drawer's entry
    QString cashRow; // the report's cash payments
    QString cardRow; // the report's card payments
    QStringList sellScreen; // fixed texts of the sell screen's parts
};

inline RoadTexts roadTexts(int language)
{
    if (language == kRoadRussian) {
        return {QStringLiteral("Настройки"), QStringLiteral("Наличными"), QStringLiteral("Пластик"),
            {QStringLiteral("Клиенты:"), QStringLiteral("Наименование"), QStringLiteral("Все"),
                QStringLiteral("Каталоги:"), QStringLiteral("Новый каталог"),
                QStringLiteral("Итого")}};
    }
    return {QStringLiteral("Sozlamalar"), QStringLiteral("Naqd pulda"), QStringLiteral("Plastik"),
        {QStringLiteral("Mijozlar:"), QStringLiteral("Nomi"), QStringLiteral("Barchasi"),
            QStringLiteral("Kataloglar:"), QStringLiteral("Yangi katalog"),
            QStringLiteral("Jami")}};
}

// The text a widget shows, for the kinds of widget the screens are made of.
inline QString shownText(const QWidget* w)
{
    if (const auto* t = qobject_cast<const AppBaseText*>(w)) {
        return t->text();
    }
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        return l->text();
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        return b->text();
    }
    return {};
}

inline bool reallyVisible(const QWidget* w)
{
    return w != nullptr && w->isVisible() && w->window() != nullptr
        && !w->visibleRegion().isEmpty();
}

class TillRoad {
public:
    static constexpr std::chrono::milliseconds kHandMs {100};

    // home holds the data folder; the program clock starts at clockStart.
    TillRoad(std::filesystem::path home, QDateTime clockStart, QString pictureTag = {})
        : home_(std::move(home))
        , clock_(clockStart)
        , scoped_(clock_)
        , tag_(std::move(pictureTag))
    {
        registerFeatureScreens();
    }
    ~TillRoad() { stop(); }
    TillRoad(const TillRoad&) = delete;
    TillRoad& operator=(const TillRoad&) = delete;

    std::filesystem::path dataFolder() const { return home_ / "ZorvPosKesto" / "cache"; }
    MainWindow& window() const { return *window_; }
    ManualClock& clock() { return clock_; }

    // Starts the program on the folder and waits for the screen it routes to after the splash.
    QString start()
    {
        window_ = startApplication(StartupOptions {dataFolder(), &device_});
        drainEvents();
        window_->setWindowState(Qt::WindowNoState);
        window_->setFixedSize(1280, 1024);
        drainEvents();
        QApplication::setActiveWindow(window_.get());
        (void)QTest::qWaitForWindowActive(window_.get());
        waitFor("the splash to route", [this] {
            return topIs(QStringLiteral("AuthPage")) || topIs(QStringLiteral("AccessLevelPage"));
        });
        return topName();
    }

    // Closes the window (the store with it), then runs the program clock out so that no
    // handler stays suspended on a wait.
    void stop()
    {
        if (!window_) {
            return;
        }
        window_.reset();
        drainEvents();
        for (int i = 0; i < 10 && clock_.pending() > 0; ++i) {
            clock_.advance(std::chrono::minutes(1));
            drainEvents();
        }
    }

    // Navigation ------------------------------------------------------------------------------

    AppNavigator& navigator() const { return window_->app().navigator(); }
    QString topName() const
    {
        QWidget* top = navigator().topRoute();
        return top ? top->objectName() : QString();
    }
    bool topIs(const QString& name) const { return topName() == name; }
    QWidget* top() const { return navigator().topRoute(); }

    // Moves the program clock on in small steps, letting the real event loop run between them,
    // until the condition holds; throws when it has not within the real-time bound.
    void waitFor(
        const std::string& what, const std::function<bool()>& condition, int boundMs = 60000)
    {
        // Each look that finds the condition unmet moves the clock on by 25 ms.
        const bool held = waitUntil(
            [&] {
                drainEvents();
                if (condition()) {
                    return true;
                }
                clock_.advance(std::chrono::milliseconds(25));
                drainEvents();
                return false;
            },
            boundMs, 1);
        if (!held) {
            throw RoadError("waited in vain for " + what + " (on " + topName().toStdString() + ")");
        }
    }

    // Finding widgets -------------------------------------------------------------------------

    // The visible widget of that object name and kind inside the top route (or anywhere in the
    // window, for pop-ups placed on it), or null.
    template <class W = QWidget> W* find(const QString& name) const
    {
        for (QWidget* root : {top(), static_cast<QWidget*>(window_.get())}) {
            if (!root) {
                continue;
            }
            for (W* w : root->findChildren<W*>(name)) {
                if (reallyVisible(w)) {
                    return w;
                }
            }
        }
        return nullptr;
    }
    template <class W = QWidget> W* need(const QString& name)
    {
        W* w = nullptr;
        ZORV_GCC12_FALSE_COPY_WARNINGS_OFF
        waitFor("'" + name.toStdString() + "'", [&] { return (w = find<W>(name)) != nullptr; });
        ZORV_GCC12_FALSE_COPY_WARNINGS_ON
        return w;
    }
    // The visible widget inside the top route (or the window) that shows this text or is
    // named so for the accessibility layer, or null.
    QWidget* findText(const QString& text) const
    {
        for (QWidget* root : {top(), static_cast<QWidget*>(window_.get())}) {
            if (!root) {
                continue;
            }
            // On screen first; else shown but scrolled out of its list.
            for (bool onScreen : {true, false}) {
                for (QWidget* w : root->findChildren<QWidget*>()) {
                    if ((shownText(w) == text || w->accessibleName() == text)
                        && (onScreen ? reallyVisible(w) : w->isVisible())) {
                        return w;
                    }
                }
            }
        }
        return nullptr;
    }
    QWidget* needText(const QString& text)
    {
        QWidget* w = nullptr;
        waitFor("the text '" + text.toStdString() + "'",
            [&] { return (w = findText(text)) != nullptr; });
        return w;
    }
    QString textOf(const QString& name) { return shownText(need(name)); }

    // Input -----------------------------------------------------------------------------------

    // A click in the middle of what presses: a button's tap area, the tappable box around a
    // text, or the widget itself.
    void click(QWidget* w)
    {
        if (!w) {
            throw RoadError("nothing to click on " + topName().toStdString());
        }
        // A hand takes its time between two presses: tabs opened one after the other never
        // share a creation time.
        clock_.advance(kHandMs);
        drainEvents();
        if (auto* button = qobject_cast<AppButton*>(w)) {
            w = button->tap();
        }
        // Scrolled into view first, as a cashier would.
        for (QWidget* up = w->parentWidget(); up; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                area->ensureWidgetVisible(w);
            }
        }
        drainEvents();
        // What lies under the middle of the widget, up to the nearest element that presses.
        const QPoint middle = w->rect().center();
        QWidget* under = w->childAt(middle);
        QWidget* target = nullptr;
        for (QWidget* up = under ? under : w; up && !target; up = up->parentWidget()) {
            if (qobject_cast<AppScaleTransition*>(up) || qobject_cast<QAbstractButton*>(up)) {
                target = up;
            }
        }
        if (!target) {
            target = w;
        }
        QTest::mouseClick(target, Qt::LeftButton, {},
            target->mapFrom(w->window(), w->mapTo(w->window(), middle)));
        drainEvents();
    }
    void click(const QString& name) { click(need(name)); }
    void clickText(const QString& text) { click(needText(text)); }
    void clickAt(QWidget* w, QPoint at)
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
        drainEvents();
    }

    // A key on whatever holds the keyboard focus (the window when nothing does).
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : window_.get(), k, modifiers);
        drainEvents();
    }
    // Digits on the main row, each a key of its own; `apart` moves the program clock between
    // them (the close-shift keypad ignores a key too close to the last).
    void typeDigits(const QString& digits, std::chrono::milliseconds apart = {})
    {
        for (const QChar c : digits) {
            if (apart.count() > 0) {
                clock_.advance(apart);
                drainEvents();
            }
            key(static_cast<Qt::Key>(Qt::Key_0 + c.digitValue()));
        }
    }
    void typeText(QWidget* field, const QString& text)
    {
        QTest::keyClicks(field, text);
        drainEvents();
    }

    static bool hasItem(QListView* view, const QString& text)
    {
        auto* model = view->model();
        for (int row = 0; model && row < model->rowCount(); ++row) {
            if (model->index(row, 0).data(Qt::DisplayRole).toString() == text) {
                return true;
            }
        }
        return false;
    }

    // A cell of a grid or a row of a list found by the text it shows.
    void clickItem(QListView* view, const QString& text)
    {
        QModelIndex found;
        waitFor("the cell '" + text.toStdString() + "'", [&] {
            auto* model = view->model();
            for (int row = 0; model && row < model->rowCount(); ++row) {
                const QModelIndex index = model->index(row, 0);
                if (index.data(Qt::DisplayRole).toString() == text) {
                    found = index;
                    return true;
                }
            }
            return false;
        });
        view->scrollTo(found);
        drainEvents();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(found).center());
        drainEvents();
    }

    // Pictures --------------------------------------------------------------------------------

    // Saves the window as <name>.png whatever the tag.
    void picture(const QString& name)
    {
        if (window_) {
            saveToGallery(window_->grab().toImage(), name);
        }
    }

    // Saves the window as road_<tag>_<nn>_<step>.png (nothing without a tag).
    void shot(const QString& step)
    {
        if (tag_.isEmpty()) {
            return;
        }
        drainEvents();
        settleAnimations(window_.get());
        drainEvents();
        saveToGallery(window_->grab().toImage(),
            QStringLiteral("road_%1_%2_%3")
                .arg(tag_)
                .arg(++shots_, 2, 10, QLatin1Char('0'))
                .arg(step));
    }

private:
    std::filesystem::path home_;
    RoadDevice device_;
    ManualClock clock_;
    ScopedClock scoped_;
    QString tag_;
    int shots_ = 0;
    std::unique_ptr<MainWindow> window_;
};

} // namespace zorv::test

#pragma once

// The real program window, offscreen, started on a data folder of the test's own that an
// earlier start has seeded (real box files), signed in so that start-up shows the access
// screen. Time is the program clock: the test moves it.

#include "app/app.h"
#include "app/async/spawn.h"
#include "app/language_provider.h"
#include "app/navigation/app_navigator.h"
#include "app/page_registry.h"
#include "app/startup/startup.h"
#include "features/payment/data/models/order_model.h"
#include "features/screens/presentation/feature_screens.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "utils/time/manual_clock.h"

#include "shell/shell_test_support.h"
#include "shell/wait_until.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <functional>
#include <memory>

namespace zorv::test {

class FixedDevice final : public DeviceInfoSource {
public:
    DeviceData read() override
    {
        return DeviceData {"TILL-01", 4, 8192, "Linux", "{00000000-0000-4000-8000-000000000001}"};
    }
};

// A sale of `total` hundredths paid as listed (kind, amount).
inline OrderModel orderOf(std::int64_t total,
    std::vector<std::pair<std::string, std::int64_t>> payments, bool uploaded = true,
    std::int64_t change = 0)
{
    OrderModel order;
    order.totalPrice = total;
    order.changeAmount = change;
    order.isUploaded = uploaded;
    for (auto& [kind, amount] : payments) {
        OrderPaymentTypeModel payment;
        payment.type = kind;
        payment.name = kind;
        payment.amount = amount;
        order.payments.push_back(payment);
    }
    return order;
}

class AccessStage : public ::testing::Test {
protected:
    AccessStage()
        : scoped_(clock)
    {
        registerFeatureScreens();
    }
    ~AccessStage() override { stop(); }

    // Closes the window, then runs the program clock out, so that no handler stays suspended
    // on a wait (the keypad's first pause, a lock-out) once the test is over.
    void stop()
    {
        window.reset();
        drainEvents();
        for (int i = 0; i < 10 && clock.pending() > 0; ++i) {
            clock.advance(std::chrono::minutes(1));
            drainEvents();
        }
    }

    std::filesystem::path dataFolder() const { return home / "cache"; }

    // Seeds the data folder (signed in, in the language given, plus whatever `seed` writes),
    // then starts the program on it and waits for the access screen.
    void start(int language, const std::function<void()>& seed = {})
    {
        window = startApplication(StartupOptions {dataFolder(), &device});
        drainEvents();
        Pref::setBool(PrefKeys::authentication_bool, true);
        Pref::setInt(PrefKeys::language_key, language);
        if (seed) {
            seed();
        }
        relaunch();
    }

    // The window closes (the store with it) and the program starts again on the same folder,
    // up to the access screen: what it reads is what the box files kept.
    void relaunch()
    {
        window.reset();
        drainEvents();

        window = startApplication(StartupOptions {dataFolder(), &device});
        drainEvents();
        ASSERT_TRUE(waitUntil([&] { return navigator().topRoute() != nullptr; }, 10000));
        // The design's window, also where the offscreen screen is smaller.
        window->setWindowState(Qt::WindowNoState);
        window->setFixedSize(1280, 1024);
        drainEvents();
        clock.advance(std::chrono::milliseconds(500)); // the splash
        ASSERT_TRUE(
            waitUntil([&] { return pageNames() == QStringList {"AccessLevelPage"}; }, 10000))
            << pageNames().join(',').toStdString();
        settle();
    }

    AppNavigator& navigator() const { return window->app().navigator(); }
    QStringList pageNames() const
    {
        QStringList names;
        for (auto* w : navigator().routeWidgets()) {
            names << w->objectName();
        }
        return names;
    }
    template <class W> W* top() const { return qobject_cast<W*>(navigator().topRoute()); }

    void settle()
    {
        drainEvents();
        QApplication::setActiveWindow(window.get());
        drainEvents();
    }

    // A key press on whatever has the keyboard focus (the window when nothing has), as the
    // keyboard delivers it.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : window.get(), key, modifiers);
        drainEvents();
    }
    // Digits typed on the main row ("1234") or, with keypad, on the numeric pad.
    void type(const QString& digits, bool keypad = false)
    {
        for (const QChar c : digits) {
            press(static_cast<Qt::Key>(Qt::Key_0 + (c.unicode() - '0')),
                keypad ? Qt::KeypadModifier : Qt::NoModifier);
        }
    }
    void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
        drainEvents();
    }

    TempDir home;
    FixedDevice device;
    ManualClock clock;
    std::unique_ptr<MainWindow> window;

private:
    ScopedClock scoped_;
};

} // namespace zorv::test

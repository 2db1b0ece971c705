#pragma once

// A main window of a screen's size holding the route stack with one plain page, for
// components that are shown as routes (dialogs, the drawer).

#include "app/async/spawn.h"
#include "app/navigation/app_navigation.h"
#include "app/navigation/app_navigator.h"

#include "gallery.h"
#include "shell_test_support.h"

#include <QApplication>
#include <QPalette>
#include <QTest>

#include <memory>

namespace zorv::test {

// The result a route completes with. The record is shared with the awaiting task, which
// may end after the test (routes left on the stack complete when the navigator goes).
class Awaited {
public:
    struct Record {
        bool done = false;
        RouteResult result;
    };

    void start(QCoro::Task<RouteResult> task) { spawn(run(record_, std::move(task))); }
    bool done() const { return record_->done; }
    const RouteResult& result() const { return record_->result; }

private:
    static QCoro::Task<> run(std::shared_ptr<Record> record, QCoro::Task<RouteResult> task)
    {
        record->result = co_await task;
        record->done = true;
    }
    std::shared_ptr<Record> record_ = std::make_shared<Record>();
};

class NavigatorStage {
public:
    explicit NavigatorStage(ScreenSize screen = kScreens[0])
        : screen_(screen)
    {
        applySizing(screen);
        window_.setFixedSize(screen.width, screen.height);
        navigator_ = new AppNavigator(&window_);
        navigator_->setGeometry(window_.rect());
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("Root"));
        page->setAutoFillBackground(true);
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, QColor(0xFFF7F7F8u));
        page->setPalette(palette);
        root_.start(AppNavigation::push(page));
        window_.show();
        QApplication::setActiveWindow(&window_);
        (void)QTest::qWaitForWindowActive(&window_);
    }
    ~NavigatorStage()
    {
        delete navigator_;
        drainEvents();
    }
    NavigatorStage(const NavigatorStage&) = delete;
    NavigatorStage& operator=(const NavigatorStage&) = delete;

    QWidget& window() { return window_; }
    AppNavigator& navigator() { return *navigator_; }
    ScreenSize screen() const { return screen_; }

    // Lets transitions and deferred work finish.
    void settle()
    {
        drainEvents();
        settleAnimations(&window_);
        drainEvents();
    }

private:
    ScreenSize screen_;
    QWidget window_;
    AppNavigator* navigator_;
    Awaited root_;
};

} // namespace zorv::test

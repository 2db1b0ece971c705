#pragma once

// The real program, offscreen, on a fresh data folder that every run of a flow prepares the
// same way, so that its writes come in the same order each time. The preparation starts the
// program once, stores what the flow needs (signed in, the language, ...) and starts it again
// on the same folder; the flow's own writes begin after that.

#include "app/async/spawn.h"
#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include "road/till_road.h"
#include "support/temp_dir.h"
#include "support/write_sweep.h"

#include <QDate>
#include <QTime>

#include <functional>
#include <memory>

namespace zorv::test {

inline constexpr int kSweepUzbek = 1;
inline constexpr int kSweepRussian = 0;

inline QString sweepLanguageName(int language)
{
    return language == kSweepUzbek ? QStringLiteral("uz") : QStringLiteral("ru");
}

class SweepTill {
public:
    // A first start on the fresh folder, in the language, then `seed` (with the program
    // running), then the start the flow runs on.
    explicit SweepTill(int language, const std::function<void()>& seed = {}, bool signedIn = true)
        : road_(std::make_unique<TillRoad>(home_.path(), QDateTime(QDate(2026, 3, 2), QTime(9, 0))))
        , language_(language)
    {
        road_->start();
        Pref::setInt(PrefKeys::language_key, language);
        if (signedIn) {
            Pref::setBool(PrefKeys::authentication_bool, true);
        }
        if (seed) {
            seed();
        }
        restart();
    }
    ~SweepTill() { road_->stop(); }
    SweepTill(const SweepTill&) = delete;
    SweepTill& operator=(const SweepTill&) = delete;

    TillRoad& road() { return *road_; }
    TillRoad* operator->() { return road_.get(); }
    QWidget* window() { return &road_->window(); }
    int language() const { return language_; }

    // Stopped and started again on the same folder: what it reads is what the box files kept.
    // A disk that a sweep's lasting fault filled is freed between the stop and the start, as a
    // shop frees space and then starts the till again.
    void restart()
    {
        road_->stop();
        if (WriteSweep::Run* run = WriteSweep::Run::current()) {
            run->freeDisk();
        }
        road_->start();
        settle();
    }

    // Runs the events, then the program clock on, until nothing more is due soon.
    void settle()
    {
        drainEvents();
        for (int i = 0; i < 40; ++i) {
            road_->clock().advance(std::chrono::milliseconds(50));
            drainEvents();
        }
        settleAnimations(window());
        drainEvents();
    }

    // Until the screen has come to rest after a failure: the program clock runs 15 s on, so
    // that whatever the flow still had under way (a download, a pause) has ended.
    void rest()
    {
        for (int i = 0; i < 60; ++i) {
            road_->clock().advance(std::chrono::milliseconds(250));
            drainEvents();
        }
        settle();
    }

    // The registry's screen shown as a dialog over the top route.
    template <class Dialog> Dialog* showDialog(AppPage page)
    {
        QWidget* dialog = PageRegistry::create(page);
        spawn(appShowDialog(dialog, window()));
        settle();
        return qobject_cast<Dialog*>(dialog);
    }

    // The topmost information dialog, or null.
    AppInfoDialog* infoDialog() const
    {
        const auto routes = road_->navigator().routeWidgets();
        for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
            if (auto* info = qobject_cast<AppInfoDialog*>(*it)) {
                return info;
            }
        }
        return nullptr;
    }
    // Ok on the information dialog, when one shows; whether one did.
    bool acknowledge()
    {
        AppInfoDialog* info = infoDialog();
        if (!info) {
            return false;
        }
        road_->click(info->okButton());
        settle();
        return true;
    }

    // A failed download lists its failed kinds; the cause of each is one tap away. Whether
    // the cause shows on the list or, once the first failed kind is tapped, on its detail
    // (tapped again to return to the list).
    bool syncCauseShown(const std::exception& error)
    {
        if (causeShown(error)) {
            return true;
        }
        QWidget* failed = nullptr;
        for (QWidget* w : window()->findChildren<QWidget*>()) {
            if (w->objectName().startsWith(QStringLiteral("syncFailed_")) && sweepShown(w)) {
                failed = w;
                break;
            }
        }
        if (!failed) {
            return false;
        }
        road_->click(failed);
        settle();
        const bool shown = causeShown(error);
        if (QWidget* back = road_->find(QStringLiteral("syncErrorDetail"))) {
            road_->click(back);
            settle();
        }
        return shown;
    }

    // Saves the window as sweep_<flow>_<language>.png.
    void shot(const QString& flow)
    {
        settle();
        saveToGallery(road_->window().grab().toImage(),
            QStringLiteral("sweep_%1_%2").arg(flow, sweepLanguageName(language_)));
    }

private:
    TempDir home_;
    std::unique_ptr<TillRoad> road_;
    int language_;
};

// What a sweep's flow asks after each step: whether the refused write has just been told. The
// first time it finds the write fired it lets the screen come to rest, checks that the screen
// settled with the cause shown, saves the picture (when one is named) and acknowledges every
// message; later calls answer false, as only one write ever fails.
class Refusal {
public:
    Refusal(SweepTill& till, WriteSweep::Run& run)
        : till_(till)
        , run_(run)
    { }

    // Strict: a fired write is told at the step that made it.
    bool toldNow() { return check(false); }
    // For a step whose write may go untold (nothing depends on it): told only when a message
    // or the cause shows.
    bool toldIfShown() { return check(true); }

    bool told() const { return told_; }
    // Set when a retry runs on a mended disk: nothing is told any more.
    void mended() { told_ = true; }
    QString shotName;

private:
    bool check(bool mayBeSilent)
    {
        if (!run_.fired() || told_) {
            return false;
        }
        till_.rest();
        if (mayBeSilent && !till_.infoDialog() && !causeShown(run_.error())) {
            return false;
        }
        told_ = true;
        EXPECT_TRUE(screenSettled(till_.window(), run_.error(), false));
        if (!shotName.isEmpty()) {
            till_.shot(shotName);
        }
        EXPECT_TRUE(till_.acknowledge() || mayBeSilent) << "a message to acknowledge";
        while (till_.acknowledge()) { }
        return true;
    }

    SweepTill& till_;
    WriteSweep::Run& run_;
    bool told_ = false;
};

// What one move of a flow driven through its screens came to: it acted on a screen, the flow
// reached its end, or nothing it knows was on the screen.
enum class Step { acted, done, stuck };

// The route on top of the navigator's stack, as a screen of the given kind, or null.
template <class W> W* topAs(SweepTill& till)
{
    return qobject_cast<W*>(till->top());
}

// The last route widget the navigator holds, as a screen of the given kind, or null.
template <class W> W* lastRouteAs(SweepTill& till)
{
    const auto routes = till->navigator().routeWidgets();
    return routes.isEmpty() ? nullptr : qobject_cast<W*>(routes.back());
}

} // namespace zorv::test

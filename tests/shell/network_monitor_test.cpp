// The reachability checker and its indicator, over a fake resolver and a hand-driven clock.
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "utils/network/network_indicator.h"
#include "utils/network/simple_connection_checker.h"
#include "utils/time/manual_clock.h"

#include "gallery.h"
#include "shell_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QAccessible>
#include <QPalette>
#include <QTest>

using namespace std::chrono_literals;

namespace zorv {
namespace {

// Answers name lookups from the answer field, counting each call and remembering the name asked,
// so a test can switch the network on and off between checks.
class FakeLookup final : public HostLookup {
public:
    // The outcomes a probe must tell apart: one address, an empty list, a list whose only address
    // is empty, and a thrown error. The first test expects only reachable to read as online.
    enum class Answer { reachable, noAddress, emptyAddress, fails };
    Answer answer = Answer::reachable;
    int lookups = 0;
    QString lastName;

    // Nothing is awaited inside, so the answer is ready as soon as the task runs. That is why the
    // tests can read results right after spawn without turning an event loop.
    QCoro::Task<QStringList> lookUp(QString hostName) override
    {
        ++lookups;
        lastName = hostName;
        switch (answer) {
        case Answer::reachable:
            co_return QStringList {QStringLiteral("142.250.74.36")};
        case Answer::noAddress:
            co_return QStringList {};
        case Answer::emptyAddress:
            co_return QStringList {QString()};
        case Answer::fails:
            // The throw ends the coroutine with the error stored in the task, to be raised where
            // it is awaited. The first test expects the checker to report that as offline.
            throw std::runtime_error("resolver down");
        }
        co_return QStringList {};
    }
};

// Members are built in declaration order and torn down in reverse. The clock and its ScopedClock
// therefore exist before the checker is made and outlive it, and lookup outlives the checker as
// well.
class NetworkMonitorTest : public ::testing::Test {
protected:
    ManualClock clock;
    ScopedClock scoped {clock};
    FakeLookup lookup;
    SimpleConnectionChecker checker {lookup, QStringLiteral("example.org")};
    QObject context;
};

TEST_F(NetworkMonitorTest, AProbeIsOnlineOnlyWithANonEmptyFirstAddress)
{
    const std::pair<FakeLookup::Answer, bool> cases[] = {
        {FakeLookup::Answer::reachable, true},
        {FakeLookup::Answer::noAddress, false},
        {FakeLookup::Answer::emptyAddress, false},
        {FakeLookup::Answer::fails, false},
    };
    // got is made fresh for each case, so a probe that did not finish fails the assert instead of
    // passing on the previous case's value.
    for (const auto& [answer, expected] : cases) {
        lookup.answer = answer;
        std::optional<bool> got;
        // The reference captures hold only because the probe finishes inside spawn, while got and
        // checker are still alive.
        auto probe = [&]() -> QCoro::Task<> { got = co_await checker.isConnectedToInternet(); };
        spawn(probe());
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, expected) << static_cast<int>(answer);
    }
    EXPECT_EQ(lookup.lastName, QStringLiteral("example.org"));
}

TEST_F(NetworkMonitorTest, OnePeriodicCheckServesEveryListenerAndOnlyChangesArrive)
{
    std::vector<bool> first, second;
    auto a = checker.onConnectionChange(&context, [&](bool v) { first.push_back(v); });
    auto b = checker.onConnectionChange(&context, [&](bool v) { second.push_back(v); });
    // Registering the first listener runs one lookup at once and delivers its true, before any
    // time passes.
    EXPECT_EQ(lookup.lookups, 1) << "the first listener starts one check at once";
    EXPECT_EQ(first, std::vector<bool> {true});

    // Two 3 s periods give two more lookups, 1 + 2 = 3. first still holds one value, because
    // repeated trues are not delivered.
    clock.advance(3s);
    clock.advance(3s);
    EXPECT_EQ(lookup.lookups, 3);
    EXPECT_EQ(first, std::vector<bool> {true}) << "unchanged values are not delivered";

    // From now on the lookup throws. second holds only false: registering it after the first check
    // had already answered delivered nothing, and only this change reaches it.
    lookup.answer = FakeLookup::Answer::fails; // the network is lost
    clock.advance(3s);
    EXPECT_EQ(first, (std::vector<bool> {true, false}));
    EXPECT_EQ(second, std::vector<bool> {false});

    // A failing probe still re-arms the check.
    lookup.answer = FakeLookup::Answer::reachable;
    // The failed probe did not stop the schedule, so 3 s later a fifth lookup runs (1 at once + 4
    // periodic) and the return to true arrives.
    clock.advance(3s);
    EXPECT_EQ(first, (std::vector<bool> {true, false, true}));
    EXPECT_EQ(lookup.lookups, 5);
}

TEST_F(NetworkMonitorTest, ProbingStopsWithTheLastListenerAndANewOneAlwaysGetsAValue)
{
    std::vector<bool> seen;
    {
        // Cancelling a leaves b, so the next period still looks up (count 2). The block's end,
        // where b goes, is then expected to stop probing.
        auto a = checker.onConnectionChange(&context, [&](bool v) { seen.push_back(v); });
        auto b = checker.onConnectionChange(&context, [&](bool v) { seen.push_back(v); });
        a.cancel();
        clock.advance(3s);
        EXPECT_EQ(lookup.lookups, 2) << "one listener left keeps the checks going";
    }
    EXPECT_FALSE(checker.isProbing());
    // Thirty seconds would be ten periods if probing had gone on; the count must stay at 2.
    clock.advance(30s);
    EXPECT_EQ(lookup.lookups, 2);

    seen.clear();
    // With probing stopped, the last status is gone, so the new listener starts a fresh check and
    // gets true even though true was the last value delivered.
    auto again = checker.onConnectionChange(&context, [&](bool v) { seen.push_back(v); });
    EXPECT_EQ(seen, std::vector<bool> {true}) << "the last status was forgotten";

    // A listener whose context goes stops listening with it.
    {
        QObject shortLived;
        auto gone = checker.onConnectionChange(&shortLived, [&](bool) {});
        EXPECT_EQ(checker.listenerCount(), 2);
    }
    EXPECT_EQ(checker.listenerCount(), 1);
}

TEST_F(NetworkMonitorTest, TheIndicatorIsAButtonNamedByWhatItShowsThatProbesWhenPressed)
{
    // Failing lookups hold the indicator on its offline text for the first name check.
    lookup.answer = FakeLookup::Answer::fails;
    NetworkIndicator indicator(nullptr, checker);
    indicator.show();
    test::drainEvents();
    // The pill is reached through the accessibility interface of its AppTap child, so role, name
    // and press are checked as assistive tools would see them.
    QAccessibleInterface* pill
        = QAccessible::queryAccessibleInterface(indicator.findChild<AppTap*>());
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->role(), QAccessible::PushButton);
    EXPECT_EQ(pill->text(QAccessible::Name), QStringLiteral("Oflayn"))
        << "the same in both languages";

    lookup.answer = FakeLookup::Answer::reachable;
    const int before = lookup.lookups;
    // After the accessible press, the 1 s advance and the drain let any deferred probe run before
    // the name is read again.
    pill->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    clock.advance(1s);
    test::drainEvents();
    EXPECT_GT(lookup.lookups, before);
    EXPECT_EQ(pill->text(QAccessible::Name), QStringLiteral("Onlayn"));
}

TEST_F(NetworkMonitorTest, IndicatorsStartOfflineTurnWithTheChecksAndProbeOnTap)
{
    lookup.answer = FakeLookup::Answer::fails;
    NetworkIndicator one(nullptr, checker);
    // Both indicators use one checker; two is never shown or tapped, so only the shared periodic
    // check can change it.
    NetworkIndicator two(nullptr, checker);
    EXPECT_FALSE(one.connected());
    EXPECT_EQ(one.text(), QStringLiteral("Oflayn"));

    lookup.answer = FakeLookup::Answer::reachable;
    const int before = lookup.lookups;
    one.show();
    QTest::mouseClick(one.findChild<AppTap*>(), Qt::LeftButton);
    // The tap's probe may wait to tell a tap from a double tap.
    clock.advance(1s);
    test::drainEvents();
    EXPECT_GT(lookup.lookups, before) << "a tap probes at once";
    EXPECT_TRUE(one.connected());
    EXPECT_EQ(one.text(), QStringLiteral("Onlayn"));

    clock.advance(3s); // the shared check turns both
    EXPECT_TRUE(two.connected());

    // An empty address list also reads as offline, and both indicators follow the shared check.
    lookup.answer = FakeLookup::Answer::noAddress;
    clock.advance(3s);
    EXPECT_FALSE(one.connected());
    EXPECT_FALSE(two.connected());
}

// The pill casts one soft shadow: black at opacity 0.1, 8 down, one Gaussian blur of radius 25
// (σ = 0.57735 × 25 + 0.5, the usual reading of a blur radius), drawn whole around the pill,
// also where it reaches beyond the indicator's own box.
TEST_F(NetworkMonitorTest, TheIndicatorCastsOneShadowBlurredOver25)
{
    lookup.answer = FakeLookup::Answer::fails; // offline: the red dot
    QWidget host;
    host.resize(420, 240);
    host.setAutoFillBackground(true);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, Qt::white);
    host.setPalette(palette);
    auto* indicator = new NetworkIndicator(&host, checker);
    indicator->move(120, 60);
    indicator->resize(indicator->sizeHint());
    host.show();
    test::drainEvents();
    // The pixel maths below assumes one image pixel per widget pixel, which the device pixel ratio
    // assert guards.
    const QImage shot = test::saveToGallery(host.grab().toImage(), "network_indicator_shadow");
    ASSERT_EQ(shot.devicePixelRatio(), 1.0);

    const QRectF body = QRectF(indicator->bodyRect()).translated(indicator->pos());
    // For radius 25: 0.57735 × 25 + 0.5 ≈ 14.93 px.
    const double sigma = 0.57735 * 25 + 0.5;
    // phi is the standard normal CDF. A Gaussian-blurred box covers a point by the product of the
    // CDF differences across its width and along its height.
    const auto phi = [](double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); };
    // x is the centre of the pixel column nearest the body's middle, so each sample sits at a
    // pixel centre as the model assumes.
    const double x = std::floor(body.center().x()) + 0.5;
    // The shadow of the pill's middle, where its rounded ends are far off: the body moved 8
    // down and blurred, at 0.1 over white.
    const auto expected = [&](int y) {
        const double centre = y + 0.5;
        const double across = phi((body.right() - x) / sigma) - phi((body.left() - x) / sigma);
        const double along
            = phi((body.bottom() + 8 - centre) / sigma) - phi((body.top() + 8 - centre) / sigma);
        // Black at 0.1 over white scales each channel by 1 − 0.1 × coverage; full coverage gives
        // 255 × 0.9 = 229.5.
        return 255.0 * (1.0 - 0.1 * across * along);
    };
    const int top = static_cast<int>(body.top());
    const int bottom = static_cast<int>(body.bottom());
    // Thirty rows above the pill and sixty below it, where the 8 px drop pushes the shadow, must
    // match the model within 2 levels.
    for (int y = top - 30; y < top; ++y) {
        EXPECT_NEAR(qRed(shot.pixel(static_cast<int>(x), y)), expected(y), 2.0) << "above, " << y;
    }
    for (int y = bottom; y < bottom + 60; ++y) {
        EXPECT_NEAR(qRed(shot.pixel(static_cast<int>(x), y)), expected(y), 2.0) << "below, " << y;
    }
    EXPECT_LT(qRed(shot.pixel(static_cast<int>(x), bottom + 20)), 252)
        << "still seen 20 below the pill, beyond the indicator's box";
    // This corner lies beyond the shadow's reach, so the background there stays pure white.
    EXPECT_EQ(shot.pixel(10, 10), qRgb(255, 255, 255));
    // The pill over its shadow: white, with the red dot 7 + 14 in from its left end.
    EXPECT_EQ(shot.pixel(static_cast<int>(body.left() + 21), static_cast<int>(body.center().y())),
        QColor(0xFFEB4143u).rgb());
    // Near the right end, away from the dot, the pill itself is white, so the shadow shows only
    // around it and not through it.
    EXPECT_EQ(shot.pixel(static_cast<int>(body.right() - 4), static_cast<int>(body.center().y())),
        qRgb(255, 255, 255));
}

} // namespace
} // namespace zorv

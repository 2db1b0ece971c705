// The reachability checker and its indicator, over a fake resolver and a hand-driven clock.
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "utils/network/network_indicator.h"
#include "utils/network/simple_connection_checker.h"
#include "utils/time/manual_clock.h"

#include "shell_test_support.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

using namespace std::chrono_literals;

namespace zorv {
namespace {

class FakeLookup final : public HostLookup {
public:
    enum class Answer { reachable, noAddress, emptyAddress, fails };
    Answer answer = Answer::reachable;
    int lookups = 0;
    QString lastName;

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
            throw std::runtime_error("resolver down");
        }
        co_return QStringList {};
    }
};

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
    for (const auto& [answer, expected] : cases) {
        lookup.answer = answer;
        std::optional<bool> got;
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
    EXPECT_EQ(lookup.lookups, 1) << "the first listener starts one check at once";
    EXPECT_EQ(first, std::vector<bool> {true});

    clock.advance(3s);
    clock.advance(3s);
    EXPECT_EQ(lookup.lookups, 3);
    EXPECT_EQ(first, std::vector<bool> {true}) << "unchanged values are not delivered";

    lookup.answer = FakeLookup::Answer::fails; // the network is lost
    clock.advance(3s);
    EXPECT_EQ(first, (std::vector<bool> {true, false}));
    EXPECT_EQ(second, std::vector<bool> {false});

    // A failing probe still re-arms the check.
    lookup.answer = FakeLookup::Answer::reachable;
    clock.advance(3s);
    EXPECT_EQ(first, (std::vector<bool> {true, false, true}));
    EXPECT_EQ(lookup.lookups, 5);
}

TEST_F(NetworkMonitorTest, ProbingStopsWithTheLastListenerAndANewOneAlwaysGetsAValue)
{
    std::vector<bool> seen;
    {
        auto a = checker.onConnectionChange(&context, [&](bool v) { seen.push_back(v); });
        auto b = checker.onConnectionChange(&context, [&](bool v) { seen.push_back(v); });
        a.cancel();
        clock.advance(3s);
        EXPECT_EQ(lookup.lookups, 2) << "one listener left keeps the checks going";
    }
    EXPECT_FALSE(checker.isProbing());
    clock.advance(30s);
    EXPECT_EQ(lookup.lookups, 2);

    seen.clear();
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
    lookup.answer = FakeLookup::Answer::fails;
    NetworkIndicator indicator(nullptr, checker);
    indicator.show();
    test::drainEvents();
    QAccessibleInterface* pill
        = QAccessible::queryAccessibleInterface(indicator.findChild<AppTap*>());
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->role(), QAccessible::PushButton);
    EXPECT_EQ(pill->text(QAccessible::Name), QStringLiteral("Oflayn"))
        << "the same in both languages";

    lookup.answer = FakeLookup::Answer::reachable;
    const int before = lookup.lookups;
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

    lookup.answer = FakeLookup::Answer::noAddress;
    clock.advance(3s);
    EXPECT_FALSE(one.connected());
    EXPECT_FALSE(two.connected());
}

} // namespace
} // namespace zorv

// The PIN pad's lock-out and its count of wrong PINs outlive the program: the real till in a
// child process is killed with SIGKILL and started again on the same data folder, as the kill
// tests do. Each life runs a script of steps given by the parent and reports on standard
// output what its screen shows.
#include "features/access_level/presentation/widgets/access_blocked_widget.h"
#include "features/access_level/presentation/widgets/access_level.h"
#include "features/access_level/presentation/widgets/pin_code_level.h"
#include "road_steps.h"
#include "support/child_test_process.h"

#include "shell/wait_until.h"
#include "storage/nusk/init_nusk.h"
#include "store/nusk.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QProcess>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include <signal.h>

namespace zorv {
namespace {

using namespace test;

void report(const std::string& line)
{
    std::cout << line << std::endl;
}

std::string envOr(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value ? value : fallback;
}

AccessBlockedWidget* lockOut(TillRoad& road)
{
    return road.find<AccessBlockedWidget>(QStringLiteral("AccessBlockedWidget"));
}

// One PIN on the pad, chosen from the menu for the sell level when no pad is shown; true when
// it brought the lock-out.
bool typePin(TillRoad& road, const QString& pin)
{
    if (!road.find(QStringLiteral("PinCodeLevel"))) {
        road.waitFor("the access menu",
            [&] { return road.find(AccessLevel::nameFor(AccessLevelEnum::sell)) != nullptr; });
        road.click(AccessLevel::nameFor(AccessLevelEnum::sell));
    }
    const QPointer<PinCodeLevel> pad = road.need<PinCodeLevel>(QStringLiteral("PinCodeLevel"));
    road.typeDigits(pin);
    // The pad shakes and clears, or the lock-out takes its place, or the PIN let us in.
    road.waitFor("the PIN's answer", [&] {
        return lockOut(road) != nullptr || road.find(QStringLiteral("OpenShiftLevel")) != nullptr
            || (pad && pad->bloc().enteredPin().isEmpty()
                && pad->bloc().state().status == SubmissionStatus::initial);
    });
    return lockOut(road) != nullptr;
}

// The child: one life of the till. ZORV_PIN_SCRIPT is a list of steps separated by commas:
//   wrong     a wrong PIN on the sell level; reports "wrong locked" or "wrong open"
//   right     the access PIN on the sell level; reports "right"
//   press     while locked out, the digit keys and the corner of the screen where back sits;
//             reports "still locked" or "open"
//   waitout   moves the program clock on until the menu is back; reports "menu after <ms>"
// It starts by reporting "start locked <seconds left>" or "start open", and ends with
// "clock <program clock in ms>", then waits to be killed.
TEST(PinLockRestart, DISABLED_ChildLivesOnceUntilKilled)
{
    const std::filesystem::path home = envOr("ZORV_PIN_HOME", "");
    ASSERT_FALSE(home.empty());
    TillRoad road(
        home, QDateTime::fromMSecsSinceEpoch(std::stoll(envOr("ZORV_PIN_CLOCK_MS", "0"))));
    try {
        road.start();
        road.waitFor("the access screen's view", [&] {
            return lockOut(road) != nullptr
                || road.find(AccessLevel::nameFor(AccessLevelEnum::sell));
        });
        if (auto* blocked = lockOut(road)) {
            report("start locked " + std::to_string(blocked->secondsLeft()));
        } else {
            report("start open");
        }
        std::stringstream script(envOr("ZORV_PIN_SCRIPT", ""));
        for (std::string step; std::getline(script, step, ',');) {
            if (step == "wrong") {
                report(typePin(road, QStringLiteral("1111")) ? "wrong locked" : "wrong open");
            } else if (step == "right") {
                typePin(road, QStringLiteral("7048"));
                report("right");
            } else if (step == "press") {
                road.typeDigits(QStringLiteral("7048"));
                road.clickAt(&road.window(), QPoint(20, 20));
                road.key(Qt::Key_Escape);
                report(lockOut(road) ? "still locked" : "open");
            } else if (step == "waitout") {
                const auto before = road.clock().monotonic();
                road.waitFor("the end of the lock-out", [&] {
                    return lockOut(road) == nullptr
                        && road.find(AccessLevel::nameFor(AccessLevelEnum::sell));
                });
                report("menu after " + std::to_string((road.clock().monotonic() - before).count()));
            }
        }
        report("clock " + std::to_string(road.clock().now().toMSecsSinceEpoch()));
    } catch (const RoadError& e) {
        report(std::string("failed: ") + e.what());
    }
    waitUntil([] { return false; }, 600000);
}

class PinLockRestartTest : public ::testing::Test {
protected:
    PinLockRestartTest()
    {
        // A signed-in till: the splash leads to the access screen.
        nusk::initNusk(home / "ZorvPosKesto" / "cache");
        Pref::setBool(PrefKeys::authentication_bool, true);
        store::Nusk().close();
    }

    // One life: starts the child on the folder with its program clock at `clockMs`, runs the
    // script, kills it once it has reported its clock; returns its report lines.
    std::vector<std::string> life(const std::string& script, std::int64_t clockMs)
    {
        QProcess child;
        auto environment = test::childTestEnvironment();
        environment.insert(
            QStringLiteral("ZORV_PIN_HOME"), QString::fromStdString(home.path().string()));
        environment.insert(QStringLiteral("ZORV_PIN_CLOCK_MS"), QString::number(clockMs));
        environment.insert(QStringLiteral("ZORV_PIN_SCRIPT"), QString::fromStdString(script));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral(
                    "--gtest_filter=PinLockRestart.DISABLED_ChildLivesOnceUntilKilled")});
        EXPECT_TRUE(child.waitForStarted(60000));
        std::vector<std::string> lines;
        QByteArray pending;
        const bool ended = waitUntil(
            [&] {
                pending += child.readAllStandardOutput();
                for (int end; (end = pending.indexOf('\n')) >= 0;) {
                    const std::string line = pending.left(end).toStdString();
                    pending.remove(0, end + 1);
                    if (line.rfind("start ", 0) == 0 || !lines.empty()) {
                        lines.push_back(line);
                    }
                }
                return child.state() == QProcess::NotRunning
                    || (!lines.empty()
                        && (lines.back().rfind("clock ", 0) == 0
                            || lines.back().rfind("failed", 0) == 0));
            },
            180000);
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        child.waitForFinished(60000);
        EXPECT_TRUE(ended) << "the child did not finish its script";
        return lines;
    }

    static std::int64_t clockOf(const std::vector<std::string>& lines)
    {
        return lines.empty() || lines.back().rfind("clock ", 0) != 0
            ? 0
            : std::stoll(lines.back().substr(6));
    }

    TempDir home;
    const std::int64_t start_ = QDateTime(QDate(2024, 3, 5), QTime(9, 0)).toMSecsSinceEpoch();
};

TEST_F(PinLockRestartTest, ARestartDuringTheLockOutShowsTheSameLockWithTheTimeLeft)
{
    const auto first = life("wrong,wrong,wrong,wrong", start_);
    EXPECT_EQ(first,
        (std::vector<std::string> {
            "start open", "wrong open", "wrong open", "wrong open", "wrong locked", first.back()}));
    ASSERT_GT(clockOf(first), 0);

    // Killed at once and started again ten seconds later: the same lock, twenty seconds left.
    const auto second = life("press,waitout,wrong,wrong", clockOf(first) + 10000);
    ASSERT_EQ(second.size(), 6u) << (second.empty() ? "" : second.back());
    const int left = std::stoi(second[0].substr(std::string("start locked ").size()));
    EXPECT_EQ(second[0].rfind("start locked ", 0), 0u) << second[0];
    EXPECT_GE(left, 18);
    EXPECT_LE(left, 20);
    EXPECT_EQ(second[1], "still locked");
    const long waited = std::stol(second[2].substr(std::string("menu after ").size()));
    EXPECT_GE(waited, 18000) << "the lock-out ended early";
    EXPECT_LE(waited, 21000);
    // The lock-out's end forgave the wrong PINs before it.
    EXPECT_EQ(second[3], "wrong open");
    EXPECT_EQ(second[4], "wrong open");

    // Two wrong PINs are kept across the restart too: two more bring the lock-out.
    const auto third = life("wrong,wrong", clockOf(second) + 1000);
    EXPECT_EQ(third,
        (std::vector<std::string> {"start open", "wrong open", "wrong locked", third.back()}));
}

TEST_F(PinLockRestartTest, AnAcceptedPinClearsTheCountForTheNextStart)
{
    const auto first = life("wrong,wrong,wrong,right", start_);
    EXPECT_EQ(first,
        (std::vector<std::string> {
            "start open", "wrong open", "wrong open", "wrong open", "right", first.back()}));
    const auto second = life("wrong,wrong,wrong,wrong", clockOf(first) + 1000);
    EXPECT_EQ(second,
        (std::vector<std::string> {"start open", "wrong open", "wrong open", "wrong open",
            "wrong locked", second.back()}));
}

} // namespace
} // namespace zorv

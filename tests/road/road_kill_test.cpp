// The road of a sale walked again and again by the real program in a child process, killed
// with SIGKILL at random steps and started again on the same data folder. After every kill the
// box files, read with the engine, must hold: every sale once, receipt numbers unique and
// rising, no paid tab open again, each product's stock equal to what was downloaded less what
// the sales and the open baskets hold (give or take the one basket line being changed at the
// kill); and every start must show the screen the stored sign-in calls for.
//
// The test run kills up to 20 times within a budget of real time, so that a busy machine still
// ends it well inside CTest's 300 s: once the budget is spent, the life under way is killed as
// soon as it has shown its start screen and the next start is the last. Every kill is checked in
// full all the same. ZORV_ROAD_KILLS asks for that many kills whatever the time (a long run by
// hand); ZORV_ROAD_SEED repeats a run.
#include "features/payment/data/models/order_model.h"
#include "features/sell/data/models/sell_state_nusk_model.h"
#include "road_steps.h"
#include "support/child_test_process.h"

#include "shell/wait_until.h"
#include "storage/nusk/init_nusk.h"
#include "store/nusk.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include <signal.h>

namespace zorv {
namespace {

using namespace test;

const char* const kKillQueue = "ZorvRoadKill";
const char* const kKillSpool = "/var/spool/cups-pdf/zorv-road-kill";

// A life takes 3 to 6 s on an idle machine or on two busy cores, 20 to 40 s on an overloaded
// one. The killing ends once kBudgetMs has gone with kMinKills kills done and a sale stored, or
// at kCeilingMs without the sale (the test then fails on it). Two minutes of CTest's 300 s are
// left for the life under way and the last start.
constexpr int kPlannedKills = 20;
constexpr int kMinKills = 5;
constexpr std::int64_t kBudgetMs = 120000;
constexpr std::int64_t kCeilingMs = 180000;

std::optional<std::string> env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void progress(const std::string& line)
{
    std::cout << line << std::endl;
}

// One sale as the child lists it before a close: number, start time, lines.
std::string describe(const OrderModel& order)
{
    std::string text = order.externalId + "|" + order.startedAt + "|";
    for (const OrderItemModel& item : order.items) {
        text += std::to_string(item.productId) + ":" + std::to_string(item.quantity.toDouble())
            + ",";
    }
    return text;
}

std::int64_t shownUnits(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit()) {
            digits += c;
        }
    }
    return digits.toLongLong();
}

// The child: walks the road from whatever screen the till starts on, reporting each step done,
// until it is killed. Run only by the test below.
TEST(RoadKill, DISABLED_ChildWalksTheRoadUntilKilled)
{
    const auto home = env("ZORV_ROAD_HOME");
    ASSERT_TRUE(home.has_value());
    const std::int64_t clockStart = std::stoll(env("ZORV_ROAD_CLOCK_MS").value_or("0"));
    std::mt19937 random(static_cast<unsigned>(std::stoul(env("ZORV_ROAD_SEED").value_or("1"))));
    const auto chance
        = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
    TillRoad road(*home, QDateTime::fromMSecsSinceEpoch(clockStart));
    try {
        progress("start " + road.start().toStdString());
        for (;;) {
            if (road.topIs(QStringLiteral("AuthPage"))) {
                signIn(road);
                progress("signed in");
                chooseStoreAndCashBox(road);
                progress("downloaded");
            } else if (road.topIs(QStringLiteral("AccessLevelPage"))) {
                if (!Pref::getBool(PrefKeys::shift_opened)) {
                    enterLevel(road, AccessLevelEnum::sell);
                    openShift(road);
                    progress("shift opened");
                } else if (chance(60)) {
                    enterLevel(road, AccessLevelEnum::sell);
                    road.waitFor("the sell screen", [&] {
                        return road.topIs(QStringLiteral("SellPage")) && road.top()->hasFocus();
                    });
                    progress("selling");
                } else {
                    xReport(road, /*fromSellScreen=*/false);
                    progress("x report");
                    closeShift(road, QStringLiteral("100000"), [] {
                        std::string listed = "closing ";
                        for (const OrderModel& order : NuskBoxes::getOrders().values()) {
                            listed += describe(order) + ";";
                        }
                        progress(listed);
                    });
                    progress("shift closed");
                }
            } else if (road.topIs(QStringLiteral("SellPage"))) {
                if (NuskBoxes::getPrinters().isEmpty()) {
                    settings(road, QString::fromLatin1(kKillQueue),
                        chance(50) ? kRoadRussian : kRoadUzbek);
                    progress("printer saved");
                }
                auto* list = road.need<QListView>(QStringLiteral("orderList"));
                if (list->model()->rowCount() == 0) {
                    sellTwoProducts(road);
                    progress("basket filled");
                }
                const std::int64_t total = shownUnits(basketTotal(road));
                pay(road, total, total - 5000, 10000);
                progress("paid");
                if (chance(50)) {
                    road.click(QStringLiteral("accessLevel"));
                    road.waitFor("the access screen",
                        [&] { return road.topIs(QStringLiteral("AccessLevelPage")); });
                    progress("locked");
                }
            } else {
                throw RoadError("the road does not go on from " + road.topName().toStdString());
            }
        }
    } catch (const RoadError& e) {
        road.picture(QStringLiteral("road_kill_stuck"));
        progress(std::string("road failed: ") + e.what());
        std::exit(3);
    }
}

// A sale as the parent keeps it across kills.
struct Sale {
    std::int64_t number = 0;
    std::map<std::int64_t, double> lines;
};

std::int64_t receiptNumber(const std::string& externalId)
{
    return externalId.rfind("ZV-", 0) == 0 ? std::stoll(externalId.substr(3)) : -1;
}

std::optional<std::int64_t> startedMs(const std::string& startedAt)
{
    const QDateTime time
        = QDateTime::fromString(QString::fromStdString(startedAt), Qt::ISODateWithMs);
    return time.isValid() ? std::optional(time.toMSecsSinceEpoch()) : std::nullopt;
}

class RoadKillRun {
public:
    explicit RoadKillRun(std::filesystem::path folder)
        : folder_(std::move(folder))
    { }

    // The child's list of the sales a close is about to empty.
    void noteClosing(const std::string& line)
    {
        std::stringstream orders(line.substr(std::string("closing ").size()));
        std::string order;
        while (std::getline(orders, order, ';')) {
            if (order.empty()) {
                continue;
            }
            std::stringstream parts(order);
            std::string id, started, lines;
            std::getline(parts, id, '|');
            std::getline(parts, started, '|');
            std::getline(parts, lines, '|');
            Sale sale;
            sale.number = receiptNumber(id);
            std::stringstream each(lines);
            std::string line;
            while (std::getline(each, line, ',')) {
                const auto colon = line.find(':');
                sale.lines[std::stoll(line.substr(0, colon))] += std::stod(line.substr(colon + 1));
            }
            remember(started, sale);
        }
    }

    // Reads the box files as the dead program left them and checks them; returns whether the
    // next start must show the access screen.
    bool check(int kill)
    {
        SCOPED_TRACE("after kill " + std::to_string(kill));
        nusk::initNusk(folder_);
        const bool signedIn = Pref::getBool(PrefKeys::authentication_bool);

        // Sales: each once, numbers rising in the order they were stored.
        std::set<std::string> starts;
        std::set<std::int64_t> numbers;
        std::int64_t previous = 0;
        std::set<std::int64_t> paidInBox;
        for (const OrderModel& order : NuskBoxes::getOrders().values()) {
            const std::int64_t number = receiptNumber(order.externalId);
            EXPECT_TRUE(starts.insert(order.startedAt).second)
                << "a tab paid twice: " << order.startedAt;
            EXPECT_TRUE(numbers.insert(number).second)
                << "receipt number again: " << order.externalId;
            EXPECT_GT(number, previous) << order.externalId << " after " << previous;
            previous = number;
            Sale sale;
            sale.number = number;
            for (const OrderItemModel& item : order.items) {
                sale.lines[item.productId] += item.quantity.toDouble();
            }
            remember(order.startedAt, sale);
            if (const auto ms = startedMs(order.startedAt)) {
                paidInBox.insert(*ms);
            }
        }

        // The tabs the till opens again: the saved ones but those whose sale is stored.
        std::map<std::int64_t, double> inBaskets;
        if (const auto saved = NuskBoxes::getSellState().get(0)) {
            for (const TabModel& tab : saved->toSellState().tabs) {
                if (paidInBox.contains(tab.id)) {
                    continue;
                }
                EXPECT_FALSE(paidTabs_.contains(tab.id))
                    << "the tab of " << tab.id << ", already paid, would open again";
                for (const auto& [id, quantity] : tab.basket) {
                    inBaskets[id] += quantity.toDouble();
                }
            }
        }

        // Stock: downloaded (the sample catalogue holds none) less sales and open baskets. The
        // line in flight at a kill has its stock taken and not yet its basket saved, and nothing
        // gives that stock back later: each kill may leave at most one product lower than
        // before, by at most the largest change of one line on the road (the quantity dialog's
        // 1 to 3), on top of what earlier kills left.
        std::map<std::int64_t, double> sold;
        for (const auto& [start, sale] : sales_) {
            for (const auto& [id, quantity] : sale.lines) {
                sold[id] += quantity;
            }
        }
        int off = 0;
        for (const ProductModel& product : NuskBoxes::getProducts().values()) {
            const double expected = 0 - sold[product.id] - inBaskets[product.id];
            const double difference = product.productStore.stock - expected;
            const double step = difference - drift_[product.id];
            if (step != 0) {
                ++off;
                EXPECT_TRUE(step >= -2 && step < 0)
                    << "product " << product.id << ": stock " << product.productStore.stock
                    << ", sales and baskets hold " << -expected << ", earlier kills left "
                    << drift_[product.id];
                drift_[product.id] = difference;
                ++linesInFlight_;
            }
        }
        EXPECT_LE(off, 1) << "more than one line in flight";
        ordersInBox_ = NuskBoxes::getOrders().length();
        store::Nusk().close();
        return signedIn;
    }

    std::size_t sales() const { return sales_.size(); }
    std::size_t ordersInBox() const { return ordersInBox_; }
    // Kills that left a line's stock taken without its basket line.
    int linesInFlight() const { return linesInFlight_; }

private:
    void remember(const std::string& startedAt, const Sale& sale)
    {
        const auto known = sales_.find(startedAt);
        if (known != sales_.end()) {
            EXPECT_EQ(known->second.number, sale.number)
                << "the tab of " << startedAt << " paid twice";
            return;
        }
        EXPECT_GT(sale.number, highest_)
            << "receipt number " << sale.number << " not above " << highest_;
        highest_ = std::max(highest_, sale.number);
        sales_.emplace(startedAt, sale);
        if (const auto ms = startedMs(startedAt)) {
            paidTabs_.insert(*ms);
        }
    }

    std::filesystem::path folder_;
    std::map<std::string, Sale> sales_; // by the tab's start time
    std::set<std::int64_t> paidTabs_;
    std::int64_t highest_ = 0;
    std::size_t ordersInBox_ = 0;
    std::map<std::int64_t, double> drift_; // stock left unaccounted by earlier kills
    int linesInFlight_ = 0;
};

TEST(RoadKill, KilledAtRandomStepsTheTillKeepsItsSalesStockAndStartScreen)
{
    const auto asked = env("ZORV_ROAD_KILLS");
    const int planned = asked ? std::stoi(*asked) : kPlannedKills;
    const unsigned seed = env("ZORV_ROAD_SEED")
        ? static_cast<unsigned>(std::stoul(*env("ZORV_ROAD_SEED")))
        : std::random_device {}();
    std::cout << "seed " << seed << std::endl;
    std::mt19937 random(seed);
    for (const QFileInfo& old :
        QDir(QString::fromLatin1(kKillSpool)).entryInfoList({"*.pdf"}, QDir::Files)) {
        QFile::remove(old.absoluteFilePath());
    }

    TempDir home;
    RoadKillRun run(home / "ZorvPosKesto" / "cache");
    // Each life's program clock starts an hour after the last one's: tab ids never repeat.
    const std::int64_t clockBase = QDateTime::currentMSecsSinceEpoch();
    std::map<std::string, int> startsOn;
    std::map<std::string, int> stepsReached;
    bool accessExpected = false;
    QElapsedTimer running;
    running.start();
    int kills = 0;
    bool timeSpent = false;
    // Whether the killing may end with `killed` kills: never early for a count asked for.
    const auto budgetSpent = [&](int killed) {
        const std::int64_t elapsed = running.elapsed();
        return !asked && killed >= kMinKills
            && ((run.sales() > 0 && elapsed >= kBudgetMs) || elapsed >= kCeilingMs);
    };
    for (int life = 0;; ++life) {
        timeSpent = kills < planned && budgetSpent(kills);
        const bool last = kills == planned || timeSpent;
        QProcess child;
        auto environment = test::childTestEnvironment();
        environment.insert(
            QStringLiteral("ZORV_ROAD_HOME"), QString::fromStdString(home.path().string()));
        environment.insert(QStringLiteral("ZORV_ROAD_CLOCK_MS"),
            QString::number(clockBase + std::int64_t(life) * 3600 * 1000));
        environment.insert(QStringLiteral("ZORV_ROAD_SEED"), QString::number(random()));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=RoadKill.DISABLED_ChildWalksTheRoadUntilKilled")});
        ASSERT_TRUE(child.waitForStarted(60000));

        // The kill point: a number of steps done after the start, then a pause within a step.
        const int steps = std::uniform_int_distribution<int>(0, 8)(random);
        const int pauseMs = std::uniform_int_distribution<int>(0, 400)(random);
        QByteArray pending;
        std::string start;
        int done = 0;
        std::string failure;
        const auto readLines = [&] {
            pending += child.readAllStandardOutput();
            for (int end; (end = pending.indexOf('\n')) >= 0;) {
                const std::string line = pending.left(end).toStdString();
                pending.remove(0, end + 1);
                if (line.rfind("start ", 0) == 0) {
                    start = line.substr(6);
                } else if (line.rfind("closing ", 0) == 0) {
                    run.noteClosing(line);
                } else if (line.rfind("road failed", 0) == 0) {
                    failure = line;
                } else if (!start.empty() && line.find("[") != 0 && line.rfind("Note:", 0) != 0) {
                    ++done;
                    ++stepsReached[line];
                }
            }
        };
        const bool reached = waitUntil(
            [&] {
                readLines();
                // Signing in takes two steps (the second with the download): a life that
                // starts there is killed within them or just after.
                const int wanted = start == "AuthPage" ? steps % 3 : steps;
                return !failure.empty() || child.state() == QProcess::NotRunning
                    || (!start.empty() && (last || done >= wanted || budgetSpent(kills + 1)));
            },
            180000);
        const bool cutShort = !last && budgetSpent(kills + 1);
        if (reached && failure.empty() && !last && !cutShort
            && child.state() == QProcess::Running) {
            QElapsedTimer pause;
            pause.start();
            waitUntil(
                [&] {
                    readLines();
                    return pause.elapsed() >= pauseMs || child.state() != QProcess::Running;
                },
                pauseMs + 60000);
        }
        const bool wasRunning = child.state() == QProcess::Running;
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        child.waitForFinished(60000);
        readLines();
        ASSERT_TRUE(failure.empty()) << failure;
        ASSERT_TRUE(reached) << "life " << life << " made no progress";
        ASSERT_TRUE(wasRunning) << "the program of life " << life << " ended by itself";

        EXPECT_EQ(start, accessExpected ? "AccessLevelPage" : "AuthPage") << "life " << life;
        ++startsOn[start];
        const char* const end = last ? "the last start" : cutShort ? "killed early" : "killed";
        progress("life " + std::to_string(life) + " on " + start + ": " + std::to_string(done)
            + " steps, " + end + " at " + std::to_string(running.elapsed() / 1000) + " s");
        if (last) {
            break;
        }
        ++kills;
        accessExpected = run.check(kills);
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
    ::testing::Test::RecordProperty("kills", kills);
    std::cout << "kills " << kills << " of " << planned
              << (timeSpent ? " (the time budget was spent)" : "") << " in "
              << running.elapsed() / 1000 << " s, sales stored " << run.sales()
              << ", in the orders box at the end " << run.ordersInBox()
              << ", kills with a line in flight " << run.linesInFlight() << "; starts:";
    for (const auto& [page, count] : startsOn) {
        std::cout << " " << page << " " << count;
    }
    std::cout << "\nsteps done:";
    for (const auto& [step, count] : stepsReached) {
        std::cout << " [" << step << "] " << count;
    }
    std::cout << std::endl;
    EXPECT_GT(run.sales(), 0u) << "the road never reached a sale in " << kills << " kills";
    for (const QFileInfo& printed :
        QDir(QString::fromLatin1(kKillSpool)).entryInfoList({"*.pdf"}, QDir::Files)) {
        QFile::remove(printed.absoluteFilePath());
    }
}

} // namespace
} // namespace zorv

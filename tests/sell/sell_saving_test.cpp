// The sell screen's state in the box "sell_state": written after every change of the tabs
// (once per turn of the event loop), restored exactly, never written once the data were
// cleared, and in agreement with the stock after the program was killed.
#include "features/payment/data/models/order_model.h"
#include "features/sell/data/models/sell_state_nusk_model.h"
#include "features/sell/domain/saved_sell_state.h"
#include "support/child_test_process.h"

#include "sell_stage.h"

#include <QDateTime>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>

#include <signal.h>

namespace zorv {
namespace {

using namespace std::chrono_literals;
using test::makeProduct;

std::optional<SellState> saved()
{
    const auto entry = NuskBoxes::getSellState().get(0);
    return entry ? std::optional(entry->toSellState()) : std::nullopt;
}

std::string localIso(std::int64_t ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms)
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
        .toStdString();
}

void storeOrderStartedAt(std::int64_t tabId)
{
    OrderModel order;
    order.startedAt = localIso(tabId);
    NuskBoxes::getOrders().add(order);
}

class SellSaving : public test::SellStage {
protected:
    void SetUp() override
    {
        Pref::setBool(PrefKeys::isNegativeSold, true);
        Pref::setBool(PrefKeys::askForCount, false);
    }
    void press(std::int64_t id) { bloc->add(SellProductPressedEvent {stored(id)}); }
};

TEST_F(SellSaving, EveryChangeOfTheBasketsIsWrittenOncePerTurn)
{
    put(makeProduct(1, 10));
    put(makeProduct(2, 10));
    makeBloc();
    // The saves of the baskets; the notes written before each stock change (the stored
    // baskets again, with the change beside them) are not saves of new baskets.
    int writes = 0;
    auto watch = NuskBoxes::getSellState().watch([&](const store::BoxEvent& event) {
        if (!event.value || event.value->as<SellStateNuskModel>().stockNotes.empty()) {
            ++writes;
        }
    });
    press(1);
    press(1);
    press(2);
    EXPECT_TRUE(!saved() || saved()->tabs.empty()) << "the baskets coalesced into a later turn";
    test::drainEvents();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(saved(), state());

    bloc->add(SellChooseEvent {.socketMessageCount = 3});
    test::drainEvents();
    EXPECT_EQ(writes, 1) << "no tab, basket or tabSign changed";

    clock.advance(1ms);
    bloc->add(SellAddTabEvent {});
    bloc->close(); // the screen goes before the turn ends: the last state is still written
    test::drainEvents();
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(saved(), state());
}

TEST_F(SellSaving, LeavingForTheAccessScreenAndComingBackRestoresEverything)
{
    put(makeProduct(1, 10));
    put(makeProduct(2, 10));
    makeBloc();
    bloc->add(SellAddTabEvent {ClientModel::empty().getMock(5)});
    press(1);
    press(2);
    clock.advance(3ms);
    bloc->add(SellAddTabEvent {});
    press(2);
    bloc->add(SellAddProductToCurrentTabEvent {stored(2), Number(2.25)});
    CategoryModel drinks;
    drinks.id = 4;
    drinks.name = "Drinks";
    drinks.subCategories = {SubCategoryModel()};
    bloc->add(SellCategoryPressedEvent {drinks});
    bloc->add(SellChooseEvent {.socketMessageCount = 7});
    const SellState left = state();
    ASSERT_EQ(left.status, SellStateStatus::subCategory);

    bloc->add(SellGoToAccessLevelEvent {});
    EXPECT_TRUE(bloc->isClosed());
    ASSERT_TRUE(waitForTop(QStringLiteral("AccessLevelPage")));
    EXPECT_EQ(stage.navigator().routeCount(), 1) << "every other route removed";

    const auto restored = SavedSellState::restored();
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(*restored, left);
    makeBloc({.restored = restored});
    EXPECT_EQ(state(), left);
    EXPECT_EQ(state().currentTab.basket.find(2)->isInteger(), false) << "a real stays real";
    EXPECT_EQ(stockOf(1), 9);
    EXPECT_EQ(stockOf(2), 8) << "a line set directly takes no stock";
}

TEST_F(SellSaving, NothingIsWrittenOnceTheStoredDataWereCleared)
{
    put(makeProduct(1, 10));
    makeBloc();
    press(1);
    test::drainEvents();
    ASSERT_TRUE(saved().has_value());

    press(1); // scheduled, then the data go
    NuskBoxes::clearAllBoxes();
    test::drainEvents();
    EXPECT_FALSE(saved().has_value());
    put(makeProduct(1, 10));
    press(1);
    bloc->add(SellGoToAccessLevelEvent {});
    test::drainEvents();
    EXPECT_FALSE(saved().has_value());
    EXPECT_TRUE(errors.texts.empty());
}

TEST_F(SellSaving, ATabAlreadyPaidDoesNotComeBack)
{
    const struct {
        const char* name;
        std::vector<std::size_t> paid; // positions in the strip of tabs 1, 2, 3
        std::vector<std::int64_t> left;
        std::int64_t current;
        std::int64_t tabSign;
    } cases[] = {
        {"none", {}, {1, 2, 3}, 2, 3},
        {"the current one", {1}, {1, 3}, 3, 3},
        {"another one", {0}, {2, 3}, 2, 3},
        {"all", {0, 1, 2}, {}, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NuskBoxes::getOrders().clear();
        SellState s;
        for (std::int64_t n = 1; n <= 3; ++n) {
            TabModel tab;
            tab.id = 1'700'000'000'000 + n * 1000 + 7;
            tab.number = n;
            tab.basket.set(n, 1);
            s.tabs.push_back(tab);
        }
        s.currentTab = s.tabs[1];
        s.tabSign = 3;
        NuskBoxes::getSellState().put(0, SellStateNuskModel::fromState(s));
        for (std::size_t at : c.paid) {
            storeOrderStartedAt(s.tabs[at].id);
        }
        NuskBoxes::getOrders().add(OrderModel {}); // an order without a start time
        const auto restored = SavedSellState::restored();
        ASSERT_TRUE(restored.has_value());
        std::vector<std::int64_t> numbers;
        for (const TabModel& tab : restored->tabs) {
            numbers.push_back(tab.number);
        }
        EXPECT_EQ(numbers, c.left);
        EXPECT_EQ(restored->currentTab.number, c.current);
        EXPECT_EQ(restored->tabSign, c.tabSign);
    }
    NuskBoxes::getSellState().clear();
    EXPECT_FALSE(SavedSellState::restored().has_value());
}

// What the killed child sold: each product's stock before, and the basket lines of its tabs.
constexpr double kStockBefore = 50;
constexpr std::int64_t kProducts = 4;

// The child: sells on its own boxes, reports each finished step on standard output and waits
// to be killed. Run only by the test below.
TEST(SellRestart, DISABLED_ChildSellsUntilKilled)
{
    const char* folder = std::getenv("ZORV_SELL_CHILD_DATA");
    ASSERT_NE(folder, nullptr);
    test::OpenBoxes boxes(folder);
    Pref::setBool(PrefKeys::isNegativeSold, true);
    for (std::int64_t id = 1; id <= kProducts; ++id) {
        NuskBoxes::getProducts().put(id, test::makeProduct(id, kStockBefore));
    }
    auto bloc = std::make_shared<SellBloc>(SellBlocParams {});
    auto pick = [&](std::int64_t id) {
        bloc->add(SellProductPressedEvent {*NuskBoxes::getProducts().get(id)});
    };
    auto step = [](int n) {
        test::drainEvents();
        std::cout << "step " << n << std::endl;
    };
    pick(1);
    pick(1);
    pick(2);
    step(1);
    bloc->add(SellAddTabEvent {});
    pick(3);
    bloc->add(SellAddProductToCurrentTabEvent {*NuskBoxes::getProducts().get(4), Number(2.5)});
    bloc->add(SellUpdateStockEvent {.productId = 4, .amount = Number(2.5), .increase = false});
    step(2);
    // The sale of the current tab is stored, and the program dies before the tab is dropped.
    OrderModel order;
    order.startedAt = localIso(bloc->state().currentTab.id);
    NuskBoxes::getOrders().add(order);
    bloc->add(SellAddTabEvent {});
    QTest::qWait(1); // a distinct creation time for the next tab
    pick(4);
    step(3);
    std::cout << "done" << std::endl;
    for (;;) {
        QTest::qWait(50);
    }
}

TEST(SellRestart, AfterAKillTheBasketsAndTheStockAgree)
{
    test::TempDir dir;
    const auto folder = dir / "data";
    QProcess child;
    auto env = test::childTestEnvironment();
    env.insert(QStringLiteral("ZORV_SELL_CHILD_DATA"), QString::fromStdString(folder.string()));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_also_run_disabled_tests"),
            QStringLiteral("--gtest_filter=SellRestart.DISABLED_ChildSellsUntilKilled")});
    ASSERT_TRUE(child.waitForStarted(60000));
    QByteArray output;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            output += child.readAllStandardOutput();
            return output.contains("done") || child.state() == QProcess::NotRunning;
        },
        120000))
        << output.toStdString();
    ASSERT_TRUE(output.contains("done")) << output.toStdString();
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    test::OpenBoxes boxes(folder);
    const auto restored = SavedSellState::restored();
    ASSERT_TRUE(restored.has_value()) << "the baskets were saved as they changed";
    ASSERT_EQ(restored->tabs.size(), 2u) << "the paid tab did not come back";
    EXPECT_EQ(restored->currentTab, restored->tabs[1]);
    EXPECT_EQ(restored->tabs[0].basket, (Basket {{1, 2}, {2, 1}}));
    EXPECT_EQ(restored->tabs[1].basket, (Basket {{4, 1}}));
    // Each product's stock is what it was less every open basket and the paid sale.
    std::map<std::int64_t, double> taken {{3, 1}, {4, 2.5}};
    for (const TabModel& tab : restored->tabs) {
        for (const auto& [id, quantity] : tab.basket) {
            taken[id] += quantity.toDouble();
        }
    }
    for (std::int64_t id = 1; id <= kProducts; ++id) {
        EXPECT_EQ(NuskBoxes::getProducts().get(id)->productStore.stock, kStockBefore - taken[id])
            << "product " << id;
    }
}

} // namespace
} // namespace zorv

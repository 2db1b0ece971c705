// Tabs of the sell controller: opening, choosing, switching and closing, with the stock that
// a closed tab gives back.
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/buttons/yes_no_buttons.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/yes_no_dialog/yes_no_dialog.h"

#include "sell_stage.h"
#include "support/faulty_box_files.h"

#include <QPointer>
#include <QTest>

#include <vector>

namespace zorv {
namespace {

using namespace std::chrono_literals;
using test::makeProduct;

// A tab with the given id and number, with an empty basket by default.
TabModel tab(std::int64_t id, std::int64_t number, Basket basket = {})
{
    TabModel t;
    t.id = id;
    t.number = number;
    t.basket = std::move(basket);
    return t;
}

// A restored state with these tabs, the one at `current` current.
SellState withTabs(std::vector<TabModel> tabs, std::size_t current, std::int64_t tabSign)
{
    // current must index into tabs. tabs[current] is read before the vector is moved, because the
    // move leaves the parameter valid but unspecified.
    SellState s;
    s.currentTab = tabs[current];
    s.tabs = std::move(tabs);
    s.tabSign = tabSign;
    return s;
}

// The tab numbers in strip order, so strips can be compared with a list literal.
std::vector<std::int64_t> numbers(const SellState& s)
{
    std::vector<std::int64_t> out;
    for (const TabModel& t : s.tabs) {
        out.push_back(t.number);
    }
    return out;
}

class SellTabs : public test::SellStage { };

TEST_F(SellTabs, SwitchingLeavesAnEmptyCurrentTabBehind)
{
    // Tabs #1 and #3 hold lines, #2 is current and empty.
    const auto start
        = withTabs({tab(1001, 1, {{7, 1}}), tab(1002, 2), tab(1003, 3, {{8, 2}})}, 1, 3);
    // Every case starts a fresh bloc from the same three tabs, with #2 current and empty.
    // Switching away drops #2, and tabSign goes from 3 to 2. An index counts in the strip without
    // #2, so index 1 is #3 and index 0 is #1. Index 2 or 3 lies beyond the two remaining tabs, so
    // nothing happens: #2 stays current, and the strip and tabSign stay as they were.
    const struct {
        const char* name;
        SellSwitchTabsEvent event;
        std::int64_t current;
        std::vector<std::int64_t> strip;
        std::int64_t tabSign;
    } cases[] = {
        {"next", {}, 3, {1, 3}, 2},
        {"next, said", {.direction = TabDirection::forward}, 3, {1, 3}, 2},
        {"previous", {.direction = TabDirection::backward}, 1, {1, 3}, 2},
        {"Ctrl+2: the second remaining tab", {.index = 1}, 3, {1, 3}, 2},
        {"Ctrl+1", {.index = 0}, 1, {1, 3}, 2},
        {"Ctrl+3: beyond the strip once #2 is gone", {.index = 2}, 2, {1, 2, 3}, 3},
        {"Ctrl+4", {.index = 3}, 2, {1, 2, 3}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeBloc({.restored = start});
        bloc->add(c.event);
        EXPECT_EQ(state().currentTab.number, c.current);
        EXPECT_EQ(numbers(state()), c.strip);
        EXPECT_EQ(state().tabSign, c.tabSign);
        bloc->close();
    }
}

TEST_F(SellTabs, SwitchingKeepsANonEmptyCurrentTabAndWraps)
{
    const auto start
        = withTabs({tab(1001, 1, {{7, 1}}), tab(1002, 2, {{7, 2}}), tab(1003, 3, {{8, 2}})}, 2, 3);
    // All three tabs hold lines, so none is dropped. Forward from #3, the last, wraps to #1,
    // backward from #3 goes to #2, and an index naming the current tab changes nothing.
    const struct {
        SellSwitchTabsEvent event;
        std::int64_t current;
    } cases[] = {
        {{}, 1}, // past the end to the first
        {{.direction = TabDirection::backward}, 2},
        {{.index = 2}, 3}, // the current tab: nothing
        {{.index = 0}, 1},
    };
    for (const auto& c : cases) {
        makeBloc({.restored = start});
        bloc->add(c.event);
        EXPECT_EQ(state().currentTab.number, c.current);
        EXPECT_EQ(numbers(state()), (std::vector<std::int64_t> {1, 2, 3}));
        bloc->close();
    }
    makeBloc({.restored = withTabs({tab(1001, 1)}, 0, 1)});
    bloc->add(SellSwitchTabsEvent {});
    EXPECT_EQ(state().currentTab.number, 1) << "one tab: nothing to switch to";
}

TEST_F(SellTabs, NewTabsAreNumberedAfterTabSignAndLimitedToFour)
{
    makeBloc();
    EXPECT_TRUE(state().isAddTabEnabled());
    // A new tab's id is the clock's time in milliseconds, so the clock moves before each Ctrl+T to
    // keep the added tabs' ids apart.
    clock.advance(1ms);
    bloc->add(SellAddTabEvent {});
    ASSERT_EQ(state().tabs.size(), 1u);
    EXPECT_EQ(state().currentTab.number, 1);
    EXPECT_EQ(state().currentTab.id, clock.now().toMSecsSinceEpoch());
    EXPECT_FALSE(state().isAddTabEnabled()) << "the only tab is empty";
    bloc->add(SellAddTabEvent {});
    EXPECT_EQ(state().tabs.size(), 1u);

    // Each round gives the current tab a line, so the next Ctrl+T is allowed. Rounds one to three
    // add tabs #2 to #4. From the fourth round on, four tabs exist and no tab is added.
    for (int i = 0; i < 6; ++i) {
        bloc->add(SellAddProductToCurrentTabEvent {makeProduct(5, 1), 1});
        clock.advance(1ms);
        bloc->add(SellAddTabEvent {});
    }
    EXPECT_EQ(numbers(state()), (std::vector<std::int64_t> {1, 2, 3, 4}));
    bloc->add(SellAddProductToCurrentTabEvent {makeProduct(5, 1), 1});
    EXPECT_FALSE(state().isAddTabEnabled());
    bloc->add(SellAddTabEvent {});
    EXPECT_EQ(state().tabs.size(), 4u) << "Ctrl+T with four tabs holding lines adds nothing";
    for (const TabModel& t : state().tabs) {
        EXPECT_EQ(*t.basket.find(5), Number(1)) << "every tab kept its own line";
    }
}

TEST_F(SellTabs, ChoosingLeavesAnEmptyTabAndItsNumberIsReused)
{
    makeBloc({.restored = withTabs({tab(1001, 1, {{7, 1}}), tab(1002, 2)}, 1, 2)});
    // Choosing #1 drops the empty current #2 and takes tabSign from 2 to 1. This is why the next
    // added tab gets number 2 again.
    bloc->add(SellChooseTabEvent {state().tabs[0]});
    EXPECT_EQ(numbers(state()), (std::vector<std::int64_t> {1}));
    EXPECT_EQ(state().currentTab.number, 1);
    EXPECT_EQ(state().tabSign, 1);
    clock.advance(5ms);
    bloc->add(SellAddTabEvent {});
    EXPECT_EQ(numbers(state()), (std::vector<std::int64_t> {1, 2}));

    bloc->add(SellChooseTabEvent {state().currentTab});
    EXPECT_EQ(state().currentTab.number, 2) << "the current tab pressed again: nothing";
    bloc->add(SellChooseTabEvent {tab(99, 9)});
    EXPECT_EQ(state().currentTab.number, 2) << "a tab no longer in the strip is not chosen";
}

class SellCloseTab : public test::SellStage {
protected:
    // Answers the close dialog on top with its delete button.
    void pressDelete(int times = 1)
    {
        ASSERT_TRUE(test::waitUntil([&] { return top<YesNoDialog>() != nullptr; }));
        QPointer<QWidget> yes = top<YesNoDialog>()->buttons()->yesButton()->tap();
        for (int i = 0; i < times && yes; ++i) {
            QTest::mouseClick(yes, Qt::LeftButton, {}, yes->rect().center());
        }
    }
};

TEST_F(SellCloseTab, DeleteReturnsTheStockOnceAndRenumbersFromOne)
{
    put(makeProduct(1, 3));
    put(makeProduct(2, 10));
    put(makeProduct(3, 4)); // its line holds 0: no write
    // Product 404 is not stored, so its line is skipped. Product 3's line holds 0.
    makeBloc({.restored = withTabs({tab(1001, 1, {{1, 2}, {2, 1.5}, {3, 0}, {404, 1}})}, 0, 1)});

    bloc->add(SellTabCancelEvent {state().currentTab});
    EXPECT_EQ(topName(), QString()) << "nothing moves before the answer";
    EXPECT_EQ(stockOf(1), 3);
    pressDelete(3); // pressed again while it closes: the first answer only

    // After the answer, product 1 goes 3 → 5 and product 2 goes 10 → 11.5, each given back once
    // despite three presses. The strip, the current tab and tabSign all return to empty, and the
    // next tab is numbered 1 again.
    ASSERT_TRUE(waitForRoutes(1));
    EXPECT_EQ(stockOf(1), 5);
    EXPECT_EQ(stockOf(2), 11.5);
    EXPECT_TRUE(stored(3).productStore.flagA) << "a line of 0 rewrote its product";
    EXPECT_TRUE(state().tabs.empty());
    EXPECT_EQ(state().currentTab, TabModel::empty());
    EXPECT_EQ(state().tabSign, 0);
    bloc->add(SellAddTabEvent {});
    EXPECT_EQ(state().currentTab.number, 1);
    EXPECT_TRUE(errors.texts.empty());
}

TEST_F(SellCloseTab, AFailedStockWriteKeepsTheLinesNotGivenBackAndEachLineIsGivenBackOnce)
{
    put(makeProduct(1, 3));
    put(makeProduct(2, 10));
    put(makeProduct(3, 4));
    makeBloc({.restored
        = withTabs({tab(1001, 1, {{1, 2}}), tab(1002, 2, {{1, 1}, {2, 1.5}, {3, 1}})}, 1, 2)});
    test::FaultyBoxFiles faulty(dir_ / "data");
    int productWrites = 0;
    // Only writes to the products box are counted. The first, product 1's stock, goes through, and
    // the second, product 2's, fails.
    faulty.files->failWrite
        = [&](const std::filesystem::path& file, std::span<const std::uint8_t>) {
              return test::FaultyBoxFiles::ofBox(file, "products") && ++productWrites == 2;
          };

    // The first line's stock goes back, the second line's write fails: the cashier is told.
    bloc->add(SellTabCancelEvent {state().currentTab});
    pressDelete();
    ASSERT_TRUE(test::waitUntil([&] { return top<AppInfoDialog>() != nullptr; }));
    QTest::keyClick(top<AppInfoDialog>(), Qt::Key_Return);
    ASSERT_TRUE(waitForRoutes(1));
    // Giving back stops at the failed line. Product 1 goes 3 → 4, product 2 stays at 10, and
    // product 3, whose line comes later, stays at 4.
    EXPECT_EQ(stockOf(1), 4);
    EXPECT_EQ(stockOf(2), 10);
    EXPECT_EQ(stockOf(3), 4);
    EXPECT_EQ(numbers(state()), (std::vector<std::int64_t> {1, 2})) << "the tab stays";
    EXPECT_EQ(state().currentTab.basket, (Basket {{2, 1.5}, {3, 1}}))
        << "with the lines whose stock is still out";
    // The strip's copy of the tab matches the current one, so the line that was given back is gone
    // from both.
    EXPECT_EQ(state().tabs[1], state().currentTab);
    EXPECT_TRUE(errors.texts.empty()) << "told to the cashier, not left to the error hook";

    // Closing it again gives back only what is still out.
    faulty.files->failWrite = {};
    bloc->add(SellTabCancelEvent {state().currentTab});
    pressDelete();
    ASSERT_TRUE(waitForRoutes(1));
    // Product 1 stays at 4, because its line left the tab at the first close. Products 2 and 3
    // reach 11.5 and 5.
    EXPECT_EQ(stockOf(1), 4);
    EXPECT_EQ(stockOf(2), 11.5);
    EXPECT_EQ(stockOf(3), 5);
    EXPECT_EQ(numbers(state()), (std::vector<std::int64_t> {1}));
    EXPECT_EQ(state().tabs[0].basket, (Basket {{1, 2}})) << "the other tab is untouched";
}

TEST_F(SellCloseTab, ClosingAnotherTabMakesTheLastCurrentAndBackKeepsEverything)
{
    put(makeProduct(1, 3));
    const auto start
        = withTabs({tab(1001, 1, {{1, 1}}), tab(1002, 2, {{1, 1}}), tab(1003, 3, {{1, 1}})}, 0, 3);
    makeBloc({.restored = start});

    bloc->add(SellTabCancelEvent {state().tabs[1]});
    ASSERT_TRUE(test::waitUntil([&] { return top<YesNoDialog>() != nullptr; }));
    // Escape acts as the back button.
    QTest::keyClick(top<YesNoDialog>(), Qt::Key_Escape);
    ASSERT_TRUE(waitForRoutes(1));
    EXPECT_EQ(state(), start) << "the back button only closes the dialog";

    bloc->add(SellTabCancelEvent {state().tabs[1]});
    pressDelete();
    ASSERT_TRUE(waitForRoutes(1));
    // After #2 is closed, #3, the last in the strip, becomes current, even though #1 was current
    // before. Numbers are not rewritten, so the strip reads 1, 3 and tabSign stays 3. Only #2's
    // line goes back, so product 1 goes 3 → 4.
    EXPECT_EQ(numbers(state()), (std::vector<std::int64_t> {1, 3}));
    EXPECT_EQ(state().currentTab.number, 3);
    EXPECT_EQ(state().tabSign, 3);
    EXPECT_EQ(stockOf(1), 4);
}

} // namespace
} // namespace zorv

// The baskets with every write failed in turn, once and from then on (a full disk, a device
// that keeps failing), over a table of selling flows: picks from the grid, by barcode and by
// search into an empty till and into a basket, the quantity dialog raising and lowering a line
// and taking one away, tabs opened, switched and closed (the current one and another), and the
// lock button. After each refused write the cashier has read why, once, and the screen answers;
// what the message says is what the screen and a restart then show; no unit is invented or
// lost, on the screen, in the boxes or in what a restart finds; and the same steps then go
// through on the mended disk.
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_secondary_button.h"
#include "features/common/presentation/widgets/buttons/yes_no_buttons.h"
#include "features/common/presentation/widgets/yes_no_dialog/yes_no_dialog.h"
#include "features/product_search/presentation/product_search_dialog.h"
#include "features/sell/data/models/category_model.h"
#include "features/sell/presentation/bloc/sell_bloc.h"
#include "features/sell/presentation/operation_on_product/operation_on_product_dialog.h"
#include "features/sell/presentation/pages/sell_app_bar_widget.h"
#include "features/sell/presentation/pages/sell_page.h"
#include "features/sell/presentation/widgets/tabs_part.h"

#include "sell_screen_reach.h"
#include "selling_told.h"

#include <gtest/gtest.h>

#include <QListView>
#include <QTest>

#include <iostream>

namespace zorv::basket_sweep {
namespace {

using namespace test;

// Stock plus sold plus held, for both products, as the boxes keep them (the stock as the next
// start leaves it) and as the screen holds them (the stored stock plus the screen's baskets).
::testing::AssertionResult noUnitLost(SweepTill& till, const std::string& when)
{
    const std::map<std::int64_t, double> ledger = unitLedger();
    std::map<std::int64_t, double> shown = heldOnScreen(till);
    for (std::int64_t id : {1, 2}) {
        const double stock = NuskBoxes::getProducts().get(id)->productStore.stock;
        if (ledger.at(id) != kSweepStock) {
            return ::testing::AssertionFailure() << when << ": product " << id << " reads "
                                                 << ledger.at(id) << " units in the boxes";
        }
        if (till->topIs(QStringLiteral("SellPage")) && stock + shown[id] != kSweepStock) {
            return ::testing::AssertionFailure() << when << ": product " << id << " reads "
                                                 << stock + shown[id] << " units on the screen";
        }
    }
    return ::testing::AssertionSuccess();
}

// One move of the cashier on the sell screen.
enum class Act {
    gridTap, // a cell of the grid (the quantity dialog answered when it asks)
    scan, // the product's code, as the scanner types it
    searchPick, // Ctrl+S, the name typed, Enter (the quantity dialog answered when it asks)
    setQuantity, // the basket row tapped, the quantity typed in its dialog
    removeLine, // the basket row tapped, the dialog's delete
    newTab, // Ctrl+T
    firstTab, // Ctrl+1
    nextTab, // Ctrl+Tab
    closeCurrentTab, // the current tab's close button, then yes
    closeOtherTab, // the close button of the last tab that is not the current one, then yes
    lock, // the lock button (pressed again while the disk refuses nothing)
};

struct Step {
    Act act;
    std::int64_t product = 0;
    int quantity = 0; // what the quantity dialog is answered
};

struct BasketCase {
    const char* name;
    bool askForCount;
    std::vector<Step> steps;
};

std::string nameOf(const Step& step)
{
    static const char* const names[]
        = {"grid tap", "scan", "search pick", "quantity set", "line taken away", "new tab",
            "first tab", "next tab", "current tab closed", "other tab closed", "lock button"};
    std::string name = names[static_cast<int>(step.act)];
    if (step.product != 0) {
        name += " of product " + std::to_string(step.product);
    }
    if (step.quantity != 0) {
        name += " to " + std::to_string(step.quantity);
    }
    return name;
}

const std::vector<BasketCase>& basketCases()
{
    static const std::vector<BasketCase> cases = {
        {"picks, tabs and the quantity dialog", true,
            {{Act::gridTap, 1, 2}, {Act::newTab}, {Act::searchPick, 2, 3}, {Act::firstTab},
                {Act::removeLine, 1}, {Act::closeOtherTab}, {Act::lock}}},
        {"picks into an empty till and into its basket", false,
            {{Act::scan, 1}, {Act::gridTap, 2}, {Act::searchPick, 1}, {Act::scan, 2}, {Act::lock}}},
        {"a line raised, lowered and one taken away", true,
            {{Act::gridTap, 1, 2}, {Act::setQuantity, 1, 5}, {Act::setQuantity, 1, 2},
                {Act::gridTap, 2, 3}, {Act::removeLine, 2}, {Act::lock}}},
        {"tabs of 2+1 closed, another and the current", false,
            {{Act::gridTap, 1}, {Act::newTab}, {Act::gridTap, 1}, {Act::gridTap, 1},
                {Act::gridTap, 2}, {Act::nextTab}, {Act::closeOtherTab}, {Act::newTab},
                {Act::scan, 1}, {Act::scan, 1}, {Act::scan, 2}, {Act::closeCurrentTab},
                {Act::lock}}},
    };
    return cases;
}

void seedBaskets(bool askForCount)
{
    seedSellScreen();
    Pref::setBool(PrefKeys::askForCount, askForCount);
    NuskBoxes::getCategories().put(store::Key(0), CategoryModel::empty().getMock(0));
}

class BasketFlow {
public:
    BasketFlow(SweepTill& till, WriteSweep::Run& run, const BasketCase& c)
        : told(till, run)
        , till_(till)
        , run_(run)
        , case_(c)
    { }

    // Every step once, each refused one told and acknowledged; whether the till reached the
    // access screen at the end.
    bool run()
    {
        for (const Step& step : case_.steps) {
            const std::string name = nameOf(step);
            if (!till_->topIs(QStringLiteral("SellPage"))) {
                ADD_FAILURE() << "not on the sell screen before the step " << name << " but on "
                              << till_->topName().toStdString();
                return false;
            }
            told.before();
            act(step);
            till_.settle();
            told.after(name);
            EXPECT_TRUE(noUnitLost(till_, name));
            if (step.act == Act::lock && till_->topIs(QStringLiteral("SellPage"))
                && !run_.diskFull()) {
                // The lock was refused: it is pressed again (a passing fault is gone by now).
                told.before();
                act(step);
                till_.settle();
                told.after("lock button again");
                EXPECT_TRUE(noUnitLost(till_, "lock button again"));
            }
        }
        return till_->topIs(QStringLiteral("AccessLevelPage"));
    }

    SellingTold told;

private:
    void act(const Step& step)
    {
        switch (step.act) {
        case Act::gridTap:
            gridTap(step.product);
            answerQuantity(step.quantity);
            return;
        case Act::scan:
            till_->typeDigits(QStringLiteral("460%1").arg(step.product));
            till_->key(Qt::Key_Return);
            return;
        case Act::searchPick:
            searchPick(step.product);
            answerQuantity(step.quantity);
            return;
        case Act::setQuantity:
            if (tapRow(step.product)) {
                answerQuantity(step.quantity);
            }
            return;
        case Act::removeLine:
            if (tapRow(step.product)) {
                if (auto* dialog = topAs<OperationOnProductDialog>(till_)) {
                    till_->click(dialog->buttons()->noButton());
                } else {
                    ADD_FAILURE() << "no quantity dialog";
                }
            }
            return;
        case Act::newTab:
            till_->key(Qt::Key_T, Qt::ControlModifier);
            return;
        case Act::firstTab:
            till_->key(Qt::Key_1, Qt::ControlModifier);
            return;
        case Act::nextTab:
            till_->key(Qt::Key_Tab, Qt::ControlModifier);
            return;
        case Act::closeCurrentTab:
        case Act::closeOtherTab:
            closeTab(step.act == Act::closeCurrentTab);
            return;
        case Act::lock:
            till_->click(QStringLiteral("accessLevel"));
            return;
        }
    }

    // The quantity dialog over the screen, when the flow asks for quantities: what it showed
    // erased, the digits typed by hand, then Enter.
    void answerQuantity(int quantity)
    {
        if (!case_.askForCount) {
            return;
        }
        till_.settle();
        auto* dialog = topAs<OperationOnProductDialog>(till_);
        if (!dialog) {
            ADD_FAILURE() << "no quantity dialog";
            return;
        }
        for (int i = 0; i < 4; ++i) {
            till_->clock().advance(std::chrono::milliseconds(200));
            till_->key(Qt::Key_Backspace);
        }
        for (const QChar c : QString::number(quantity)) {
            till_->clock().advance(std::chrono::milliseconds(200));
            till_->key(static_cast<Qt::Key>(Qt::Key_0 + c.digitValue()));
        }
        till_->clock().advance(std::chrono::milliseconds(200));
        till_->key(Qt::Key_Return);
    }
    void gridTap(std::int64_t product)
    {
        auto* grid = till_->find<QListView>(QStringLiteral("GridViewWidget"));
        if (!grid) {
            ADD_FAILURE() << "no grid";
            return;
        }
        const QString name = QStringLiteral("Product name %1").arg(product);
        if (!TillRoad::hasItem(grid, name)) {
            clickStartingWith(grid, QStringLiteral("Category name 0"));
            till_.settle();
        }
        till_->clickItem(grid, name);
        till_.settle();
    }
    void searchPick(std::int64_t product)
    {
        till_->key(Qt::Key_S, Qt::ControlModifier);
        till_.settle();
        auto* search = topAs<ProductSearchDialog>(till_);
        if (!search) {
            ADD_FAILURE() << "no search dialog";
            return;
        }
        till_->typeText(search->field(), QStringLiteral("name %1").arg(product));
        till_.settle();
        till_->key(Qt::Key_Return);
        till_.settle();
    }
    // Whether the product's row was there to tap (a refused pick leaves none).
    bool tapRow(std::int64_t product)
    {
        auto* list = till_->find<QListView>(QStringLiteral("orderList"));
        const QString name = QStringLiteral("Product name %1").arg(product);
        if (!list || !TillRoad::hasItem(list, name)) {
            return false;
        }
        till_->clickItem(list, name);
        till_.settle();
        return true;
    }
    void closeTab(bool current)
    {
        auto* page = qobject_cast<SellPage*>(till_->top());
        const SellState& s = page->bloc().state();
        const auto closes = page->appBar()->tabs()->closeButtons();
        std::optional<std::size_t> at;
        for (std::size_t i = 0; i < s.tabs.size() && i < closes.size(); ++i) {
            if ((s.tabs[i].id == s.currentTab.id) == current) {
                at = i;
            }
        }
        if (!at) {
            return; // a refused step left no such tab
        }
        till_->click(closes[*at]);
        till_.settle();
        auto* question = topAs<YesNoDialog>(till_);
        if (!question) {
            ADD_FAILURE() << "no question before the tab closes";
            return;
        }
        till_->click(question->buttons()->yesButton());
    }
    void clickStartingWith(QListView* view, const QString& start)
    {
        auto* model = view->model();
        for (int row = 0; model && row < model->rowCount(); ++row) {
            const QString text = model->index(row, 0).data(Qt::DisplayRole).toString();
            if (text.startsWith(start)) {
                till_->clickItem(view, text);
                return;
            }
        }
        ADD_FAILURE() << "no cell " << start.toStdString();
    }

    SweepTill& till_;
    WriteSweep::Run& run_;
    const BasketCase& case_;
};

class BasketSweep : public ::testing::TestWithParam<int> { };

TEST_P(BasketSweep, PicksTabsAndTheQuantityDialogRefusedInTurnLoseNoUnitAndAreTold)
{
    const int language = GetParam();
    for (const BasketCase& c : basketCases()) {
        SCOPED_TRACE(c.name);
        const auto seed = [&] { seedBaskets(c.askForCount); };
        WriteSweep sweep;
        const int n = sweep.count([&](WriteSweep::Run& run) {
            SweepTill till(language, seed);
            ASSERT_TRUE(toSellScreen(till));
            run.begin();
            BasketFlow flow(till, run, c);
            EXPECT_TRUE(flow.run());
            run.end();
        });
        std::cout << sweep.describe(std::string("baskets: ") + c.name) << std::endl;
        EXPECT_GE(n, 2 * static_cast<int>(c.steps.size()) - 2)
            << "each pick a note, a stock and a save; each tab change and the lock a save";
        for (const WriteSweep::Fault& fault : sweep.allFaults(n)) {
            SCOPED_TRACE(fault.name());
            sweep.failAt(fault, [&](WriteSweep::Run& run) {
                SweepTill till(language, seed);
                ASSERT_TRUE(toSellScreen(till));
                run.begin();
                BasketFlow flow(till, run, c);
                if (&c == &basketCases().front() && fault.error == std::errc::no_space_on_device) {
                    if (!fault.lasting && fault.write == 1) {
                        flow.told.shotName = QStringLiteral("basket_pick_refused");
                    } else if (fault.lasting && fault.write == 3) {
                        flow.told.shotName = QStringLiteral("baskets_only_on_screen");
                    }
                }
                const bool reached = flow.run();
                run.end();
                ASSERT_TRUE(run.fired());
                EXPECT_TRUE(flow.told.told()) << "the refused write was told";
                if (fault.lasting) {
                    EXPECT_TRUE(screenSettled(till.window(), run.error(), true))
                        << "the screen at rest with the disk still full";
                    EXPECT_TRUE(reached || till->topIs(QStringLiteral("SellPage")))
                        << "the sell screen stays, its lock refused";
                } else {
                    EXPECT_TRUE(reached) << "the cashier reaches the access screen";
                }
                const Held kept = flow.told.kept();

                till.restart();
                EXPECT_TRUE(noUnitLost(till, "after a restart"));
                EXPECT_EQ(heldInStore(), kept)
                    << "a restart finds the baskets as the cashier was told: "
                    << describeHeld(heldInStore()) << " against " << describeHeld(kept);
                ASSERT_TRUE(toSellScreen(till));
                EXPECT_TRUE(noUnitLost(till, "on the restored screen"));
                EXPECT_EQ(heldShown(till), kept) << "the restored screen";
                // Whatever the restart restored, the steps go through again on the mended disk.
                BasketFlow again(till, run, c);
                again.told.mended();
                EXPECT_TRUE(again.run());
                EXPECT_FALSE(again.told.told()) << "nothing refused on the mended disk";
                EXPECT_TRUE(noUnitLost(till, "after the steps again"));
            });
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, BasketSweep, ::testing::Values(kSweepUzbek, kSweepRussian),
    [](const auto& info) { return sweepLanguageName(info.param).toStdString(); });

} // namespace
} // namespace zorv::basket_sweep

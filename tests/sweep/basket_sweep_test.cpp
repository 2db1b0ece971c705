// The baskets with every write failed in turn, with the quantity prompt on: a pick from the
// grid and one from the search, each through the quantity dialog, a second tab and back to the
// first, a line taken away in the dialog, a tab closed, and the lock button. After each refused
// write the cashier has read why and the screen answers; no unit is invented or lost, on the
// screen or in what a restart finds; and the same steps then go through once.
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

#include <gtest/gtest.h>

#include <QListView>
#include <QTest>

#include <iostream>

namespace zorv {
namespace {

using namespace test;

void seedBaskets()
{
    seedSellScreen();
    Pref::setBool(PrefKeys::askForCount, true);
    NuskBoxes::getCategories().put(store::Key(0), CategoryModel::empty().getMock(0));
}

// Stock plus sold plus held, for both products, as the boxes keep them and as the screen holds
// them (the stored stock plus the screen's baskets).
::testing::AssertionResult noUnitLost(SweepTill& till, const char* when)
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

class BasketFlow {
public:
    BasketFlow(SweepTill& till, WriteSweep::Run& run)
        : refusal(till, run)
        , till_(till)
    { }

    // Every step once, each refused one told and acknowledged; whether the till reached the
    // access screen at the end.
    bool run()
    {
        step("grid pick", [&] { gridPick(); });
        step("new tab", [&] { till_->key(Qt::Key_T, Qt::ControlModifier); });
        step("search pick", [&] { searchPick(); });
        step("first tab", [&] { till_->key(Qt::Key_1, Qt::ControlModifier); });
        step("line taken away", [&] { takeLineAway(1); });
        step("tab closed", [&] { closeTab(); });
        step("lock button", [&] { till_->click(QStringLiteral("accessLevel")); });
        if (till_->topIs(QStringLiteral("SellPage"))) {
            // The lock was refused: it is pressed again.
            step("lock button again", [&] { till_->click(QStringLiteral("accessLevel")); });
        }
        return till_->topIs(QStringLiteral("AccessLevelPage"));
    }

    Refusal refusal;

private:
    void step(const char* name, const std::function<void()>& act)
    {
        if (!till_->topIs(QStringLiteral("SellPage"))) {
            ADD_FAILURE() << "not on the sell screen before the step " << name << " but on "
                          << till_->topName().toStdString();
            return;
        }
        act();
        till_.settle();
        refusal.toldNow();
        EXPECT_TRUE(noUnitLost(till_, name));
    }

    // The quantity dialog over the screen: the digits typed by hand, then Enter.
    void answerQuantity(const QString& digits)
    {
        auto* dialog = topAs<OperationOnProductDialog>(till_);
        if (!dialog) {
            ADD_FAILURE() << "no quantity dialog";
            return;
        }
        for (const QChar c : digits) {
            till_->clock().advance(std::chrono::milliseconds(200));
            till_->key(static_cast<Qt::Key>(Qt::Key_0 + c.digitValue()));
        }
        till_->clock().advance(std::chrono::milliseconds(200));
        till_->key(Qt::Key_Return);
    }
    void gridPick()
    {
        auto* grid = till_->find<QListView>(QStringLiteral("GridViewWidget"));
        if (!grid) {
            ADD_FAILURE() << "no grid";
            return;
        }
        if (!TillRoad::hasItem(grid, QStringLiteral("Product name 1"))) {
            clickStartingWith(grid, QStringLiteral("Category name 0"));
        }
        till_->clickItem(grid, QStringLiteral("Product name 1"));
        till_.settle();
        answerQuantity(QStringLiteral("2"));
    }
    void searchPick()
    {
        till_->key(Qt::Key_S, Qt::ControlModifier);
        till_.settle();
        auto* search = topAs<ProductSearchDialog>(till_);
        if (!search) {
            ADD_FAILURE() << "no search dialog";
            return;
        }
        till_->typeText(search->field(), QStringLiteral("name 2"));
        till_.settle();
        till_->key(Qt::Key_Return);
        till_.settle();
        answerQuantity(QStringLiteral("3"));
    }
    void takeLineAway(std::int64_t productId)
    {
        auto* list = till_->find<QListView>(QStringLiteral("orderList"));
        if (!list || !TillRoad::hasItem(list, QStringLiteral("Product name %1").arg(productId))) {
            return; // the pick was refused: no line to take away
        }
        till_->clickItem(list, QStringLiteral("Product name %1").arg(productId));
        till_.settle();
        auto* dialog = topAs<OperationOnProductDialog>(till_);
        if (!dialog) {
            ADD_FAILURE() << "no quantity dialog";
            return;
        }
        till_->click(dialog->buttons()->noButton());
    }
    void closeTab()
    {
        auto* page = qobject_cast<SellPage*>(till_->top());
        const auto closes = page->appBar()->tabs()->closeButtons();
        if (closes.empty()) {
            return;
        }
        till_->click(closes.back());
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
};

class BasketSweep : public ::testing::TestWithParam<int> { };

TEST_P(BasketSweep, PicksTabsAndTheQuantityDialogRefusedInTurnLoseNoUnitAndAreTold)
{
    const int language = GetParam();
    WriteSweep sweep;
    const int n = sweep.count([&](WriteSweep::Run& run) {
        SweepTill till(language, seedBaskets);
        ASSERT_TRUE(toSellScreen(till));
        run.begin();
        BasketFlow flow(till, run);
        EXPECT_TRUE(flow.run());
        run.end();
    });
    std::cout << sweep.describe("baskets: picks, tabs, quantity dialog, closing") << "; "
              << WriteSweep::writesToFail(n).size() << " of them failed in turn" << std::endl;
    EXPECT_GE(n, 9) << "two picks, a line taken away and a tab closed, each a stock and a save; "
                       "the tab changes and the lock's saves";
    for (const WriteSweep::Fault& fault : sweep.faults(n)) {
        SCOPED_TRACE(fault.name());
        sweep.failAt(fault, [&](WriteSweep::Run& run) {
            SweepTill till(language, seedBaskets);
            ASSERT_TRUE(toSellScreen(till));
            run.begin();
            BasketFlow flow(till, run);
            if (fault.write == 1 && fault.error == std::errc::no_space_on_device) {
                flow.refusal.shotName = QStringLiteral("basket_pick_refused");
            }
            EXPECT_TRUE(flow.run()) << "the cashier reaches the access screen";
            run.end();
            ASSERT_TRUE(run.fired());
            EXPECT_TRUE(flow.refusal.told()) << "the refused write was told";

            till.restart();
            EXPECT_TRUE(noUnitLost(till, "after a restart"));
            ASSERT_TRUE(toSellScreen(till));
            EXPECT_TRUE(noUnitLost(till, "on the restored screen"));
            // Whatever the restart restored, the steps go through again on the mended disk.
            BasketFlow again(till, run);
            again.refusal.mended();
            EXPECT_TRUE(again.run());
            EXPECT_TRUE(noUnitLost(till, "after the steps again"));
        });
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, BasketSweep, ::testing::Values(kSweepUzbek, kSweepRussian),
    [](const auto& info) { return sweepLanguageName(info.param).toStdString(); });

} // namespace
} // namespace zorv

// What the orders dialog does with a stored sale, write by write. Reopening it on the sell
// screen takes its stock again: each of those writes refused in turn, once and from then on (a
// full disk, freed before a restart), is told and loses no unit, also after a restart, and the
// disk mended it reopens once. The refund, the cancellation, the
// confirmation and a finance operation store nothing at all.
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/finance/presentation/finance_dialogs.h"
#include "features/finance/presentation/finance_page.h"
#include "features/orders/presentation/bloc/orders_bloc.h"
#include "features/orders/presentation/order_action_dialogs.h"
#include "features/orders/presentation/orders_dialog.h"
#include "features/payment/domain/payment_helper.h"
#include "features/sell/domain/saved_sell_state.h"
#include "features/sell/presentation/bloc/sell_bloc.h"
#include "features/sell/presentation/pages/sell_page.h"

#include "receipt/sale_samples.h"
#include "road/road_steps.h"
#include "sell_screen_reach.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include <iostream>

namespace zorv {
namespace {

using namespace test;

constexpr double kSold = 2;

// The sell screen's seed and one stored sale of two of the first product, its stock taken.
void seedSoldOrder()
{
    seedSellScreen();
    PaymentStateLike state;
    state.products = {{NuskBoxes::getProducts().get(1).value(), Number(kSold)}};
    PaymentHelper::addToOrders(PaymentHelper::getOrder(QDateTime::currentDateTime(), state));
    ProductModel first = NuskBoxes::getProducts().get(1).value();
    first.productStore.stock -= kSold;
    NuskBoxes::getProducts().put(1, first);
}

double heldOfFirst(SweepTill& till)
{
    return heldOnScreen(till)[1];
}

// The ledger as stored, and the stock as stored plus what the screen holds.
::testing::AssertionResult noUnitOfFirstLost(SweepTill& till, const char* when)
{
    const double ledger = unitLedger()[1];
    if (ledger != kSweepStock) {
        return ::testing::AssertionFailure() << when << ": " << ledger << " units in the boxes";
    }
    const double onScreen
        = NuskBoxes::getProducts().get(1)->productStore.stock + kSold + heldOfFirst(till);
    if (till->topIs(QStringLiteral("SellPage")) && onScreen != kSweepStock) {
        return ::testing::AssertionFailure() << when << ": " << onScreen << " units on the screen";
    }
    return ::testing::AssertionSuccess();
}

// The drawer's "Cheklar": the orders dialog over the sell screen, its first sale on show.
OrdersDialog* openOrders(SweepTill& till)
{
    till->click(QStringLiteral("menu"));
    till.settle();
    till->clickText(
        till.language() == kSweepUzbek ? QStringLiteral("Cheklar") : QStringLiteral("Чеки"));
    till.settle();
    auto* dialog = qobject_cast<OrdersDialog*>(till->top());
    if (!dialog) {
        ADD_FAILURE() << "no orders dialog but " << till->topName().toStdString();
        return nullptr;
    }
    if (!till->find(QStringLiteral("orderNumber"))) {
        till->clickText(
            QString::fromStdString(NuskBoxes::getOrders().values().begin()->externalId));
        till.settle();
    }
    return dialog;
}

class ReopenFlow {
public:
    ReopenFlow(SweepTill& till, WriteSweep::Run& run)
        : refusal(till, run)
        , till_(till)
    { }

    // The sale reopened from the orders dialog, then the lock button (pressed again when it
    // was refused). Whether the till reached the access screen.
    bool run()
    {
        if (!openOrders(till_)) {
            return false;
        }
        till_->click(QStringLiteral("orderAction%1").arg(static_cast<int>(OrderActionType::edit)));
        till_.settle();
        refusal.toldNow();
        // The drawer stays open beneath what it opened.
        if (till_->topIs(QStringLiteral("SellPageDrawer"))) {
            tapOutside(till_.road());
            till_.settle();
        }
        EXPECT_TRUE(noUnitOfFirstLost(till_, "reopened"));
        for (int i = 0; i < 2 && till_->topIs(QStringLiteral("SellPage")); ++i) {
            till_->click(QStringLiteral("accessLevel"));
            till_.settle();
            refusal.toldNow();
            EXPECT_TRUE(noUnitOfFirstLost(till_, "locked"));
        }
        return till_->topIs(QStringLiteral("AccessLevelPage"));
    }

    Refusal refusal;

private:
    SweepTill& till_;
};

class OrderActionsSweep : public ::testing::TestWithParam<int> { };

TEST_P(OrderActionsSweep, AReopenedSaleRefusedAtEachWriteIsToldAndLosesNoUnit)
{
    const int language = GetParam();
    WriteSweep sweep;
    const int n = sweep.count([&](WriteSweep::Run& run) {
        SweepTill till(language, seedSoldOrder);
        ASSERT_TRUE(toSellScreen(till));
        run.begin();
        ReopenFlow flow(till, run);
        EXPECT_TRUE(flow.run());
        run.end();
        EXPECT_EQ(SavedSellState::restored()->currentTab.basket, (Basket {{1, Number(kSold)}}))
            << "the sale reopened in a tab of its own";
    });
    std::cout << sweep.describe("a sale reopened from the orders dialog") << std::endl;
    EXPECT_GE(n, 3) << "the stock, the baskets, the lock's save";
    for (const WriteSweep::Fault& fault : sweep.allFaults(n)) {
        SCOPED_TRACE(fault.name());
        sweep.failAt(fault, [&](WriteSweep::Run& run) {
            SweepTill till(language, seedSoldOrder);
            ASSERT_TRUE(toSellScreen(till));
            run.begin();
            ReopenFlow flow(till, run);
            if (!fault.lasting && fault.write == 1
                && fault.error == std::errc::no_space_on_device) {
                flow.refusal.shotName = QStringLiteral("order_not_reopened");
            }
            const bool locked = flow.run();
            if (!fault.lasting) {
                EXPECT_TRUE(locked) << "the cashier reaches the access screen";
            }
            run.end();
            ASSERT_TRUE(run.fired());
            EXPECT_TRUE(flow.refusal.told());

            till.restart();
            EXPECT_TRUE(noUnitOfFirstLost(till, "after a restart"));
            ASSERT_TRUE(toSellScreen(till));
            EXPECT_TRUE(noUnitOfFirstLost(till, "on the restored screen"));
            if (heldOfFirst(till) == 0) {
                // Not reopened: the mended disk reopens it once.
                ReopenFlow again(till, run);
                again.refusal.mended();
                EXPECT_TRUE(again.run());
                EXPECT_EQ(
                    SavedSellState::restored()->currentTab.basket, (Basket {{1, Number(kSold)}}));
            }
            EXPECT_TRUE(noUnitOfFirstLost(till, "at the end"));
        });
    }
}

TEST_P(OrderActionsSweep, TheRefundTheCancellationTheConfirmationAndAFinanceOperationStoreNothing)
{
    const int language = GetParam();
    WriteSweep sweep;
    const int n = sweep.count([&](WriteSweep::Run& run) {
        SweepTill till(language, seedSoldOrder);
        ASSERT_TRUE(toSellScreen(till));
        auto* orders = openOrders(till);
        ASSERT_NE(orders, nullptr);
        run.begin();
        // The refund and its payments, saved.
        till->click(QStringLiteral("orderRefund"));
        till.settle();
        till->click(QStringLiteral("refundSave"));
        till.settle();
        if (auto* save = qobject_cast<PaymentsSaveDialog*>(till->top())) {
            till->click(save->saveButton()->tap());
            till.settle();
            till->key(Qt::Key_Escape);
            till.settle();
        } else {
            ADD_FAILURE() << "no payments dialog over the refund";
        }
        till->click(QStringLiteral("refundClose"));
        till.settle();
        // The cancellation with a comment, and the confirmation.
        till->click(QStringLiteral("orderAction%1").arg(static_cast<int>(OrderActionType::cancel)));
        till.settle();
        if (auto* cancel = qobject_cast<OrderCancelDialog*>(till->top())) {
            till->typeText(cancel->commentField(), QStringLiteral("Mijoz voz kechdi"));
            till->click(cancel->saveButton()->tap());
            till.settle();
        } else {
            ADD_FAILURE() << "no cancel dialog";
        }
        till->click(QStringLiteral("orderAction%1").arg(static_cast<int>(OrderActionType::submit)));
        till.settle();
        if (auto* done = qobject_cast<OrderSuccessDialog*>(till->top())) {
            till->click(done->closeButton()->tap());
            till.settle();
        } else {
            ADD_FAILURE() << "no confirmation dialog";
        }
        till->click(orders->closeButton());
        till.settle();
        // A finance operation: 7 out.
        till->click(QStringLiteral("menu"));
        till.settle();
        till->clickText(
            language == kSweepUzbek ? QStringLiteral("Moliya") : QStringLiteral("Финансы"));
        till.settle();
        if (auto* finance = qobject_cast<FinancePage*>(till->top())) {
            till->click(finance->outcomeButton());
            till.settle();
            if (auto* outgoing = qobject_cast<OutputProductsFinanceDialog*>(till->top())) {
                till->typeText(outgoing->amountField(), QStringLiteral("7"));
                till->click(outgoing->saveButton()->tap());
                till.settle();
            } else {
                ADD_FAILURE() << "no outgoing dialog";
            }
        } else {
            ADD_FAILURE() << "no finance page but " << till->topName().toStdString();
        }
        run.end();
        EXPECT_EQ(unitLedger()[1], kSweepStock);
    });
    EXPECT_EQ(n, 0) << sweep.describe("refund, cancel, confirm, finance");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, OrderActionsSweep,
    ::testing::Values(kSweepUzbek, kSweepRussian),
    [](const auto& info) { return sweepLanguageName(info.param).toStdString(); });

} // namespace
} // namespace zorv

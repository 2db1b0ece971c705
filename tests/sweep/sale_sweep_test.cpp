// The sell screen with every write failed in turn: two scans of one product and the lock
// button. After each failure the cashier has read why and the screen answers; the stock plus
// the units held in the saved baskets stay what they were, also after the till is stopped and
// started again; and a scan after the disk is mended goes through once.
#include "features/sell/presentation/pages/sell_page.h"

#include "sell_screen_reach.h"

#include <gtest/gtest.h>

#include <iostream>

namespace zorv {
namespace {

using namespace test;

double ledgerOfFirst()
{
    return unitLedger()[1];
}

// A scan as the scanner sends it: the digits, then Enter.
void scan(SweepTill& till)
{
    till->typeDigits(QStringLiteral("4601"));
    till->key(Qt::Key_Return);
    till.settle();
}

class SaleFlow {
public:
    SaleFlow(SweepTill& till, WriteSweep::Run& run)
        : refusal(till, run)
        , till_(till)
    { }

    // Two scans and the lock button; a refused step is told and acknowledged, and the cashier
    // goes on. Whether the till reached the access screen.
    bool run()
    {
        for (int i = 0; i < 2; ++i) {
            scan(till_);
            refusal.toldNow();
            EXPECT_EQ(ledgerOfFirst(), kSweepStock) << "after scan " << i + 1;
        }
        QWidget* lock = till_->find(QStringLiteral("accessLevel"));
        if (!lock) {
            ADD_FAILURE() << "no lock button";
            return false;
        }
        till_->click(lock);
        till_.settle();
        if (refusal.toldNow()) {
            EXPECT_TRUE(till_->topIs(QStringLiteral("SellPage"))) << "the sell screen stays";
            till_->click(till_->find(QStringLiteral("accessLevel")));
            till_.settle();
        }
        EXPECT_EQ(ledgerOfFirst(), kSweepStock);
        return till_->topIs(QStringLiteral("AccessLevelPage"));
    }

    Refusal refusal;

private:
    SweepTill& till_;
};

class SaleSweep : public ::testing::TestWithParam<int> { };

TEST_P(SaleSweep, TwoScansAndTheLockButtonRefusedInTurnLoseNoUnitAndAreTold)
{
    const int language = GetParam();
    WriteSweep sweep;
    const int n = sweep.count([&](WriteSweep::Run& run) {
        SweepTill till(language, seedSellScreen);
        ASSERT_TRUE(toSellScreen(till));
        run.begin();
        SaleFlow flow(till, run);
        EXPECT_TRUE(flow.run());
    });
    EXPECT_GE(n, 5) << "each scan's stock and baskets, and the lock's save";
    std::cout << "sale: two scans and the lock button: " << n << " writes, "
              << WriteSweep::writesToFail(n).size() << " of them failed in turn" << std::endl;
    for (const WriteSweep::Fault& fault : sweep.faults(n)) {
        SCOPED_TRACE(fault.name());
        sweep.failAt(fault, [&](WriteSweep::Run& run) {
            SweepTill till(language, seedSellScreen);
            ASSERT_TRUE(toSellScreen(till));
            run.begin();
            SaleFlow flow(till, run);
            if (fault.write == 2 && fault.error == std::errc::no_space_on_device) {
                flow.refusal.shotName = QStringLiteral("baskets_not_saved");
            }
            EXPECT_TRUE(flow.run()) << "the cashier reaches the access screen";
            EXPECT_TRUE(run.fired());
            EXPECT_TRUE(flow.refusal.told()) << "the refused write was told";

            till.restart();
            EXPECT_EQ(ledgerOfFirst(), kSweepStock) << "after a restart";
            ASSERT_TRUE(toSellScreen(till));
            const double stock = NuskBoxes::getProducts().get(1)->productStore.stock;
            scan(till);
            EXPECT_EQ(NuskBoxes::getProducts().get(1)->productStore.stock, stock - 1)
                << "the mended disk takes one scan once";
            EXPECT_EQ(ledgerOfFirst(), kSweepStock);
        });
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SaleSweep, ::testing::Values(kSweepUzbek, kSweepRussian),
    [](const auto& info) { return sweepLanguageName(info.param).toStdString(); });

} // namespace
} // namespace zorv

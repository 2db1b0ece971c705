// The sell screen with every write failed in turn, once and from then on (a full disk, a
// device that keeps failing): two scans of one product into an empty till and the lock button.
// After each failure the cashier has read why, once, and the screen answers; what the message
// says is what the screen and a restart show; the stock plus the units held in the saved
// baskets stay what they were, also after the till is stopped and started again (the disk
// freed); and a scan after that goes through once.
#include "features/sell/presentation/pages/sell_page.h"

#include "sell_screen_reach.h"
#include "selling_told.h"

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
        : told(till, run)
        , till_(till)
        , run_(run)
    { }

    // Two scans and the lock button; a refused step is told and acknowledged, and the cashier
    // goes on. Whether the till reached the access screen.
    bool run()
    {
        for (int i = 0; i < 2; ++i) {
            const std::string step = "scan " + std::to_string(i + 1);
            told.before();
            scan(till_);
            told.after(step);
            EXPECT_EQ(ledgerOfFirst(), kSweepStock) << "after " << step;
            EXPECT_EQ(NuskBoxes::getProducts().get(1)->productStore.stock + heldShown(till_)[1],
                kSweepStock)
                << "on the screen after " << step;
        }
        QWidget* lock = till_->find(QStringLiteral("accessLevel"));
        if (!lock) {
            ADD_FAILURE() << "no lock button";
            return false;
        }
        told.before();
        till_->click(lock);
        till_.settle();
        if (!told.after("lock button") && !run_.diskFull()) {
            EXPECT_TRUE(till_->topIs(QStringLiteral("SellPage"))) << "the sell screen stays";
            told.before();
            till_->click(till_->find(QStringLiteral("accessLevel")));
            till_.settle();
            told.after("lock button again");
        }
        EXPECT_EQ(ledgerOfFirst(), kSweepStock);
        return till_->topIs(QStringLiteral("AccessLevelPage"));
    }

    SellingTold told;

private:
    SweepTill& till_;
    WriteSweep::Run& run_;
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
    EXPECT_GE(n, 7) << "each scan's note beside the baskets, its stock and its baskets, and the "
                       "lock's save";
    std::cout << "sale: two scans and the lock button: " << n << " writes, "
              << WriteSweep::writesToFail(n).size() << " of them failed in turn" << std::endl;
    for (const WriteSweep::Fault& fault : sweep.allFaults(n)) {
        SCOPED_TRACE(fault.name());
        sweep.failAt(fault, [&](WriteSweep::Run& run) {
            SweepTill till(language, seedSellScreen);
            ASSERT_TRUE(toSellScreen(till));
            run.begin();
            SaleFlow flow(till, run);
            if (fault.write == 3 && fault.error == std::errc::no_space_on_device) {
                flow.told.shotName = fault.lasting ? QStringLiteral("baskets_kept_on_screen")
                                                   : QStringLiteral("baskets_not_saved");
            }
            const bool reached = flow.run();
            EXPECT_TRUE(run.fired());
            EXPECT_TRUE(flow.told.told()) << "the refused write was told";
            if (fault.lasting) {
                EXPECT_TRUE(screenSettled(till.window(), run.error(), true));
                EXPECT_TRUE(reached || till->topIs(QStringLiteral("SellPage")))
                    << "the sell screen stays, its lock refused";
            } else {
                EXPECT_TRUE(reached) << "the cashier reaches the access screen";
            }
            const Held kept = flow.told.kept();

            till.restart();
            EXPECT_EQ(ledgerOfFirst(), kSweepStock) << "after a restart";
            EXPECT_EQ(heldInStore(), kept)
                << "a restart finds the baskets as the cashier was "
                   "told: "
                << describeHeld(heldInStore()) << " against " << describeHeld(kept);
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

// The shift's close from the X or the Z report with every write failed in turn, once and from
// then on (a full disk, freed before a restart): the close refused for the unsent sales, the
// upload its Ok starts, the close again and what the till records of it. After each refused
// write the cashier has read why and the page answers; the back office is told of the close
// once, and every sale once, whatever failed and also after a restart; a close the cashier was
// told the back office made is remembered by the till after a restart; and once the disk is
// mended the shift closes with its sales gone.
#include "features/access_level/presentation/widgets/access_level.h"
#include "features/orders/domain/orders_use_case.h"
#include "features/payment/domain/payment_helper.h"
#include "features/shift/domain/shift_records.h"
#include "features/shift/presentation/widgets/shift_keyboard_widget.h"

#include "counting_back_office.h"
#include "receipt/sale_samples.h"
#include "road/road_steps.h"
#include "sell_screen_reach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>

namespace zorv {
namespace {

using namespace test;

constexpr int kShiftSales = 3;

void seedShiftWithSales()
{
    seedSellScreen();
    PaymentStateLike state;
    state.products = {{NuskBoxes::getProducts().get(1).value(), Number(1)}};
    for (int i = 0; i < kShiftSales; ++i) {
        PaymentHelper::addToOrders(PaymentHelper::getOrder(QDateTime::currentDateTime(), state));
    }
}

bool shiftClosed()
{
    return !Pref::getBool(PrefKeys::shift_opened) && NuskBoxes::getOrders().isEmpty();
}

// Closed, its sales all sent: those still stored (the disk filled before they went) go with
// the next opening.
bool shiftClosedSalesSent()
{
    const auto orders = NuskBoxes::getOrders().values();
    return !Pref::getBool(PrefKeys::shift_opened)
        && std::all_of(
            orders.begin(), orders.end(), [](const OrderModel& order) { return order.isUploaded; });
}

// From the access screen to the X or the Z report, before the flow's writes.
void toReport(SweepTill& till, AccessLevelEnum level)
{
    enterLevel(till.road(), level);
    till.settle();
    ASSERT_TRUE(till->topIs(QStringLiteral("ReportPage"))) << till->topName().toStdString();
}

class CloseFlow {
public:
    CloseFlow(SweepTill& till, WriteSweep::Run& run)
        : refusal(till, run)
        , till_(till)
    { }

    // The close-shift page from the report, the counted cash, then Close until the access
    // screen shows (a refusal's Ok pressed, a told write acknowledged). Whether it did.
    bool run()
    {
        till_->click(QStringLiteral("reportCloseShiftButton"));
        till_.settle();
        if (!till_->topIs(QStringLiteral("CloseShiftPage"))) {
            ADD_FAILURE() << "no close-shift page but " << till_->topName().toStdString();
            return false;
        }
        till_->typeDigits(QStringLiteral("5000"), ShiftKeyboardWidget::kGuardMs);
        for (int attempt = 0; attempt < 6; ++attempt) {
            if (QWidget* close = till_->find(QStringLiteral("closeShiftButton"))) {
                till_->click(close);
                till_.settle();
            }
            acknowledgeAll();
            if (till_->topIs(QStringLiteral("AccessLevelPage"))) {
                return true;
            }
            if (QWidget* ok = till_->find(QStringLiteral("closeShiftOkButton"))) {
                till_->click(ok);
                till_.rest();
                acknowledgeAll();
            }
            if (!till_->topIs(QStringLiteral("CloseShiftPage"))) {
                ADD_FAILURE() << "left the close-shift page for " << till_->topName().toStdString();
                return false;
            }
        }
        return till_->topIs(QStringLiteral("AccessLevelPage"));
    }

    Refusal refusal;

private:
    // The refusal told once; on a disk that stays full each later try is refused and told as
    // well, and acknowledged.
    void acknowledgeAll()
    {
        refusal.toldIfShown();
        if (refusal.told()) {
            while (till_.acknowledge()) { }
        }
    }

    SweepTill& till_;
};

// The language, and the report the close starts from: the X and the Z report have the same
// controls.
class ShiftCloseSweep : public ::testing::TestWithParam<std::tuple<int, AccessLevelEnum>> { };

TEST_P(ShiftCloseSweep, TheCloseAndItsUploadRefusedAtEachWriteAreToldAndSentOnce)
{
    const auto [language, level] = GetParam();
    WriteSweep sweep;
    const int n = sweep.count([&](WriteSweep::Run& run) {
        CountingBackOffice office;
        ScopedApiBackend scoped(office);
        SweepTill till(language, seedShiftWithSales);
        toReport(till, level);
        run.begin();
        CloseFlow flow(till, run);
        EXPECT_TRUE(flow.run());
        run.end();
        EXPECT_TRUE(shiftClosed());
        EXPECT_EQ(office.closes, 1);
        EXPECT_EQ(office.sales.size(), static_cast<std::size_t>(kShiftSales));
    });
    std::cout << sweep.describe("the shift's close with its upload") << std::endl;
    EXPECT_GE(n, 5) << "the upload's flag, marks and flag, the close's note and records";
    for (const WriteSweep::Fault& fault : sweep.allFaults(n)) {
        SCOPED_TRACE(fault.name());
        sweep.failAt(fault, [&](WriteSweep::Run& run) {
            CountingBackOffice office;
            ScopedApiBackend scoped(office);
            SweepTill till(language, seedShiftWithSales);
            toReport(till, level);
            run.begin();
            CloseFlow flow(till, run);
            if (!fault.lasting && fault.write == n && fault.error == std::errc::no_space_on_device
                && level == AccessLevelEnum::x) {
                flow.refusal.shotName = QStringLiteral("shift_close_last_write");
            }
            const bool closedNow = flow.run();
            run.end();
            ASSERT_TRUE(run.fired());
            EXPECT_TRUE(flow.refusal.told() || (closedNow && shiftClosed()))
                << "a refused write is told unless nothing depends on it";
            EXPECT_TRUE(screenSettled(till.window(), run.error(), true));
            EXPECT_TRUE(office.sentOnceAtMost());
            const int closes = office.closes;

            till.restart();
            EXPECT_TRUE(office.sentOnceAtMost()) << "after a restart";
            if (closes == 1) {
                // The back office closed it: the till knows it, whatever it could store.
                EXPECT_FALSE(ShiftRecords::openForSale()) << "a closed shift sells no more";
            }
            if (!shiftClosed() && !(fault.lasting && shiftClosedSalesSent())) {
                // Still open: the cashier closes it again on the mended disk.
                ASSERT_TRUE(till->topIs(QStringLiteral("AccessLevelPage")));
                toReport(till, level);
                CloseFlow again(till, run);
                EXPECT_TRUE(again.run());
            }
            EXPECT_TRUE(fault.lasting ? shiftClosedSalesSent() : shiftClosed())
                << "the shift closes once the disk is mended";
            EXPECT_EQ(office.closes, 1);
            EXPECT_EQ(office.sales.size(), static_cast<std::size_t>(kShiftSales));
            EXPECT_TRUE(office.sentOnceAtMost());
            EXPECT_TRUE(uniqueAndContiguous(office.receiptNumbers()));
        });
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguagesBothReports, ShiftCloseSweep,
    ::testing::Combine(::testing::Values(kSweepUzbek, kSweepRussian),
        ::testing::Values(AccessLevelEnum::x, AccessLevelEnum::z)),
    [](const auto& info) {
        return sweepLanguageName(std::get<0>(info.param)).toStdString()
            + (std::get<1>(info.param) == AccessLevelEnum::x ? "_x" : "_z");
    });

} // namespace
} // namespace zorv

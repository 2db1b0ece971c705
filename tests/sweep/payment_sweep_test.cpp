// A whole cash sale with every write failed in turn, once and from then on (a full disk, freed
// before a restart): a scan, F5, cash for what is left, Enter, the upload that follows and the
// sell screen dropping the paid tab. After each failure the cashier has read why (a try on a
// disk that stays full is told again) and the screen answers; no unit is invented or lost, also
// after a restart; a sale the cashier saw completed is stored once and never comes back for
// sale; the back office gets every stored sale once, never twice, under receipt numbers that
// skip none; and once the disk is mended the same sale goes through once.
#include "features/payment/presentation/payment_page.h"
#include "features/printing/domain/print_service/print_service.h"
#include "features/sell/domain/saved_sell_state.h"

#include "counting_back_office.h"
#include "sell_screen_reach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace zorv {
namespace {

using namespace test;

// No printer is listed: a sale completes without a receipt and waits for no print service.
class NoPrinters final : public PrintService {
public:
    QCoro::Task<std::vector<SystemPrinter>> listPrinters() override { co_return {}; }
    QCoro::Task<> directPrintPdf(SystemPrinter, std::string, PdfPageFormat, LayoutCallback) override
    {
        co_return;
    }
};

void seedSale()
{
    seedSellScreen();
    for (const PaymentTypeModel& type : PaymentTypeModel::empty().getMockList()) {
        NuskBoxes::getPaymentTypes().put(store::Key(type.id), type);
    }
}

int storedSales()
{
    return static_cast<int>(NuskBoxes::getOrders().length());
}

bool allUploaded()
{
    for (const OrderModel& order : NuskBoxes::getOrders().values()) {
        if (!order.isUploaded) {
            return false;
        }
    }
    return true;
}

// The lines of the restored sell screen holding the first product.
double savedOfFirst()
{
    double held = 0;
    if (const auto saved = SavedSellState::restored()) {
        for (const TabModel& tab : saved->tabs) {
            if (const Number* q = tab.basket.find(1)) {
                held += q->toDouble();
            }
        }
    }
    return held;
}

class PaymentFlow {
public:
    // On a disk that stays full (lasting) each later step is refused and told again.
    PaymentFlow(SweepTill& till, WriteSweep::Run& run, bool lasting = false)
        : refusal(till, run)
        , till_(till)
        , run_(run)
        , lasting_(lasting)
    { }

    // Scan, F5, cash, Enter, and back on the sell screen; a refused step is told, acknowledged
    // and tried once more as a cashier would (the scan again only when the basket lost it, Enter
    // again on a payment screen that stayed). Whether one more sale was stored.
    bool run()
    {
        const int before = storedSales();
        for (int attempt = 0; attempt < 2 && storedSales() == before; ++attempt) {
            if (till_->topIs(QStringLiteral("PaymentPage"))) {
                till_->key(Qt::Key_Return);
                till_.rest();
                toldIfShown();
                continue;
            }
            if (attempt == 0 || !inBasket()) {
                scan();
                if (toldIfShown()) {
                    continue;
                }
            }
            pay();
            toldIfShown();
        }
        return storedSales() == before + 1;
    }

    Refusal refusal;

private:
    bool toldIfShown()
    {
        const bool now = refusal.toldIfShown();
        if (lasting_ && refusal.told()) {
            while (till_.infoDialog()) {
                EXPECT_TRUE(causeShown(run_.error())) << "a try on the full disk is told again";
                till_.acknowledge();
            }
        }
        return now;
    }
    bool inBasket()
    {
        auto* list = till_->find<QListView>(QStringLiteral("orderList"));
        return list && list->model() && list->model()->rowCount() > 0;
    }
    void scan()
    {
        till_->typeDigits(QStringLiteral("4601"));
        till_->key(Qt::Key_Return);
        till_.settle();
    }
    void pay()
    {
        if (!till_->topIs(QStringLiteral("SellPage"))) {
            return;
        }
        till_->key(Qt::Key_F5);
        till_.settle();
        if (!till_->topIs(QStringLiteral("PaymentPage"))) {
            return;
        }
        till_->clickText(QStringLiteral("Naqt"));
        till_.settle();
        till_->key(Qt::Key_Return);
        till_.settle();
        till_.rest();
    }
    SweepTill& till_;
    WriteSweep::Run& run_;
    bool lasting_;
};

class PaymentSweep : public ::testing::TestWithParam<int> { };

TEST_P(PaymentSweep, ACashSaleRefusedAtEachWriteIsToldStoredOnceAndLosesNoUnit)
{
    const int language = GetParam();
    NoPrinters printers;
    ScopedPrintService scopedPrinters(printers);
    WriteSweep sweep;
    const int n = sweep.count([&](WriteSweep::Run& run) {
        CountingBackOffice office;
        ScopedApiBackend scoped(office);
        SweepTill till(language, seedSale);
        ASSERT_TRUE(toSellScreen(till));
        run.begin();
        PaymentFlow flow(till, run);
        EXPECT_TRUE(flow.run());
        run.end();
        EXPECT_TRUE(till->topIs(QStringLiteral("SellPage")));
        EXPECT_EQ(savedOfFirst(), 0) << "the paid tab is gone";
        EXPECT_EQ(unitLedger()[1], kSweepStock);
    });
    std::cout << sweep.describe("payment: a cash sale") << "; "
              << WriteSweep::writesToFail(n).size() << " of them failed in turn" << std::endl;
    EXPECT_GE(n, 6) << "the scan's stock and baskets, the number, the order, the upload, the "
                       "baskets without the paid tab";
    for (const WriteSweep::Fault& fault : sweep.allFaults(n)) {
        SCOPED_TRACE(fault.name());
        sweep.failAt(fault, [&](WriteSweep::Run& run) {
            CountingBackOffice office;
            ScopedApiBackend scoped(office);
            SweepTill till(language, seedSale);
            ASSERT_TRUE(toSellScreen(till));
            run.begin();
            PaymentFlow flow(till, run, fault.lasting);
            if (!fault.lasting && fault.write == n
                && fault.error == std::errc::no_space_on_device) {
                flow.refusal.shotName = QStringLiteral("payment_last_write");
            }
            const bool stored = flow.run();
            run.end();
            ASSERT_TRUE(run.fired());
            if (!fault.lasting) {
                EXPECT_TRUE(stored) << "the sale went through on the cashier's second try";
            }
            // Only a write that nothing depends on may go untold: the sale stored and uploaded,
            // the paid tab gone from the stored baskets too.
            const bool finished = stored && allUploaded() && savedOfFirst() == 0
                && NuskBoxes::getSellState().get(0).has_value()
                && NuskBoxes::getSellState().get(0)->tabs.empty();
            EXPECT_TRUE(flow.refusal.told() || finished) << "the refused write was told";
            EXPECT_TRUE(screenSettled(till.window(), run.error(), true));
            // A sale the full disk keeps refusing waits on its payment screen for a later try.
            EXPECT_TRUE(till->topIs(QStringLiteral("SellPage"))
                || (fault.lasting && !stored && till->topIs(QStringLiteral("PaymentPage"))))
                << till->topName().toStdString();
            EXPECT_LE(storedSales(), 1);
            EXPECT_EQ(unitLedger()[1], kSweepStock);
            EXPECT_TRUE(repeatedReceiptNumbers().empty());
            EXPECT_TRUE(office.sentOnceAtMost());

            till.restart();
            EXPECT_EQ(unitLedger()[1], kSweepStock) << "after a restart";
            EXPECT_EQ(storedSales(), stored ? 1 : 0);
            EXPECT_TRUE(office.sentOnceAtMost()) << "after a restart";
            if (stored) {
                EXPECT_EQ(savedOfFirst(), 0) << "a paid sale never comes back for sale";
            }
            ASSERT_TRUE(toSellScreen(till));
            PaymentFlow again(till, run);
            EXPECT_TRUE(again.run()) << "the mended disk takes the next sale once";
            EXPECT_FALSE(again.refusal.told());
            EXPECT_TRUE(allUploaded()) << "and uploads every stored sale";
            EXPECT_EQ(unitLedger()[1], kSweepStock);
            EXPECT_TRUE(repeatedReceiptNumbers().empty());
            EXPECT_TRUE(office.sentOnceAtMost()) << "no sale reaches the back office twice";
            EXPECT_TRUE(office.reachedOnce(storedReceiptNumbers()));
            EXPECT_TRUE(uniqueAndContiguous(storedReceiptNumbers()));
            EXPECT_EQ(storedTimes("ZV-0001"), 1) << "the numbers start at the first";
        });
    }
}

// A till that could write nothing for a stretch: the disk fills as the first sale's order is
// written and stays full over two more sales, each refused and told. Once space is freed and
// the till started again, nothing of the stretch is half stored: no sale, every unit where it
// was, nothing sent; and the next sale is the first receipt number, sent once.
TEST_P(PaymentSweep, AStretchOfRefusedSalesLeavesNothingHalfStoredOnceSpaceIsFreed)
{
    const int language = GetParam();
    NoPrinters printers;
    ScopedPrintService scopedPrinters(printers);
    WriteSweep sweep;
    sweep.count([&](WriteSweep::Run& run) {
        SweepTill till(language, seedSale);
        ASSERT_TRUE(toSellScreen(till));
        run.begin();
        PaymentFlow flow(till, run);
        EXPECT_TRUE(flow.run());
        run.end();
    });
    const std::vector<std::string>& written = sweep.written();
    const auto order = std::find_if(written.begin(), written.end(),
        [](const std::string& call) { return call.find("orders") != std::string::npos; });
    ASSERT_NE(order, written.end()) << sweep.describe("payment: a cash sale");
    for (const std::errc error : WriteSweep::kErrors) {
        const WriteSweep::Fault fault {static_cast<int>(order - written.begin()) + 1, error, true};
        SCOPED_TRACE(fault.name());
        sweep.failAt(fault, [&](WriteSweep::Run& run) {
            CountingBackOffice office;
            ScopedApiBackend scoped(office);
            SweepTill till(language, seedSale);
            ASSERT_TRUE(toSellScreen(till));
            run.begin();
            for (int sale = 0; sale < 3; ++sale) {
                SCOPED_TRACE("sale " + std::to_string(sale + 1));
                PaymentFlow flow(till, run, true);
                EXPECT_FALSE(flow.run()) << "nothing is stored on a full disk";
                EXPECT_TRUE(flow.refusal.told()) << "each refused sale is told";
                EXPECT_TRUE(screenSettled(till.window(), run.error(), true));
                EXPECT_TRUE(run.diskFull());
            }
            run.end();
            EXPECT_EQ(storedSales(), 0);
            EXPECT_TRUE(office.sales.empty()) << "nothing was sent";

            till.restart();
            EXPECT_EQ(storedSales(), 0) << "no sale of the stretch is half stored";
            EXPECT_EQ(unitLedger()[1], kSweepStock);
            EXPECT_TRUE(office.sales.empty());
            ASSERT_TRUE(toSellScreen(till));
            PaymentFlow again(till, run);
            EXPECT_TRUE(again.run());
            EXPECT_FALSE(again.refusal.told());
            EXPECT_EQ(storedReceiptNumbers(), (std::vector<std::string> {"ZV-0001"}));
            EXPECT_TRUE(office.reachedOnce({"ZV-0001"}));
            EXPECT_EQ(office.sales.size(), 1U);
            EXPECT_TRUE(allUploaded());
            EXPECT_EQ(unitLedger()[1], kSweepStock);
        });
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, PaymentSweep, ::testing::Values(kSweepUzbek, kSweepRussian),
    [](const auto& info) { return sweepLanguageName(info.param).toStdString(); });

} // namespace
} // namespace zorv

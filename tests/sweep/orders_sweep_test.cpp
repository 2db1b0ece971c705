// The upload of the stored sales from the orders dialog's button with every write failed in
// turn, once and from then on (a full disk, freed before a restart): the upload flag, the marks
// of each accepted post. However the writes fail, no sale the back office accepted is posted
// again, in the same run or after a restart; a mark that cannot be stored is told, and what the
// message says comes next is what the next upload does; and the next upload, the disk mended,
// leaves every sale uploaded once.
#include "features/orders/domain/orders_use_case.h"
#include "features/orders/presentation/orders_dialog.h"
#include "features/payment/domain/payment_helper.h"
#include "l10n/texts/orders.h"

#include "counting_back_office.h"
#include "receipt/sale_samples.h"
#include "sweep_till.h"

#include <gtest/gtest.h>

#include <iostream>

namespace zorv {
namespace {

using namespace test;

constexpr int kSales = 12; // two posts: 10 and 2

void seedSales()
{
    PaymentStateLike state;
    state.products = {{product(1, "Suv", 300000), Number(1)}};
    for (int i = 0; i < kSales; ++i) {
        PaymentHelper::addToOrders(PaymentHelper::getOrder(QDateTime::currentDateTime(), state));
    }
}

int unsent()
{
    return static_cast<int>(OrdersUseCase::unsentOrders().size());
}

void pressUpload(SweepTill& till)
{
    auto* dialog = till.showDialog<OrdersDialog>(AppPage::ordersDialog);
    ASSERT_NE(dialog, nullptr);
    till->click(dialog->syncButton());
    till.settle();
}

// Whether a shown text starts as the message does (its cause left out).
bool messageShown(const QString& start)
{
    for (const QString& text : shownTexts()) {
        if (text.startsWith(start)) {
            return true;
        }
    }
    return false;
}

class OrdersSweep : public ::testing::TestWithParam<int> { };

TEST_P(OrdersSweep, TheUploadRefusedAtEachWriteSendsNoAcceptedSaleTwice)
{
    const int language = GetParam();
    WriteSweep sweep;
    const int n = sweep.count([&](WriteSweep::Run& run) {
        CountingBackOffice office;
        ScopedApiBackend scoped(office);
        SweepTill till(language, seedSales);
        run.begin();
        pressUpload(till);
        EXPECT_EQ(unsent(), 0);
        EXPECT_EQ(office.sales.size(), static_cast<std::size_t>(kSales));
    });
    EXPECT_EQ(n, 5) << "the flag with the first post's sales, its marks, the second post's "
                       "sales, its marks, the flag and the note cleared";
    std::cout << "orders upload: " << n << " writes, " << WriteSweep::writesToFail(n).size()
              << " of them failed in turn" << std::endl;
    for (const WriteSweep::Fault& fault : sweep.allFaults(n)) {
        SCOPED_TRACE(fault.name());
        sweep.failAt(fault, [&](WriteSweep::Run& run) {
            CountingBackOffice office;
            ScopedApiBackend scoped(office);
            SweepTill till(language, seedSales);
            run.begin();
            pressUpload(till);
            EXPECT_TRUE(run.fired());
            const bool finished = unsent() == 0;
            EXPECT_TRUE(screenSettled(till.window(), run.error(), finished));
            if (!fault.lasting && fault.write == 2
                && fault.error == std::errc::no_space_on_device) {
                till.shot(QStringLiteral("orders_not_marked"));
            }
            const bool toldNotMarked = messageShown(texts::ordersSentNotMarked(QString()));
            const bool toldNotSent = messageShown(texts::ordersNotSent(QString()));
            const std::size_t reached = office.sales.size();
            if (toldNotSent) {
                EXPECT_EQ(reached, 0U) << "told that nothing was sent";
            }
            till.acknowledge();
            EXPECT_TRUE(office.sentOnceAtMost());

            // Again in the same run (the disk still full for a lasting fault), then after a
            // restart: nothing accepted goes twice.
            pressUpload(till);
            EXPECT_TRUE(office.sentOnceAtMost());
            if (fault.lasting) {
                EXPECT_EQ(office.sales.size(), reached)
                    << "nothing more goes while the disk is full";
            }
            till.acknowledge();
            till.restart();
            EXPECT_TRUE(office.sentOnceAtMost()) << "after the restart";
            pressUpload(till);
            EXPECT_TRUE(office.sentOnceAtMost());
            EXPECT_EQ(unsent(), 0) << "every sale uploaded once the disk is mended";
            EXPECT_EQ(office.sales.size(), static_cast<std::size_t>(kSales));
            EXPECT_TRUE(office.reachedOnce(storedReceiptNumbers()));
            EXPECT_TRUE(uniqueAndContiguous(storedReceiptNumbers()));
            if (toldNotMarked) {
                EXPECT_FALSE(messageShown(texts::ordersSentNotMarked(QString())))
                    << "marked at the next upload, as told";
            }
        });
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, OrdersSweep, ::testing::Values(kSweepUzbek, kSweepRussian),
    [](const auto& info) { return sweepLanguageName(info.param).toStdString(); });

} // namespace
} // namespace zorv

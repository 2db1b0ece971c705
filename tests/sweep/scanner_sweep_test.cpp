// A barcode scanner and a held key on every screen and dialog that takes keys, through the real
// program's window and the program clock: a 13-digit code with Enter at 5, 10, 20, 30 and
// 40 ms a key, two codes 150 ms apart, a code ending with Tab, and on the keypads and the sell
// screen a digit held 1.5 s with the keyboard's repeats, then a code.
//
// The sell screen rings every code up once, also over its messages, its product search and its
// quantity dialog. Everywhere else the code is refused aloud and changes nothing: what was typed
// stays, no question is answered, no PIN attempt counts, no figure moves. A held digit on a
// keypad is one press.
#include "shell/timed_keys.h"
#include "sweep/scan_stops.h"

#include "features/common/presentation/widgets/snack_bar/snack_bar_host.h"
#include "l10n/texts/common.h"
#include "l10n/texts/payment.h"

#include <gtest/gtest.h>

namespace zorv::test {
namespace {

using namespace std::chrono_literals;

std::string scanStopName(const ::testing::TestParamInfo<ScanStop>& info)
{
    return info.param.name;
}

class ScannerSweep : public ::testing::TestWithParam<ScanStop> { };

void sweep(const ScanStop& stop, int language)
{
    TourStage t(language);
    storeScannedProducts();
    stop.open(t);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    TimedKeys keys(t.till.clock(), &t.till.window(), [&t](std::chrono::milliseconds by) {
        for (auto left = by; left.count() > 0; left -= 5ms) {
            t.till.advance(std::min(left, 5ms));
        }
        t.till.settle();
    });
    if (stop.typingInto) {
        QWidget* into = stop.typingInto(t);
        ASSERT_NE(into, nullptr);
        into->setFocus(Qt::MouseFocusReason);
        t.till.settle();
    }
    keys.type(stop.typed, 300);
    keys.wait(400ms);
    SnackBarHost& bar = SnackBarHost::of(&t.till.window());
    const int attempts = WrongPinCount().value();

    for (const KeyCase& c : kKeyCases) {
        if (c.heldFirst && !stop.keypad) {
            continue;
        }
        SCOPED_TRACE(c.name);
        const QString before = shownState(t);
        const double teaBefore = rungUp(t, kTea);
        const double breadBefore = rungUp(t, kBread);
        const int dialogsBefore = quantityDialogs(t);
        const int toldBefore = bar.requested();

        if (c.heldFirst) {
            keys.hold(0);
            if (stop.takes != Takes::onSellScreen) {
                EXPECT_NE(shownState(t), before) << "the held digit typed once";
            }
            keys.wait(120ms);
        }
        keys.scan(kTeaCode, c.paceMs, c.suffix, c.codes == 2 ? 150ms : 400ms);
        if (c.codes == 2) {
            keys.scan(kBreadCode, c.paceMs, c.suffix);
        }
        keys.wait(600ms);

        const double bread = c.codes == 2 ? 1 : 0;
        switch (stop.takes) {
        case Takes::refused:
        case Takes::refusedOnPayment:
            EXPECT_EQ(bar.requested(), toldBefore + 1) << "refused aloud, once while it shows";
            EXPECT_EQ(bar.currentText(),
                localized(stop.takes == Takes::refused ? texts::kScanNotTakenHere
                                                       : texts::kScanNotOnPayment));
            EXPECT_EQ(rungUp(t, kTea), teaBefore);
            break;
        case Takes::onSellScreen:
        case Takes::closingOnSell:
            EXPECT_EQ(rungUp(t, kTea), teaBefore + 1) << "the code rung up once";
            EXPECT_EQ(rungUp(t, kBread), breadBefore + bread);
            EXPECT_EQ(t.top<SellPage>(), sellBeneath(t)) << "no message, or it gave way";
            EXPECT_EQ(bar.requested(), toldBefore);
            break;
        case Takes::quantityOverIt:
            EXPECT_EQ(quantityDialogs(t), dialogsBefore + c.codes)
                << "each code opens its own quantity dialog";
            while (quantityDialogs(t) > dialogsBefore) {
                AppNavigation::popRoute(t.top());
                t.till.settle();
            }
            break;
        }
        EXPECT_FALSE(rungUp(t, kSeventeen) > 0) << "never a code of the tail";
        EXPECT_EQ(WrongPinCount().value(), attempts) << "a scan is no PIN attempt";
        if (c.heldFirst) {
            keys.tap(Qt::Key_Backspace);
            keys.wait(400ms);
        }
        if (stop.takes == Takes::closingOnSell) {
            stop.open(t);
        } else if (stop.takes != Takes::onSellScreen) {
            EXPECT_EQ(shownState(t), before) << "what was typed and shown stays";
        }
        if (c.paceMs == 40 && stop.takes != Takes::onSellScreen) {
            t.till.shot(QStringLiteral("scan_") + QString::fromLatin1(stop.name));
        }
        if (QWidget* shown = bar.current()) {
            delete shown;
        }
        keys.wait(100ms);
    }
}

TEST_P(ScannerSweep, EveryCodeIsRungUpOnTheSellScreenOrRefusedAloudAndAHeldKeyIsOnePress)
{
    for (const int language : {kUzbek, kRussian}) {
        SCOPED_TRACE(languageName(language).toStdString());
        sweep(GetParam(), language);
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, ScannerSweep, ::testing::ValuesIn(scanStops()), scanStopName);

} // namespace
} // namespace zorv::test

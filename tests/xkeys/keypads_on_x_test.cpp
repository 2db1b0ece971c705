// The keypads on a real X display, with keys the X server makes through XTEST, stamped with its
// time and repeated by it while held; the program clock keeps to real time. On the PIN pad,
// both cash keypads and the payment keypad a code scanned at 10 ms a key is refused aloud and
// leaves what was typed, and a digit held 1.5 s is one press.
#include "sweep/scan_stops.h"
#include "xkeys/xtest_keyboard.h"

#include "features/common/presentation/widgets/snack_bar/snack_bar_host.h"
#include "l10n/texts/common.h"
#include "l10n/texts/payment.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>

namespace zorv::test {
namespace {

using namespace std::chrono_literals;

// Runs the event loop for `span` of real time, the program clock moving with it.
void playOut(TourStage& t, std::chrono::milliseconds span)
{
    QElapsedTimer timer;
    timer.start();
    qint64 shown = 0;
    while (timer.elapsed() < span.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 now = timer.elapsed();
        t.till.clock().advance(std::chrono::milliseconds(now - shown));
        shown = now;
    }
    t.till.settle();
}

// Counts the presses of one key that the window gets, and how many of them are repeats.
class PressCounter : public QObject {
public:
    explicit PressCounter(int key)
        : key_(key)
    {
        qApp->installEventFilter(this);
    }
    int presses = 0;
    int repeats = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == key_) {
                ++presses;
                repeats += key->isAutoRepeat() ? 1 : 0;
            }
        }
        return false;
    }

private:
    int key_;
};

class KeypadOnX : public ::testing::TestWithParam<const char*> { };

TEST_P(KeypadOnX, AScanIsRefusedAndLeavesTheFigureAndAHeldDigitIsOnePress)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "a real X display";
    const ScanStop stop = scanStop(GetParam());
    TourStage t(kUzbek);
    storeScannedProducts();
    stop.open(t);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    t.till.window().activateWindow();
    playOut(t, 500ms);
    ASSERT_TRUE(t.till.window().isActiveWindow()) << "the window has the X keyboard";

    XTestKeyboard keyboard;
    keyboard.setRepeat(500ms, 33ms);
    keyboard.tap(XTestKeyboard::kDigit0 + 5);
    keyboard.flush();
    playOut(t, 600ms);
    const QString typed = shownState(t);
    const int attempts = WrongPinCount().value();
    SnackBarHost& bar = SnackBarHost::of(&t.till.window());
    const int told = bar.requested();

    keyboard.scan(kTeaCode, 10, 100ms);
    keyboard.flush();
    playOut(t, 1500ms);
    EXPECT_EQ(bar.requested(), told + 1) << "refused aloud";
    EXPECT_EQ(bar.currentText(),
        localized(stop.takes == Takes::refusedOnPayment ? texts::kScanNotOnPayment
                                                        : texts::kScanNotTakenHere));
    EXPECT_EQ(shownState(t), typed) << "the figure stays";
    EXPECT_EQ(WrongPinCount().value(), attempts) << "no PIN attempt";
    t.till.shot(QStringLiteral("xkeys_scan_refused_") + QString::fromLatin1(stop.name));

    PressCounter held(Qt::Key_0);
    keyboard.press(XTestKeyboard::kDigit0);
    keyboard.release(XTestKeyboard::kDigit0, 1500ms);
    keyboard.flush();
    playOut(t, 2500ms);
    EXPECT_GE(held.repeats, 20) << "the server repeated the held key, " << held.presses
                                << " presses in all";
    EXPECT_NE(shownState(t), typed) << "the held digit typed";
    keyboard.tap(XTestKeyboard::kBackSpace);
    keyboard.flush();
    playOut(t, 800ms);
    EXPECT_EQ(shownState(t), typed) << "one press: one erase takes it back";
    EXPECT_EQ(WrongPinCount().value(), attempts);
}

INSTANTIATE_TEST_SUITE_P(Keypads, KeypadOnX,
    ::testing::Values("pin_pad", "starting_cash", "close_shift", "payment"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
} // namespace zorv::test

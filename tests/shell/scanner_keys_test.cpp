// A barcode scanner's keys told from a hand's, for any widget: codes at every scanner pace
// reach the scope around the focus whole and nothing else, a scan no scope takes is refused
// aloud, typed keys arrive in their order, a held key is one press outside a text field, and
// keys without a platform time pass at once.
#include "utils/shortcuts/scanner_keys.h"

#include "features/common/presentation/widgets/snack_bar/snack_bar_host.h"
#include "l10n/texts/common.h"
#include "utils/shortcuts/shortcuts.h"

#include "shell/timed_keys.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace zorv {
namespace {

using namespace std::chrono_literals;

// The code every scanning test sends; one test also sends a second code that differs only in its
// last digits.
const QString kCode = QStringLiteral("4780001000017");

// A window with a focusable keypad widget and a line edit beside it. The keypad's scope writes
// each digit intent as the digit, Enter as 'E' and Tab as 'T' into pressed, so one string shows
// both what came through and its order.
class ScannerKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        keypad = new QWidget;
        keypad->setFocusPolicy(Qt::StrongFocus);
        field = new QLineEdit;
        layout->addWidget(keypad);
        layout->addWidget(field);
        IntentActions actions;
        actions.on<IntentNumber>(
            [this](const IntentNumber& n) { pressed += QString::number(n.number); });
        actions.on<IntentEnter>([this](const IntentEnter&) { pressed += QLatin1Char('E'); });
        actions.on<IntentTab>([this](const IntentTab&) { pressed += QLatin1Char('T'); });
        // The scope is on the keypad alone, and the field is its sibling. Keys typed into the
        // field therefore reach no intent, which is why the field cases expect pressed to stay
        // empty.
        ShortcutScope::install(keypad,
            ShortcutMap().bindMainRowDigits().bindEnter(true).bind(Qt::Key_Tab, IntentTab {}),
            std::move(actions), false);
        window.resize(400, 300);
        window.show();
        // The window must be active so that key events go to the focused widget.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Waiting on the timed keys lets any keys still held back pass before the widgets go.
    void TearDown() override { keys.wait(1s); }

    void takeScansOn(QWidget* widget)
    {
        // Codes the widget's scan scope takes are collected in order, so a test can check both
        // their count and their text.
        ScanScope::install(widget, [this](const QString& code) { scans.push_back(code); });
    }

    ManualClock clock;
    ScopedClock scoped {clock};
    QWidget window;
    QWidget* keypad = nullptr;
    QLineEdit* field = nullptr;
    QString pressed;
    std::vector<QString> scans;
    // This member is declared after the clock and the window it uses, so it is built after them
    // and destroyed before them.
    test::TimedKeys keys {clock, &window};
};

TEST_F(ScannerKeysTest, ACodeAtEveryScannerPaceReachesTheScopeWholeAndNothingElse)
{
    takeScansOn(&window);
    // Every pairing of target, scanner pace and suffix (Return, Tab, or 0 for none) first types
    // "12" by hand and then scans. The scan must arrive once and whole. The hand's "12" must reach
    // the target alone: as digit intents on the keypad, or as text in the field.
    for (QWidget* target : {keypad, static_cast<QWidget*>(field)}) {
        for (const int pace : test::kScannerPacesMs) {
            for (const int suffix : {int(Qt::Key_Return), int(Qt::Key_Tab), 0}) {
                SCOPED_TRACE((target == keypad ? "keypad, " : "field, ") + std::to_string(pace)
                    + " ms, suffix " + std::to_string(suffix));
                field->clear();
                pressed.clear();
                scans.clear();
                target->setFocus();
                keys.type(QStringLiteral("12"));
                keys.scan(kCode, pace, suffix);
                EXPECT_EQ(scans, std::vector<QString> {kCode});
                EXPECT_EQ(pressed, target == keypad ? QStringLiteral("12") : QString())
                    << "neither digits nor Enter nor Tab";
                EXPECT_EQ(field->text(), target == field ? QStringLiteral("12") : QString());
                // A Tab suffix is swallowed with the code, so focus traversal never sees it.
                EXPECT_EQ(QApplication::focusWidget(), target) << "Tab moved nothing";
                EXPECT_FALSE(ScannerKeys::instance()->holdsKeys());
            }
        }
    }
}

TEST_F(ScannerKeysTest, TwoScansAHundredAndFiftyMillisecondsApartAreTwoCodes)
{
    takeScansOn(&window);
    keypad->setFocus();
    for (const int pace : test::kScannerPacesMs) {
        SCOPED_TRACE(pace);
        scans.clear();
        // A Return suffix and a 150 ms pause end the first code, so the second scan starts a new
        // one.
        keys.scan(kCode, pace, Qt::Key_Return, 150ms);
        keys.scan(QStringLiteral("4780001000024"), pace);
        EXPECT_EQ(scans, (std::vector<QString> {kCode, QStringLiteral("4780001000024")}));
        EXPECT_EQ(pressed, QString());
    }
}

TEST_F(ScannerKeysTest, KeysTypedByHandArriveInTheirOrderOnceTheGapHasPassed)
{
    takeScansOn(&window);
    keypad->setFocus();
    keys.digit(7);
    // A lone digit is held back because the first keys of a scan look like a hand's.
    EXPECT_EQ(pressed, QString()) << "held back while a scan may follow";
    keys.wait(ScannerKeys::kGap);
    EXPECT_EQ(pressed, QStringLiteral("7"));
    keys.type(QStringLiteral("048"), 80);
    // Two digits at a scanner's pace are still a hand's (no code is that short): typed, and
    // the Enter after them with them.
    keys.scan(QStringLiteral("12"), 5);
    // That is "7" waited out, then "048" at 80 ms, then "12" and the Enter after them.
    EXPECT_EQ(pressed, QStringLiteral("704812E"));
    field->setFocus();
    keys.digit(1);
    keys.wait(10ms);
    // A letter between two digits at 10 ms must not overtake the digit held back before it.
    keys.tap(Qt::Key_A, QStringLiteral("a"));
    keys.wait(10ms);
    keys.digit(2);
    keys.wait(ScannerKeys::kGap);
    EXPECT_EQ(field->text(), QStringLiteral("1a2")) << "a letter waits behind a held digit";
    EXPECT_TRUE(scans.empty());
}

TEST_F(ScannerKeysTest, AHeldDigitIsOnePressOnAKeypadAndRepeatsInAField)
{
    takeScansOn(&window);
    keypad->setFocus();
    // On the keypad a held digit gives one press; a scan after it is still taken whole.
    keys.hold(5);
    keys.wait(120ms);
    keys.scan(kCode, 20);
    EXPECT_EQ(pressed, QStringLiteral("5")) << "one press, then no code";
    EXPECT_EQ(scans, std::vector<QString> {kCode});

    // A held Enter is one Enter too.
    pressed.clear();
    // One Enter press, twenty auto-repeats 33 ms apart, then a release. Only the first press
    // counts.
    keys.send(QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"));
    for (int i = 0; i < 20; ++i) {
        keys.wait(33ms);
        keys.send(QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"), /*autoRepeat=*/true);
    }
    keys.send(QEvent::KeyRelease, Qt::Key_Return, QStringLiteral("\r"));
    keys.wait(100ms);
    EXPECT_EQ(pressed, QStringLiteral("E"));

    field->setFocus();
    keys.hold(5, 1000ms, 500ms, 50ms);
    // In the field a held key repeats, so the text is eleven fives rather than one.
    EXPECT_EQ(field->text(), QString(11, QLatin1Char('5'))) << "as everywhere on the desktop";
}

TEST_F(ScannerKeysTest, AScanNoScopeTakesIsRefusedAloudAndChangesNothing)
{
    // No scan scope is installed here, so the scan has nowhere to go.
    field->setFocus();
    keys.type(QStringLiteral("9"));
    keys.scan(kCode, 10);
    EXPECT_EQ(field->text(), QStringLiteral("9"));
    EXPECT_EQ(SnackBarHost::of(&window).currentText(), localized(texts::kScanNotTakenHere));
    // The snack bar's request count before the second scan; an equal count afterwards shows the
    // refusal was not asked again while it still shows.
    const int told = SnackBarHost::of(&window).requested();
    keys.scan(kCode, 10);
    EXPECT_EQ(SnackBarHost::of(&window).requested(), told) << "said once while it shows";
}

TEST_F(ScannerKeysTest, KeysWithoutAPlatformTimePassAtOnce)
{
    takeScansOn(&window);
    field->setFocus();
    // Keys sent by QTest carry no platform time, so they pass straight through: the whole code
    // lands in the field as text and no scan is recorded.
    QTest::keyClicks(field, kCode);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), kCode) << "a program's keys, not a scanner's";
    EXPECT_TRUE(scans.empty());
}

} // namespace
} // namespace zorv

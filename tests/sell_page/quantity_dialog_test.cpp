// The quantity dialog over its controller: typing rules, the linked fields, the stock and box
// checks with their one-second hint, and the dialog's answers, driven by real key events.
#include "features/common/presentation/widgets/app_dialog_top.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_secondary_button.h"
#include "features/common/presentation/widgets/buttons/cancel_button.h"
#include "features/common/presentation/widgets/buttons/increment_decrement_button.h"
#include "features/common/presentation/widgets/buttons/yes_no_buttons.h"
#include "features/sell/presentation/bloc/opd_bloc.h"
#include "features/sell/presentation/operation_on_product/operation_on_product_dialog.h"
#include "l10n/app_localizations.h"
#include "utils/pref/pref_keys.h"
#include "utils/time/manual_clock.h"

#include "key_input.h"
#include "sell_boxes_stage.h"
#include "shell/gallery.h"
#include "shell/languages.h"
#include "shell/navigator_stage.h"
#include "shell/timed_keys.h"
#include "shell/wait_until.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QPointer>
#include <QTest>

#include <limits>

namespace zorv {
namespace {

using namespace std::chrono_literals;
using test::Awaited;
using test::NavigatorStage;

using test::kRu;
using test::kUz;

// The three strings a step checks, in the order textsOf fills them: the total field, the
// loose-count field and the box-count field.
struct Texts {
    QString total, count, boxes;
};

// Copies the three field strings out of a controller state, total first, so each step's expected
// Texts can be compared field by field.
Texts textsOf(const OpdState& s)
{
    return {s.totalCountStr, s.countStr, s.boxCountStr};
}

// One step of a controller case: an event, then the texts expected after it.
struct Step {
    // Any alternative OpdBloc::Event takes; the cases below use key, focus-switch, increment,
    // decrement, choose and delete events.
    OpdBloc::Event event;
    Texts after;
};

// A whole controller scenario. box is the box size or none, isPcs refuses fractions, stock caps
// the total unless negativeSold is set, quantity is the start value, and hintAtEnd says whether
// the refusal hint must still show after the last step.
struct ControllerCase {
    const char* name;
    std::optional<Number> box;
    bool isPcs;
    double stock;
    Number quantity;
    bool negativeSold;
    std::vector<Step> steps;
    // Defaults to false, so only cases that end on a refusal need to name it.
    bool hintAtEnd = false;
};

// Builds a keyboard event from a key text given as a Latin-1 C string; the cases pass single
// digits and the point this way.
OpdKeyboardEvent key(const char* k)
{
    return {QString::fromLatin1(k)};
}

// Every controller here reads time from the manual clock, so the hint's one-second wait passes
// only when a test advances the clock.
class OpdControllerTest : public ::testing::Test {
protected:
    test::SellBoxesStage boxes;
    ManualClock clock;
    // Declared after clock, so it is built once clock exists and is destroyed before clock goes.
    ScopedClock scoped {clock};
};

// Worked examples from the table: with a box of 12, typing 3 then 0 gives 30 = 2×12 + 6, so the
// texts read 30, 6, 2. A start of 25 is 2×12 + 1. With a start of 5 and a stock of 20, one box up
// gives 12 + 5 = 17, shown as "17.0". A second box would make 29, which passes 20, so the texts
// stay and the hint shows. With a stock of 1e12 and negative selling on, nine digits pass and the
// tenth is refused.
TEST_F(OpdControllerTest, TypingStepsAndChecksKeepTheThreeFieldsConsistent)
{
    // The integer zero start that most cases share.
    const Number i0 {std::int64_t {0}};
    const std::vector<ControllerCase> cases = {
        {"a zero start is replaced by the first digit", {}, true, 100, i0, false,
            {{key("7"), {"7", "0", "0"}}}},
        {"a selected start is replaced, then digits append", {}, true, 100,
            Number(std::int64_t {3}), false,
            {{key("5"), {"5", "3", "0"}}, {key("0"), {"50", "3", "0"}}}},
        {"pieces refuse the point", {}, true, 100, i0, false, {{key("."), {"0", "0", "0"}}}},
        {"a point on zero gives a point, then a fraction", {}, false, 100, i0, false,
            {{key("."), {".", "0", "0"}}, {key("5"), {".5", "0", "0"}}}},
        {"a second point and a fourth fraction digit are refused", {}, false, 100, i0, false,
            {{key("1"), {"1", "0", "0"}}, {key("."), {"1.", "0", "0"}},
                {key("."), {"1.", "0", "0"}}, {key("2"), {"1.2", "0", "0"}},
                {key("5"), {"1.25", "0", "0"}}, {key("5"), {"1.255", "0", "0"}},
                {key("1"), {"1.255", "0", "0"}}}},
        {"box 12: a typed total splits into boxes and loose units", Number(std::int64_t {12}), true,
            100, i0, false, {{key("3"), {"3", "3", "0"}}, {key("0"), {"30", "6", "2"}}}},
        {"box 12: a start of 25 is 2 boxes and 1 loose", Number(std::int64_t {12}), true, 100,
            Number(std::int64_t {25}), false, {{OpdSwitchFocusEvent {}, {"25", "1", "2"}}}},
        {"over the stock the texts go back and the hint shows", {}, true, 10, i0, false,
            {{key("1"), {"1", "0", "0"}}, {key("2"), {"1", "0", "0"}}}, true},
        {"negative selling lets the total pass the stock", {}, true, 10, i0, true,
            {{key("1"), {"1", "0", "0"}}, {key("2"), {"12", "0", "0"}}}},
        {"a whole part of ten digits is refused", {}, true, 1e12, i0, true,
            {{key("1"), {"1", "0", "0"}}, {key("2"), {"12", "0", "0"}},
                {key("3"), {"123", "0", "0"}}, {key("4"), {"1234", "0", "0"}},
                {key("5"), {"12345", "0", "0"}}, {key("6"), {"123456", "0", "0"}},
                {key("7"), {"1234567", "0", "0"}}, {key("8"), {"12345678", "0", "0"}},
                {key("9"), {"123456789", "0", "0"}}, {key("0"), {"123456789", "0", "0"}}}},
        {"box 12, loose 11: plus on the loose field is refused", Number(std::int64_t {12}), true,
            100, Number(std::int64_t {11}), false,
            {{OpdIncrementEvent {OpdFocus::count}, {"11.0", "11", "0"}}}, true},
        {"plus on the boxes beyond the stock puts the old total back as a real",
            Number(std::int64_t {12}), true, 20, Number(std::int64_t {5}), false,
            {{OpdIncrementEvent {OpdFocus::boxCount}, {"17.0", "5", "1"}},
                {OpdIncrementEvent {OpdFocus::boxCount}, {"17.0", "5", "1"}}},
            true},
        {"minus at 0 changes nothing", Number(std::int64_t {12}), true, 100, i0, false,
            {{OpdDecrementEvent {OpdFocus::count}, {"0", "0", "0"}}}},
        {"Backspace: selected gives 0, 12 gives 1", {}, true, 100, Number(std::int64_t {123}),
            false,
            {{OpdDeleteStringEvent {}, {"0", "123", "0"}}, {key("1"), {"1", "123", "0"}},
                {key("2"), {"12", "123", "0"}}, {OpdDeleteStringEvent {}, {"1", "123", "0"}}}},
        {"Backspace on 2.55 in the loose field", Number(std::int64_t {12}), false, 100,
            Number(2.55), false,
            {{OpdChooseEvent {OpdFocus::count}, {"2.55", "2.55", "0"}},
                {OpdDeleteStringEvent {}, {"2.5", "2.5", "0"}}}},
        {"Tab cycles total, loose, boxes, total", Number(std::int64_t {12}), true, 100, i0, false,
            {{OpdSwitchFocusEvent {}, {"0", "0", "0"}}}},
    };
    // The pref is set before each controller is built, so every case runs with its own
    // negative-selling setting rather than the one the previous case left.
    for (const ControllerCase& c : cases) {
        Pref::setBool(PrefKeys::isNegativeSold, c.negativeSold);
        // The third argument is the same in every case, so cases differ only in the fields of
        // ControllerCase.
        auto bloc = std::make_shared<OpdBloc>(c.box, c.isPcs, 2999, c.stock, c.quantity);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            // state() is read right after add, with no event loop run in between. Each event's
            // effect must therefore already be in the state when add returns.
            bloc->add(c.steps[i].event);
            const Texts got = textsOf(bloc->state());
            // The case name and step index go with each failure, so a wrong field points at the
            // exact key in the table.
            EXPECT_EQ(got.total, c.steps[i].after.total) << c.name << ", step " << i;
            EXPECT_EQ(got.count, c.steps[i].after.count) << c.name << ", step " << i;
            EXPECT_EQ(got.boxes, c.steps[i].after.boxes) << c.name << ", step " << i;
        }
        // Checked only after the last step. A refusal in an earlier step may still leave its hint
        // showing here.
        EXPECT_EQ(bloc->state().isToolTip, c.hintAtEnd) << c.name;
        clock.advance(OpdBloc::kHintDuration); // lets a waiting hint end
        // Each case closes its controller before the next one is built on the same clock.
        bloc->close();
    }
}

// With a box size, focus cycles through three fields. Without one, Tab must leave the state
// exactly as it was.
TEST_F(OpdControllerTest, TabCyclesOnlyWithABoxSize)
{
    auto boxed = std::make_shared<OpdBloc>(
        Number(std::int64_t {12}), true, 100, 100, Number(std::int64_t {0}));
    std::vector<OpdFocus> seen;
    // Three presses from the start focus, the total, visit loose, then boxes, then total again.
    for (int i = 0; i < 3; ++i) {
        boxed->add(OpdSwitchFocusEvent {});
        seen.push_back(boxed->state().focus);
    }
    EXPECT_EQ(seen, (std::vector {OpdFocus::count, OpdFocus::boxCount, OpdFocus::total}));
    // With no box size there is no other field to move to, so the whole state, not just the focus,
    // is compared.
    auto plain = std::make_shared<OpdBloc>(std::nullopt, true, 100, 100, Number(std::int64_t {0}));
    const OpdState before = plain->state();
    plain->add(OpdSwitchFocusEvent {});
    EXPECT_EQ(plain->state(), before);
    boxed->close();
    plain->close();
}

// Traced on the manual clock with a stock of 5: the 9 is refused at 0 ms and raises the hint. At
// 600 ms the 8 is refused again and the 3 is accepted. At 999 ms the hint still shows, and at 1000
// ms it ends. So the second refusal did not restart the second; had it done so, the hint would
// last until 1600 ms.
TEST_F(OpdControllerTest, TheHintLastsOneSecondAndASecondRefusalDoesNotExtendIt)
{
    auto bloc = std::make_shared<OpdBloc>(std::nullopt, true, 100, 5, Number(std::int64_t {0}));
    bloc->add(key("9"));
    ASSERT_TRUE(bloc->state().isToolTip);
    clock.advance(600ms);
    bloc->add(key("8")); // refused again while the hint shows
    bloc->add(key("3")); // accepted meanwhile: it survives the hint's end
    clock.advance(399ms);
    EXPECT_TRUE(bloc->state().isToolTip);
    clock.advance(1ms);
    // The hint's end shows up in the state only after pending events run, so they are drained
    // between the clock step and the check.
    test::drainEvents();
    EXPECT_FALSE(bloc->state().isToolTip);
    // The accepted 3 is neither undone nor replaced when the hint ends.
    EXPECT_EQ(bloc->state().totalCountStr, QStringLiteral("3"));
    bloc->close();
}

// A refusal leaves a hint waiting. After close, that wait running out must not emit any state.
TEST_F(OpdControllerTest, AHintWaitingWhenTheControllerClosesDoesNothing)
{
    auto bloc = std::make_shared<OpdBloc>(std::nullopt, true, 100, 5, Number(std::int64_t {0}));
    int states = 0;
    QObject context;
    // Counts every state the controller emits. The subscription is tied to the local context
    // object.
    bloc->listen(&context, [&](const OpdState&) { ++states; });
    bloc->add(key("9"));
    // Taken after the refusal, so only emissions that come after close are counted.
    const int before = states;
    bloc->close();
    bloc.reset(); // the waiting handler keeps it alive
    // Two seconds is well past the hint's one second, so the waiting end has certainly fallen due
    // before the events are drained.
    clock.advance(2s);
    test::drainEvents();
    EXPECT_EQ(states, before);
}

// The warning text depends on the state's focus, box size and quantity. So the states are built
// directly and their focus is set, with no refusal event involved.
TEST_F(OpdControllerTest, WarningTextsInBothLanguages)
{
    struct Case {
        const AppLocalizations* texts;
        std::optional<Number> box;
        OpdFocus focus;
        Number quantity;
        QString expected;
    };
    const std::vector<Case> cases = {
        {&kUz, {}, OpdFocus::total, Number(std::int64_t {0}),
            QStringLiteral("Maksimal miqdor: 1 250.00")},
        {&kRu, {}, OpdFocus::total, Number(std::int64_t {0}),
            QStringLiteral("Максимальное количество: 1 250.00")},
        {&kUz, Number(std::int64_t {12}), OpdFocus::count, Number(std::int64_t {11}),
            QStringLiteral("Bu yerga 12 tagacha kirita olasiz")},
        {&kRu, Number(std::int64_t {12}), OpdFocus::count, Number(std::int64_t {11}),
            QStringLiteral("Здесь можно ввести до 12")},
        {&kUz, Number(std::int64_t {12}), OpdFocus::count, Number(std::int64_t {3}),
            QStringLiteral("Boshqa qolmadi")},
        {&kRu, Number(std::int64_t {12}), OpdFocus::count, Number(std::int64_t {3}),
            QStringLiteral("Больше не осталось")},
    };
    for (const Case& c : cases) {
        setCurrentLocalizations(c.texts);
        // In OpdState::start the third argument is the one the total-field warning prints: 1250
        // appears as "1 250.00".
        OpdState s = OpdState::start(100, c.box, 1250, c.quantity);
        s.focus = c.focus;
        EXPECT_EQ(s.warningMessage(), c.expected);
    }
    // Localizations are reset so later tests do not inherit the last language set here.
    setCurrentLocalizations(nullptr);
}

TEST_F(OpdControllerTest, TotalPriceIsExactToTheTiyinAndCutOnce)
{
    struct Case {
        std::int64_t price;
        Number quantity;
        std::int64_t tiyin;
    };
    for (const Case c : {Case {2999, Number(0.5), 1499}, Case {100000, Number(2.3), 230000},
             Case {999, Number(1.5), 1498}, Case {123456, Number(0.25), 30864},
             Case {1250000, Number(std::int64_t {2}), 2500000}}) {
        const OpdState s = OpdState::start(c.price, std::nullopt, 100, c.quantity);
        EXPECT_EQ(s.getTotalPriceInTiyin(), c.tiyin) << c.price;
    }
}

// The dialog shown over the route stack, with the answers it gave.
class QuantityDialogTest : public ::testing::Test {
public:
    // Tests here set a language. Resetting it after each one keeps the next test independent.
    void TearDown() override { setCurrentLocalizations(nullptr); }

    // Opens the dialog over the stage with a fixed price of 1250000 tiyin, shown as "12 500".
    // Every answer is recorded in submits, deletes or scans. When closeOnAnswer is set, the submit
    // and delete callbacks pop the dialog themselves; otherwise the test must pop it.
    OperationOnProductDialog* open(std::optional<Number> box, double stock,
        Number quantity = Number(std::int64_t {0}), bool closeOnAnswer = true, bool isPcs = true)
    {
        dialog = new OperationOnProductDialog({
            .quantity = quantity,
            .howManyInBox = box,
            .price = 1250000,
            .priceText = QStringLiteral("12 500"),
            .stock = stock,
            .name = QStringLiteral("Choy Ahmad 100 g"),
            .isPcs = isPcs,
            .unitName = QStringLiteral("dona"),
            .actionLabel = texts::kCancel,
            .onSubmit =
                [this, closeOnAnswer](double total) {
                    submits.push_back(total);
                    if (closeOnAnswer) {
                        AppNavigation::popRoute(dialog);
                    }
                },
            .onDelete =
                [this, closeOnAnswer] {
                    ++deletes;
                    if (closeOnAnswer) {
                        AppNavigation::popRoute(dialog);
                    }
                },
            .onScanned = [this](const QString& code) { scans.push_back(code); },
        });
        // The QPointer becomes null once the dialog widget is destroyed. This lets a test see that
        // an answer closed the dialog, while dialog itself stays a raw pointer.
        alive = dialog;
        // Reset on each open, so a case loop that opens the dialog again waits on the new showing
        // and not on an earlier one.
        shown = Awaited();
        shown.start(appShowDialog(dialog));
        // Lets the dialog come up and take focus before any keys are sent.
        stage.settle();
        return dialog;
    }

    // Keys go to whatever widget test::focusTarget returns for the dialog, rather than to the
    // dialog object itself.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(test::focusTarget(dialog), static_cast<Qt::Key>(key), mods);
    }

    test::SellBoxesStage boxes;
    ManualClock clock;
    ScopedClock scoped {clock};
    NavigatorStage stage;
    OperationOnProductDialog* dialog = nullptr;
    // Tracks the dialog's lifetime separately from dialog, which keeps its old address after the
    // widget is gone.
    QPointer<QWidget> alive;
    Awaited shown;
    // One entry per submit answer. The cases compare the whole vector, so a second answer shows up
    // as an extra entry.
    std::vector<double> submits;
    std::vector<QString> scans;
    int deletes = 0;
};

TEST_F(QuantityDialogTest, BoxOf12Stock100TypesThirtyRefusesThreeHundredAndEnterSubmitsThirty)
{
    setCurrentLocalizations(&kUz);
    Pref::setBool(PrefKeys::isNegativeSold, false);
    open(Number(std::int64_t {12}), 100);
    // With a box of 12, 30 is 2 boxes and 6 loose. Its price is 30 × 12 500 = 375 000, and 100 −
    // 30 = 70 is left in stock.
    test::typeDigits(dialog, QStringLiteral("30"));
    EXPECT_EQ(dialog->totalField()->value(), QStringLiteral("30"));
    EXPECT_EQ(dialog->countField()->value(), QStringLiteral("6"));
    EXPECT_EQ(dialog->boxCountField()->value(), QStringLiteral("2"));
    EXPECT_EQ(dialog->totalPriceText(), QStringLiteral("375 000 UZS"));
    EXPECT_EQ(dialog->stockLeftText(), QStringLiteral("70"));
    // A further 0 would make 300, which is over the stock of 100, so the total stays 30 and the
    // stock warning appears.
    test::typeDigit(dialog, 0);
    EXPECT_EQ(dialog->totalField()->value(), QStringLiteral("30"));
    EXPECT_EQ(dialog->hintText(), QStringLiteral("Maksimal miqdor: 100.00"));
    // One second is exactly the hint's duration, so this step must end it.
    clock.advance(1s);
    test::drainEvents();
    EXPECT_EQ(dialog->hintText(), QString()) << "the hint goes by itself after one second";
    press(Qt::Key_Return);
    stage.settle();
    // closeOnAnswer is on by default, so the submit callback pops the dialog and the QPointer goes
    // null.
    EXPECT_EQ(submits, std::vector<double> {30});
    EXPECT_TRUE(alive.isNull());
}

TEST_F(QuantityDialogTest, MainRowAndKeypadDigitsAndTheKeypadPointBothType)
{
    open(std::nullopt, 100);
    test::typeDigit(dialog, 4);
    // The second digit comes from the keypad, and the total reads 42 either way.
    test::typeDigit(dialog, 2, /*keypad=*/true);
    EXPECT_EQ(dialog->totalField()->value(), QStringLiteral("42"));
    // Nothing is selected after typing, so Backspace removes only the last digit: 42 becomes 4.
    press(Qt::Key_Backspace);
    EXPECT_EQ(dialog->totalField()->value(), QStringLiteral("4"));
}

// "1,5" is one and a half, whichever key gives the comma: the main row's (Shift with it on a
// Russian layout) or the keypad's; where a point is refused (pieces, whole boxes) so is the
// comma.
TEST_F(QuantityDialogTest, ACommaIsTheDecimalPoint)
{
    const struct {
        const char* name;
        bool isPcs;
        Qt::KeyboardModifiers modifiers;
        QString total;
    } cases[] = {
        {"main row", false, Qt::NoModifier, QStringLiteral("1.5")},
        {"Shift, as a Russian layout gives it", false, Qt::ShiftModifier, QStringLiteral("1.5")},
        {"keypad", false, Qt::KeypadModifier, QStringLiteral("1.5")},
        {"pieces refuse it as they refuse the point", true, Qt::NoModifier, QStringLiteral("15")},
    };
    // Stock 100 with negative selling off. Both 1.5 and 15 fit under it, so no refusal interferes.
    Pref::setBool(PrefKeys::isNegativeSold, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        submits.clear();
        // A fresh dialog for each case. closeOnAnswer is on, so the Enter at the end closes it
        // before the next case opens one.
        open(std::nullopt, 100, Number(std::int64_t {0}), true, c.isPcs);
        test::typeDigit(dialog, 1);
        QTest::keyClick(test::focusTarget(dialog), Qt::Key_Comma, c.modifiers);
        test::typeDigit(dialog, 5);
        EXPECT_EQ(dialog->totalField()->value(), c.total);
        press(Qt::Key_Return);
        stage.settle();
        // The expected answer is the total text read as a double: 1.5 for the decimal cases, 15
        // for pieces.
        EXPECT_EQ(submits, std::vector<double> {c.total.toDouble()});
    }
    // The box count takes whole boxes only.
    open(Number(std::int64_t {12}), 100, Number(std::int64_t {0}), false, /*isPcs=*/false);
    // Two Tabs from the total reach the box count, following the order total, loose, boxes.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    test::typeDigit(dialog, 2);
    QTest::keyClick(test::focusTarget(dialog), Qt::Key_Comma);
    EXPECT_EQ(dialog->boxCountField()->value(), QStringLiteral("2"));
    // This dialog was opened without closeOnAnswer and answers nothing here, so the test pops it.
    AppNavigation::popRoute(dialog);
    stage.settle();
}

// Each case runs on a dialog that stays open after an answer. Extra keys and taps therefore reach
// it and can be seen to answer nothing more.
TEST_F(QuantityDialogTest, AnswersAreGivenOnceAndEnterNeedsATotalAboveZero)
{
    struct Case {
        const char* name;
        std::function<void(QuantityDialogTest&)> act;
        std::vector<double> submits;
        int deletes;
    };
    const std::vector<Case> cases = {
        {"Enter on 0 does nothing, Save on 0 submits 0",
            [](QuantityDialogTest& t) {
                // Enter on a total of 0 does nothing, but the yes button submits even 0.
                t.press(Qt::Key_Return);
                QTest::mouseClick(t.dialog->buttons()->yesButton()->tap(), Qt::LeftButton);
            },
            {0}, 0},
        {"a held Enter submits once",
            [](QuantityDialogTest& t) {
                test::typeDigit(t.dialog, 3);
                // Three Returns and then a keypad Enter must give a single submit of 3.
                for (int i = 0; i < 3; ++i) {
                    t.press(Qt::Key_Return);
                }
                t.press(Qt::Key_Enter, Qt::KeypadModifier);
            },
            {3}, 0},
        {"Delete answers once, after a changed quantity too",
            [](QuantityDialogTest& t) {
                test::typeDigit(t.dialog, 3);
                // After the first Delete answers, neither the second Delete nor the yes button
                // answers again.
                t.press(Qt::Key_Delete);
                t.press(Qt::Key_Delete);
                QTest::mouseClick(t.dialog->buttons()->yesButton()->tap(), Qt::LeftButton);
            },
            {}, 1},
        {"the close button answers nothing",
            [](QuantityDialogTest& t) {
                QTest::mouseClick(t.dialog->top()->closeButton(), Qt::LeftButton);
            },
            {}, 0},
    };
    for (const Case& c : cases) {
        submits.clear();
        deletes = 0;
        // closeOnAnswer is off, so the dialog stays up after its first answer.
        open(std::nullopt, 100, Number(std::int64_t {0}), /*closeOnAnswer=*/false);
        c.act(*this);
        stage.settle();
        // Waits until at least the expected number of submits has arrived. When none are expected,
        // it returns at once and the comparison still catches a stray one.
        ASSERT_TRUE(test::waitUntil([&] { return submits.size() >= c.submits.size(); }));
        EXPECT_EQ(submits, c.submits) << c.name;
        EXPECT_EQ(deletes, c.deletes) << c.name;
        // The close button removes the dialog itself, so the test pops only a dialog that is still
        // alive.
        if (alive) {
            AppNavigation::popRoute(alive);
            stage.settle();
        }
    }
}

// Keys stamped with the platform's time, the program clock running between them: digits and
// Enter that come a scanner's few milliseconds apart are a code, handed on with the quantity
// kept; the same digits typed a hand's pace apart are a quantity. Fewer than three digits are
// never taken for a code, so a quick "12" and Enter still saves 12.
TEST_F(QuantityDialogTest, KeysAtScannerSpeedAreACodeAndNoQuantity)
{
    struct Case {
        const char* name;
        QString digits;
        int gapMs;
        std::vector<double> submits;
        std::vector<QString> scans;
    };
    const std::vector<Case> cases = {
        {"an EAN-13 at scanner speed", QStringLiteral("4780001000024"), 5, {},
            {QStringLiteral("4780001000024")}},
        {"three digits 20 ms apart", QStringLiteral("125"), 20, {}, {QStringLiteral("125")}},
        {"three digits typed by hand", QStringLiteral("125"), 150, {125}, {}},
        {"two quick digits", QStringLiteral("12"), 1, {12}, {}},
    };
    Pref::setBool(PrefKeys::isNegativeSold, false); // a code's digits pass the stock: refused
    // Sends each key stamped with the clock's time and advances the clock by the gap between keys,
    // so the dialog sees the case's real spacing.
    test::TimedKeys keys(clock, &stage.window());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        submits.clear();
        scans.clear();
        // Start 4 with a stock of 1000. The 13-digit code is far over it, while the hand-typed 125
        // and the quick 12 fit.
        open(std::nullopt, 1000, Number(std::int64_t {4}), /*closeOnAnswer=*/true);
        keys.scan(c.digits, c.gapMs);
        stage.settle();
        EXPECT_EQ(submits, c.submits);
        EXPECT_EQ(scans, c.scans);
        // A scan answers nothing and keeps the quantity. The dialog is still open here, so the
        // test closes it.
        if (!c.scans.empty()) {
            ASSERT_FALSE(alive.isNull()) << "a scan answers nothing";
            EXPECT_EQ(dialog->totalField()->value(), QStringLiteral("4")) << "the quantity kept";
            EXPECT_EQ(dialog->hintText(), QString());
            AppNavigation::popRoute(dialog);
            stage.settle();
        }
        // Runs for every case, not only the scanned ones, so a refusal from a code's digits cannot
        // carry into the next case.
        clock.advance(OpdBloc::kHintDuration); // lets a hint the code's digits raised end
        stage.settle();
    }
}

// Box of 6, fractions allowed. The loose field takes .274 and the box field takes 2. The total is
// 2 × 6 + .274 = 12.274, and its price is 12.274 × 12 500 = 153 425.
TEST_F(QuantityDialogTest, BoxesAndAFractionalLooseCountMakeATotalOfThreeFractionDigits)
{
    Pref::setBool(PrefKeys::isNegativeSold, false);
    open(Number(std::int64_t {6}), 100, Number(std::int64_t {0}), true, /*isPcs=*/false);
    press(Qt::Key_Tab);
    test::typeDigits(dialog, QStringLiteral(".274"));
    press(Qt::Key_Tab);
    test::typeDigits(dialog, QStringLiteral("2"));
    // The loose field keeps the text as typed, with no leading zero.
    EXPECT_EQ(dialog->countField()->value(), QStringLiteral(".274"));
    EXPECT_EQ(dialog->boxCountField()->value(), QStringLiteral("2"));
    EXPECT_EQ(dialog->totalField()->value(), QStringLiteral("12.274"));
    // 12.274 × 12 500 = 153 425.
    EXPECT_EQ(dialog->totalPriceText(), QStringLiteral("153 425 UZS"));

    // The total is edited like a typed one: its last digit goes and another takes its place.
    press(Qt::Key_Tab);
    // A Tab from boxes returns to the total. It is not selected, so Backspace drops one digit:
    // 12.274 becomes 12.27.
    press(Qt::Key_Backspace);
    EXPECT_EQ(dialog->totalField()->value(), QStringLiteral("12.27"));
    test::typeDigits(dialog, QStringLiteral("9"));
    EXPECT_EQ(dialog->totalField()->value(), QStringLiteral("12.279"));
    // The loose count is recomputed from the total: 12.279 − 2 × 6 = 0.279, now written with a
    // leading zero.
    EXPECT_EQ(dialog->countField()->value(), QStringLiteral("0.279"));
    EXPECT_EQ(dialog->boxCountField()->value(), QStringLiteral("2"));
    press(Qt::Key_Return);
    stage.settle();
    EXPECT_EQ(submits, std::vector<double> {12.279});
}

// With a NaN stock, no total is refused, no hint shows, and there is no stock-left text.
TEST_F(QuantityDialogTest, AStockThatIsNotANumberLimitsNoTotal)
{
    Pref::setBool(PrefKeys::isNegativeSold, false);
    open(Number(std::int64_t {12}), std::numeric_limits<double>::quiet_NaN(),
        Number(std::int64_t {0}), true, /*isPcs=*/false);
    test::typeDigits(dialog, QStringLiteral("30"));
    EXPECT_EQ(dialog->totalField()->value(), QStringLiteral("30"));
    EXPECT_EQ(dialog->hintText(), QString());
    EXPECT_EQ(dialog->stockLeftText(), QString()) << "no number to show for what is left";
    // Two Tabs reach the box field. The plus button then adds one box to 30 = 2 × 12 + 6, giving 3
    // × 12 + 6 = 42, shown as "42.0".
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    QTest::mouseClick(dialog->plusOf(OpdFocus::boxCount), Qt::LeftButton);
    // The click's effect is waited for, not read at once.
    ASSERT_TRUE(
        test::waitUntil([&] { return dialog->state().boxCountStr == QStringLiteral("3"); }));
    EXPECT_EQ(dialog->totalField()->value(), QStringLiteral("42.0"));
    EXPECT_EQ(dialog->hintText(), QString());
    press(Qt::Key_Return);
    stage.settle();
    EXPECT_EQ(submits, std::vector<double> {42});
}

TEST_F(QuantityDialogTest, PlusMinusAndFieldTapsDriveTheBoxFields)
{
    // Start 25 with a box of 12: 2 boxes and 1 loose. One box up makes 37, and the box field takes
    // the focus.
    open(Number(std::int64_t {12}), 100, Number(std::int64_t {25}));
    QTest::mouseClick(dialog->plusOf(OpdFocus::boxCount), Qt::LeftButton);
    ASSERT_TRUE(
        test::waitUntil([&] { return dialog->state().boxCountStr == QStringLiteral("3"); }));
    EXPECT_EQ(dialog->state().totalCountStr, QStringLiteral("37.0"));
    EXPECT_TRUE(dialog->boxCountField()->isFocusedField());
    // Minus on the loose field takes it from 1 to 0.
    QTest::mouseClick(dialog->minusOf(OpdFocus::count), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return dialog->state().countStr == QStringLiteral("0"); }));
    // A single tap focuses the total without selecting its text. A double tap then selects it, and
    // the dialog itself keeps the keyboard focus.
    QTest::mouseClick(dialog->totalField(), Qt::LeftButton);
    EXPECT_TRUE(dialog->totalField()->isFocusedField());
    EXPECT_FALSE(dialog->totalField()->isSelectedText());
    QTest::mouseDClick(dialog->totalField(), Qt::LeftButton);
    EXPECT_TRUE(dialog->totalField()->isSelectedText());
    EXPECT_EQ(QApplication::focusWidget(), dialog) << "a tapped field gives the dialog the keys";
    // A double tap on the field that is selected unselects it: Backspace then takes one digit
    // off instead of clearing the field.
    QTest::mouseDClick(dialog->totalField(), Qt::LeftButton);
    EXPECT_TRUE(dialog->totalField()->isFocusedField());
    EXPECT_FALSE(dialog->totalField()->isSelectedText());
    const QString before = dialog->state().totalCountStr;
    // The text must have at least two characters so that removing one leaves a text to compare.
    ASSERT_GE(before.size(), 2);
    QTest::keyClick(dialog, Qt::Key_Backspace);
    EXPECT_EQ(dialog->state().totalCountStr, before.chopped(1));
    // On a field without the focus, a double tap chooses it with its text selected.
    QTest::mouseDClick(dialog->countField(), Qt::LeftButton);
    EXPECT_TRUE(dialog->countField()->isFocusedField());
    EXPECT_TRUE(dialog->countField()->isSelectedText());
}

// With a box size the dialog has three fields; each is an editable text a screen reader can
// read, named in the screen's language and labelled by its row, and a press chooses it as a tap
// does, so the typed keys go to it.
TEST_F(QuantityDialogTest, TheLooseAndBoxFieldsSpeakAsTextsLabelledByTheirRow)
{
    // Runs the same checks under each language, opening and closing a dialog for each.
    for (const AppLocalizations* texts :
        {static_cast<const AppLocalizations*>(&kUz), static_cast<const AppLocalizations*>(&kRu)}) {
        setCurrentLocalizations(texts);
        const bool uz = texts == &kUz;
        SCOPED_TRACE(uz ? "uz" : "ru");
        // closeOnAnswer is off; each language's dialog is popped at the end of its pass.
        open(Number(std::int64_t {12}), 100, Number(std::int64_t {25}), /*closeOnAnswer=*/false);
        const auto of = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w); };
        const struct {
            OpdValueField* field;
            QString name;
            QString text; // 25 = 2 boxes of 12 and 1 loose
        } fields[] = {
            {dialog->totalField(), uz ? QStringLiteral("Barchasi") : QStringLiteral("Все"),
                QStringLiteral("25")},
            {dialog->countField(), uz ? QStringLiteral("Soni") : QStringLiteral("Количество"),
                QStringLiteral("1")},
            {dialog->boxCountField(), QStringLiteral("Box soni"), QStringLiteral("2")},
        };
        // The loose and box fields share one row label, written in the screen's language. The
        // total's single label is counted but its text is not checked.
        const QString countRow
            = uz ? QStringLiteral("Soni / Box soni:") : QStringLiteral("Количество / Box soni:");
        for (const auto& f : fields) {
            SCOPED_TRACE(f.name.toStdString());
            QAccessibleInterface* field = of(f.field);
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->role(), QAccessible::EditableText);
            EXPECT_EQ(field->text(QAccessible::Name), f.name);
            ASSERT_NE(field->textInterface(), nullptr);
            EXPECT_EQ(
                field->textInterface()->text(0, field->textInterface()->characterCount()), f.text);
            EXPECT_EQ(field->valueInterface(), nullptr) << "no value that a press could raise";
            const auto labels = field->relations(QAccessible::Label);
            ASSERT_EQ(labels.size(), 1);
            if (f.field != dialog->totalField()) {
                EXPECT_EQ(labels.first().first->text(QAccessible::Name), countRow);
            }
        }
        // The box field starts without focus, so the press action is what moves the focus to it.
        QAccessibleInterface* boxes = of(dialog->boxCountField());
        EXPECT_FALSE(boxes->state().focused);
        boxes->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        ASSERT_TRUE(test::waitUntil([&] { return dialog->boxCountField()->isFocusedField(); }))
            << "the press chooses the field, as a tap does";
        EXPECT_TRUE(boxes->state().focused);
        EXPECT_FALSE(of(dialog->totalField())->state().focused);
        // Backspace takes away the single digit 2, so the typed 3 stands alone instead of making
        // 23.
        press(Qt::Key_Backspace);
        test::typeDigit(dialog, 3);
        ASSERT_TRUE(
            test::waitUntil([&] { return dialog->state().boxCountStr == QStringLiteral("3"); }));
        EXPECT_EQ(boxes->text(QAccessible::Value), QStringLiteral("3"));
        // 3 boxes of 12 and 1 loose; the text is the total as drawn.
        QAccessibleInterface* total = of(dialog->totalField());
        // The total's accessible value is whatever the field draws: "37.0" for 3 × 12 + 1.
        EXPECT_EQ(total->text(QAccessible::Value), dialog->totalField()->value());
        EXPECT_EQ(total->text(QAccessible::Value), QStringLiteral("37.0"));
        AppNavigation::popRoute(dialog);
        stage.settle();
    }
}

// Renders the dialog in each language at each screen size, with the stock warning showing, and
// saves one image per pair.
TEST(QuantityDialogGallery, BothLanguagesAndWindowSizes)
{
    test::SellBoxesStage boxes;
    ManualClock clock;
    ScopedClock scoped(clock);
    for (const AppLocalizations* texts :
        {static_cast<const AppLocalizations*>(&kUz), static_cast<const AppLocalizations*>(&kRu)}) {
        setCurrentLocalizations(texts);
        for (const test::ScreenSize screen : test::kScreens) {
            // A new stage for each screen size, so each image uses that size's window.
            NavigatorStage stage(screen);
            auto* dialog = new OperationOnProductDialog({
                .quantity = Number(std::int64_t {25}),
                .howManyInBox = Number(std::int64_t {12}),
                .price = 1250000,
                .priceText = QStringLiteral("12 500"),
                .stock = 100,
                .name = QStringLiteral("Choy Ahmad 100 g"),
                .isPcs = true,
                .unitName = QStringLiteral("dona"),
                .actionLabel = zorv::texts::kDelete,
                .onSubmit = [](double) {},
                .onDelete = [] {},
            });
            Awaited shown;
            shown.start(appShowDialog(dialog));
            stage.settle();
            // Events are added to the controller directly instead of being sent as keys. The
            // selected start of 25 is replaced by 9, then 99 fits the stock of 100, and 999 is
            // refused, which raises the hint the image captures.
            dialog->bloc().add(OpdKeyboardEvent {QStringLiteral("9")});
            dialog->bloc().add(OpdKeyboardEvent {QStringLiteral("9")});
            dialog->bloc().add(OpdKeyboardEvent {QStringLiteral("9")});
            stage.settle();
            EXPECT_TRUE(dialog->hint()->isVisible());
            test::saveToGallery(stage.window().grab().toImage(),
                QStringLiteral("sell_quantity_dialog_%1_%2")
                    .arg(texts->localeName(), screen.name()));
            // Lets the hint end before the next stage opens another dialog on the same clock.
            clock.advance(OpdBloc::kHintDuration);
        }
    }
    // The language is reset so it does not carry into later tests.
    setCurrentLocalizations(nullptr);
}

} // namespace
} // namespace zorv

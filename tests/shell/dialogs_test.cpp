// The dialog frame and the two standard dialogs, shown through appShowDialog and
// answered by keyboard and mouse.
#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_dialog_back_button.h"
#include "features/common/presentation/widgets/buttons/app_secondary_button.h"
#include "features/common/presentation/widgets/buttons/app_sub_page_back_button.h"
#include "features/common/presentation/widgets/buttons/yes_no_buttons.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/common/presentation/widgets/yes_no_dialog/yes_no_dialog.h"
#include "l10n/app_localizations.h"

#include "navigator_stage.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace zorv {
namespace {

using test::Awaited;
using test::NavigatorStage;

// The five ways a test answers a dialog. Enter, keypad Enter and Escape go to whatever widget
// holds the focus. okButton clicks the button it is given. barrier clicks the dimmed parent the
// dialog sits on.
enum class Answer { enter, keypadEnter, escape, okButton, barrier };

// Keys are sent to QApplication::focusWidget() rather than to the dialog, so a key's effect
// depends on where the focus is at that moment. The button is used only for Answer::okButton and
// must not be null then. The closing settle lets animations and any pop finish before the caller
// checks the outcome.
void answer(NavigatorStage& stage, QWidget* dialog, Answer how, QWidget* button = nullptr)
{
    QWidget* focused = QApplication::focusWidget();
    switch (how) {
    case Answer::enter:
        QTest::keyClick(focused, Qt::Key_Return);
        break;
    case Answer::keypadEnter:
        QTest::keyClick(focused, Qt::Key_Enter, Qt::KeypadModifier);
        break;
    case Answer::escape:
        QTest::keyClick(focused, Qt::Key_Escape);
        break;
    case Answer::okButton:
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        break;
    case Answer::barrier:
        // The point (5, 5) lies near the parent's top-left corner, well outside the centred card,
        // so the click lands on the barrier.
        QTest::mouseClick(dialog->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
        break;
    }
    stage.settle();
}

// Each test gets a fresh NavigatorStage. TearDown clears the localizations because some tests set
// them.
class DialogTest : public ::testing::Test {
protected:
    void TearDown() override { setCurrentLocalizations(nullptr); }
    NavigatorStage stage;
};

TEST_F(DialogTest, InfoDialogWithoutAnActionClosesItselfOnEveryAnswer)
{
    // A new dialog is made for each answer, because each answer is expected to destroy the one
    // before it.
    for (const Answer how :
        {Answer::enter, Answer::keypadEnter, Answer::escape, Answer::okButton, Answer::barrier}) {
        auto* dialog = new AppInfoDialog(QStringLiteral("Printer topilmadi"));
        // The QPointer turns null when the dialog is deleted, so checking it proves the dialog was
        // destroyed rather than only hidden.
        QPointer<QWidget> alive = dialog;
        Awaited shown;
        shown.start(appShowDialog(dialog));
        stage.settle();
        ASSERT_TRUE(stage.navigator().hasOverlay());
        answer(stage, dialog, how, dialog->okButton()->tap());
        EXPECT_TRUE(shown.done()) << static_cast<int>(how);
        // Closing by any of these answers hands the caller no value.
        EXPECT_FALSE(shown.result().has_value());
        EXPECT_FALSE(stage.navigator().hasOverlay());
        EXPECT_TRUE(alive.isNull());
    }
}

TEST_F(DialogTest, InfoDialogWithAnActionRunsOnlyThatActionOnOkAndEnter)
{
    int oks = 0;
    // With an action given, OK and Enter each run only that action. Without a pop inside it, the
    // dialog stays on screen, so both presses land on the same dialog.
    auto* dialog = new AppInfoDialog(QStringLiteral("Saqlandi"), [&] { ++oks; });
    Awaited shown;
    shown.start(appShowDialog(dialog));
    stage.settle();
    answer(stage, dialog, Answer::okButton, dialog->okButton()->tap());
    answer(stage, dialog, Answer::enter);
    EXPECT_EQ(oks, 2);
    EXPECT_FALSE(shown.done()) << "the action decides whether it closes";

    // An action that closes with a value hands it to the caller.
    auto* closing = new AppInfoDialog(QStringLiteral("Saqlandi"), [] { AppNavigation::pop(7); });
    Awaited second;
    second.start(appShowDialog(closing));
    stage.settle();
    answer(stage, closing, Answer::enter);
    ASSERT_TRUE(second.done());
    EXPECT_EQ(resultAs<int>(second.result()), 7);
}

TEST_F(DialogTest, YesNoDialogConfirmsByItsButtonAndGoesBackByButtonEscapeOrBarrier)
{
    // viaBack clicks the no (back) button instead of yes. Only the yes button yields true, because
    // the confirm action pops with true. Every other answer closes with no value.
    struct Case {
        Answer how;
        bool viaBack;
        std::optional<bool> result;
    };
    const Case cases[] = {{Answer::okButton, false, true}, {Answer::okButton, true, std::nullopt},
        {Answer::escape, false, std::nullopt}, {Answer::barrier, false, std::nullopt}};
    for (const Case& c : cases) {
        auto* dialog = new YesNoDialog(
            QStringLiteral("Mijozni o'chirimoqchimisiz?"), [] { AppNavigation::pop(true); });
        Awaited shown;
        shown.start(appShowDialog(dialog));
        stage.settle();
        // The two branches return different pointer types, so one is cast to QWidget* to give the
        // conditional a single type.
        QWidget* button = c.viaBack ? static_cast<QWidget*>(dialog->buttons()->noButton())
                                    : dialog->buttons()->yesButton()->tap();
        answer(stage, dialog, c.how, button);
        ASSERT_TRUE(shown.done());
        EXPECT_EQ(resultAs<bool>(shown.result()), c.result);
    }
}

// The delete button is destructive: a stray Enter, or the one a barcode scanner sends after
// every code, must not press it, whichever element of the dialog has the focus.
TEST_F(DialogTest, NoKeyConfirmsAYesNoDialogWhereverTheFocusIs)
{
    int confirms = 0;
    // The QPointer lets the loop stop early, through its `&& dialog` check, if some key did delete
    // the dialog.
    QPointer<YesNoDialog> dialog
        = new YesNoDialog(QStringLiteral("Mijozni o'chirimoqchimisiz?"), [&] {
              ++confirms;
              AppNavigation::pop(true);
          });
    Awaited shown;
    shown.start(appShowDialog(dialog));
    stage.settle();
    QPointer<QWidget> yes = dialog->buttons()->yesButton();
    // The focus counts as being on yes when it sits on the button itself or on any widget inside
    // it.
    const auto focusIsOnYes = [&] {
        QWidget* focused = QApplication::focusWidget();
        return yes && focused && (focused == yes || yes->isAncestorOf(focused));
    };
    EXPECT_FALSE(focusIsOnYes()) << "the delete button does not take the focus on opening";
    // At each focus stop Tab reaches, the one the dialog opened with first.
    for (int stop = 0; stop < 4 && dialog; ++stop) {
        EXPECT_FALSE(focusIsOnYes()) << "Tab stop " << stop;
        answer(stage, dialog, Answer::enter);
        answer(stage, dialog, Answer::keypadEnter);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4601")); // a scanned code
        answer(stage, dialog, Answer::enter);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(confirms, 0);
    // ASSERT is used because the Escape below would act on a dialog that is already closed.
    ASSERT_FALSE(shown.done());
    EXPECT_TRUE(stage.navigator().hasOverlay());
    // Escape still closes the dialog, with no value, so focus on the non-confirming elements does
    // not block going back.
    answer(stage, dialog, Answer::escape);
    ASSERT_TRUE(shown.done());
    EXPECT_FALSE(shown.result().has_value());
}

TEST_F(DialogTest, YesNoDialogStaysOpenWhenTheConfirmActionDoesNotCloseIt)
{
    int confirms = 0;
    // This confirm action only counts and never pops, so the dialog stays open with its overlay.
    auto* dialog = new YesNoDialog(QStringLiteral("?"), [&] { ++confirms; });
    Awaited shown;
    shown.start(appShowDialog(dialog));
    stage.settle();
    answer(stage, dialog, Answer::okButton, dialog->buttons()->yesButton()->tap());
    EXPECT_EQ(confirms, 1);
    EXPECT_FALSE(shown.done());
    EXPECT_TRUE(stage.navigator().hasOverlay());
}

TEST_F(DialogTest, YesNoDialogLabelsFollowTheLanguage)
{
    const AppLocalizationsUz uz;
    const AppLocalizationsRu ru;
    const std::tuple<const AppLocalizations*, QString, QString> languages[]
        = {{&uz, QStringLiteral("Orqaga"), QStringLiteral("O'chirish")},
            {&ru, QStringLiteral("Назад"), QStringLiteral("Удалить")}};
    for (const auto& [language, back, confirm] : languages) {
        setCurrentLocalizations(language);
        // The dialog is built after its language is set, and its button labels are read from that
        // language.
        YesNoDialog dialog(QStringLiteral("?"), {});
        EXPECT_EQ(dialog.buttons()->noButton()->label(), back);
        EXPECT_EQ(dialog.buttons()->yesButton()->params().label, confirm);
    }
}

TEST_F(DialogTest, YesNoButtonsShareTheWidthEquallyWithAGapOf24)
{
    // The width is 424 = 200 + 24 + 200: two equal buttons with the gap between them.
    YesNoButtons row({}, {}, QStringLiteral("Bekor qilish"), QStringLiteral("Ha"));
    row.setFixedWidth(424);
    row.show();
    EXPECT_EQ(row.noButton()->width(), 200);
    EXPECT_EQ(row.yesButton()->width(), 200);
    // geometry().right() is x + width − 1, so one more is subtracted. For example, no spans 0..199
    // and yes starts at 224, giving 224 − 199 − 1 = 24.
    EXPECT_EQ(row.yesButton()->x() - row.noButton()->geometry().right() - 1, 24);
}

TEST_F(DialogTest, FrameIs40PercentOfTheWindowUnlessGivenAWidthAndAsTallAsItsChildren)
{
    AppDialogBgWidget plain({new AppBlackText(QStringLiteral("x"))});
    EXPECT_EQ(plain.sizeHint().width(), 512); // 40 % of 1280
    AppDialogBgWidget wide({new AppBlackText(QStringLiteral("x"))}, {.width = 778});
    EXPECT_EQ(wide.sizeHint().width(), 778);

    auto* a = new QWidget;
    a->setFixedHeight(30);
    auto* b = new QWidget;
    b->setFixedHeight(50);
    AppDialogBgWidget padded({a, b}, {.padding = QMargins(10, 20, 10, 40)});
    // Only the top and bottom padding (20 + 40) add to the children's fixed heights (30 + 50). The
    // left and right padding do not.
    EXPECT_EQ(padded.sizeHint().height(), 30 + 50 + 20 + 40);
    // An explicit height replaces the height taken from the children.
    AppDialogBgWidget tall({new QWidget}, {.height = 300});
    EXPECT_EQ(tall.sizeHint().height(), 300);
}

TEST_F(DialogTest, FrameTakesTheFocusUnlessAutofocusIsOffAndItsShortcutsActOnlyInside)
{
    // The same checks run with autofocus on and off, each on its own dialog.
    for (const bool autofocus : {true, false}) {
        int enters = 0;
        auto* field = new QLineEdit;
        AppDialogBgParams params {.autofocus = autofocus};
        params.shortcuts.bindEnter(false);
        // The action counts each IntentEnter the frame's Enter binding sends.
        params.actions.on<IntentEnter>([&](const IntentEnter&) { ++enters; });
        auto* dialog = new AppDialogBgWidget({field}, std::move(params));
        Awaited shown;
        shown.start(appShowDialog(dialog));
        stage.settle();
        QWidget* focused = QApplication::focusWidget();
        // Inside means the focus is on the frame itself or on one of its descendants.
        const bool inside = focused == dialog || dialog->isAncestorOf(focused);
        EXPECT_EQ(inside, autofocus);
        // Return on the focus the dialog opened with is counted only when that focus lies inside
        // the frame.
        QTest::keyClick(focused, Qt::Key_Return);
        EXPECT_EQ(enters, autofocus ? 1 : 0);
        field->setFocus();
        // The field lies inside the frame, so Return there is counted in both cases, raising the
        // count by one.
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(enters, autofocus ? 2 : 1);
        // Popping closes the dialog so the next iteration starts with no overlay.
        AppNavigation::pop();
        stage.settle();
    }
}

TEST_F(DialogTest, FrameOwnEscapeBindingWinsOverClosing)
{
    int escapes = 0;
    AppDialogBgParams params;
    // The frame's own Escape binding runs its action, and the dialog is not closed.
    params.shortcuts.bind(KeyCombination(Qt::Key_Escape), IntentEscape {});
    params.actions.on<IntentEscape>([&](const IntentEscape&) { ++escapes; });
    auto* dialog = new AppDialogBgWidget({new QWidget}, std::move(params));
    Awaited shown;
    shown.start(appShowDialog(dialog));
    stage.settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    stage.settle();
    EXPECT_EQ(escapes, 1);
    EXPECT_FALSE(shown.done());
}

TEST_F(DialogTest, SubPageBackBarPopsOnlyFromItsRow)
{
    auto* page = new QWidget;
    // The bar is a child of the page, so the bar's pop acts on the pushed page.
    auto* bar = new AppSubPageBackButton(page);
    Awaited pushed;
    pushed.start(AppNavigation::push(page));
    // The bar is sized to the full screen width, leaving space in the bar to the right of its row.
    bar->setGeometry(0, 0, stage.screen().width, bar->sizeHint().height());
    stage.settle();
    EXPECT_EQ(bar->height(), 64);
    EXPECT_EQ(bar->findChild<AppDialogBackButton*>()->diameter(), 36);

    // This point is 40 px past the row's right edge but still inside the bar, so clicking there
    // must not pop.
    const QPoint besideTheText(bar->row()->geometry().right() + 40, bar->height() / 2);
    QTest::mouseClick(bar, Qt::LeftButton, {}, besideTheText);
    stage.settle();
    EXPECT_FALSE(pushed.done());
    // A click inside the row, 4 px from its left edge, pops the page without a value.
    QTest::mouseClick(bar->row(), Qt::LeftButton, {}, QPoint(4, bar->row()->height() / 2));
    stage.settle();
    EXPECT_TRUE(pushed.done());
    EXPECT_FALSE(pushed.result().has_value());
}

TEST_F(DialogTest, MessageIsCentredAndWrapsOverTheLinesItNeeds)
{
    const QString longMessage = QStringLiteral(
        "Kassa ochiq bo'lganda keshni tozalab bo'lmaydi, avval smenani yoping va qayta urining");
    AppInfoDialog shortOne(QStringLiteral("Ok?"));
    AppInfoDialog longOne(longMessage);
    auto* text = longOne.findChild<AppBlackText*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->alignment(), Qt::AlignHCenter);
    // The long message needs more than one line at the width the card gives its text, which in
    // turn makes its dialog taller than the short one.
    EXPECT_GT(text->lineCountAt(longOne.cardWidth() - 64), 1);
    EXPECT_GT(longOne.sizeHint().height(), shortOne.sizeHint().height());
}

} // namespace
} // namespace zorv

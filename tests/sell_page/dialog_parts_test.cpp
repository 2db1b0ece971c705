// The dialog parts other screens share: the title row, the plus and minus button and the
// confirmation dialog, shown through appShowDialog and answered by mouse.
#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"
#include "features/common/presentation/widgets/app_dialog_top.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/cancel_button.h"
#include "features/common/presentation/widgets/buttons/increment_decrement_button.h"
#include "features/common/presentation/widgets/confirmation_dialog/confirmation_dialog.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "l10n/app_localizations.h"

#include "shell/gallery.h"
#include "shell/languages.h"
#include "shell/navigator_stage.h"
#include "shell/wait_until.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

namespace zorv {
namespace {

using test::Awaited;
using test::NavigatorStage;

using test::kRu;
using test::kUz;

// QTest presses and releases at the centre of the widget's own rect, in the widget's coordinates,
// so the click lands on the widget wherever its parent places it.
void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

class DialogPartsTest : public ::testing::Test {
protected:
    // Resets the global localizations after every test, so a language one test sets cannot reach
    // the next one.
    void TearDown() override { setCurrentLocalizations(nullptr); }
    // gtest builds a new fixture for each test, so every test starts from its own stage; settle()
    // follows each show and click before anything is checked.
    NavigatorStage stage;
};

TEST_F(DialogPartsTest, TitleRowCloseButtonClosesItsOwnDialogWithoutResult)
{
    // A lower dialog is shown first, so the test can tell whether the row's close button pops only
    // the dialog that holds it or the one beneath as well.
    auto* lower = new AppDialogBgWidget({new AppDialogTop(QStringLiteral("Pastki"))});
    Awaited lowerShown;
    lowerShown.start(appShowDialog(lower));
    stage.settle();
    auto* top = new AppDialogTop(QStringLiteral("Yuqori"));
    auto* upper = new AppDialogBgWidget({top});
    // The QPointer turns null once the upper dialog is deleted, so the later isNull check proves
    // that closing destroys the dialog.
    QPointer<QWidget> upperAlive = upper;
    Awaited upperShown;
    upperShown.start(appShowDialog(upper));
    stage.settle();

    EXPECT_EQ(top->title()->text(), QStringLiteral("Yuqori"));
    click(top->closeButton());
    stage.settle();
    EXPECT_TRUE(upperShown.done());
    // An answered Awaited with no value is a close without a result, which is how a close differs
    // from a confirm.
    EXPECT_FALSE(upperShown.result().has_value());
    EXPECT_TRUE(upperAlive.isNull());
    EXPECT_FALSE(lowerShown.done()) << "only the dialog holding the row closes";
}

TEST_F(DialogPartsTest, PlusAndMinusRunTheirActionOnEachTap)
{
    int plus = 0;
    int minus = 0;
    // The holder is parented to the stage's window, so Qt deletes it, and the two buttons it owns,
    // together with the stage.
    auto* holder = new QWidget(&stage.window());
    auto* p = new IncrementDecrementButton([&] { ++plus; }, true, holder);
    auto* m = new IncrementDecrementButton([&] { ++minus; }, false, holder);
    // With 45-pixel buttons, plus covers x 0 to 45 and minus covers x 60 to 105 inside the
    // 120-wide holder, so each click reaches only the button it targets.
    m->move(60, 0);
    holder->resize(120, 50);
    holder->show();
    stage.settle();
    EXPECT_EQ(p->size(), QSize(45, 45));
    click(p);
    click(p);
    click(m);
    stage.settle();
    // The actions may run after the clicks return, so the test polls for up to 3000 ms; two taps
    // on plus give 2 and one tap on minus gives 1.
    EXPECT_TRUE(test::waitUntil([&] { return plus == 2 && minus == 1; }, 3000));
    EXPECT_TRUE(p->isPlus());
    EXPECT_FALSE(m->isPlus());
}

TEST_F(DialogPartsTest, ConfirmationDialogAnswersOnceAndCancelClosesByDefault)
{
    struct Case {
        const char* name;
        bool pressConfirm;
        bool withCancelAction;
    };
    // Each case is copied by value, so the lambdas below capture fresh counters for each case.
    for (const Case c : {Case {"confirm", true, false}, Case {"default cancel", false, false},
             Case {"own cancel", false, true}}) {
        int confirms = 0;
        int cancels = 0;
        ConfirmationDialogParams params {
            .onConfirm = [&] { ++confirms; }, .title = QStringLiteral("Rosdan o'chirmoqchimisiz?")};
        // onCancel is set only in the "own cancel" case; otherwise the dialog keeps its default
        // cancel behaviour.
        if (c.withCancelAction) {
            params.onCancel = [&] { ++cancels; };
        }
        auto* dialog = new ConfirmationDialog(params);
        QPointer<QWidget> alive = dialog;
        Awaited shown;
        shown.start(appShowDialog(dialog));
        stage.settle();
        // tap() gives the clickable widget inside the app button, which is the widget that
        // receives the mouse.
        QWidget* button
            = c.pressConfirm ? dialog->confirmButton()->tap() : dialog->cancelButton()->tap();
        click(button);
        stage.settle();
        // Only a dialog that stays open can take a second press; the counts must still be 1, which
        // shows each action runs once.
        if (alive) {
            click(button); // a second press of the still-open dialog
            stage.settle();
        }
        EXPECT_EQ(confirms, c.pressConfirm ? 1 : 0) << c.name;
        EXPECT_EQ(cancels, c.withCancelAction ? 1 : 0) << c.name;
        // Confirm leaves the dialog to its action; the default cancel closes it.
        const bool closes = !c.pressConfirm && !c.withCancelAction;
        EXPECT_EQ(alive.isNull(), closes) << c.name;
        if (alive) {
            // A dialog left open is popped here, so the next case starts without it on the
            // navigator.
            AppNavigation::popRoute(alive);
            stage.settle();
        }
    }
}

// This is a plain TEST with no fixture, so it clears the localizations itself at the end.
TEST(DialogPartsGallery, ConfirmationDialogLabelsInBothLanguages)
{
    // Both pointers are cast to the common base, so the braced list has a single element type.
    for (const AppLocalizations* texts :
        {static_cast<const AppLocalizations*>(&kUz), static_cast<const AppLocalizations*>(&kRu)}) {
        setCurrentLocalizations(texts);
        for (const test::ScreenSize screen : test::kScreens) {
            // The sizing is applied before the stage is built, so the window takes this screen's
            // size.
            test::applySizing(screen);
            NavigatorStage sized(screen);
            auto* dialog = new ConfirmationDialog({.onConfirm = [] {},
                .title = texts->pick(QStringLiteral("Rosdan o'chirmoqchimisiz?"),
                    QStringLiteral("Вы уверены, что хотите это удалить?"))});
            Awaited shown;
            shown.start(appShowDialog(dialog));
            sized.settle();
            EXPECT_EQ(dialog->cancelButton()->params().label,
                texts->pick(QStringLiteral("Bekor qilish"), QStringLiteral("Отмена")));
            EXPECT_EQ(dialog->confirmButton()->params().label,
                texts->pick(QStringLiteral("Tasdiqlash"), QStringLiteral("Подтверждать")));
            EXPECT_EQ(
                dialog->confirmButton()->background(), QColor(ConfirmationDialog::kConfirmColour));
            // The image name joins the locale and the screen name, so every language and screen
            // pair gets its own file.
            test::saveToGallery(sized.window().grab().toImage(),
                QStringLiteral("sell_confirmation_dialog_%1_%2")
                    .arg(texts->localeName(), screen.name()));
        }
    }
    setCurrentLocalizations(nullptr);
}

} // namespace
} // namespace zorv

// The finance page and its two new-operation dialogs on the real program, with the gateway
// replaced where a refusal or a slow reply is needed.
#include "backoffice_stage.h"
#include "orders_stage.h"
#include "shell/held_element.h"

#include "app/async/completion.h"
#include "features/common/presentation/widgets/app_attached_overlay_widget.h"
#include "features/common/presentation/widgets/app_check_box.h"
#include "features/common/presentation/widgets/app_date_picker_sheet.h"
#include "features/common/presentation/widgets/app_divider.h"
#include "features/common/presentation/widgets/app_summa_text_field/app_summa_text_field.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/date_wheel/app_date_wheel.h"
#include "features/common/presentation/widgets/date_wheel/wheel_column.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/common/presentation/widgets/texts/mandatory_text.h"
#include "features/finance/presentation/finance_dialogs.h"
#include "features/finance/presentation/finance_page.h"
#include "features/finance/presentation/widgets/date_picker_cash.h"
#include "features/finance/presentation/widgets/finance_chip.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTextDocument>
#include <QToolTip>
#include <QVariantAnimation>

#include <functional>

namespace zorv {
namespace {

using test::click;
using test::TillStage;

// The page is built by the registry and pushed on the navigator without awaiting the push.
// `settle` then lets it appear. The cast gives null if the registry built another type, which each
// test asserts against.
FinancePage* openFinance(TillStage& till)
{
    QWidget* page = PageRegistry::create(AppPage::finance);
    spawn(AppNavigation::push(page));
    till.settle();
    return qobject_cast<FinancePage*>(page);
}

// Adds two operations in a fixed order: row 0 is an income of 1250000 noted "Bank", and row 1 is
// an outgoing one noted "Ijara". The expectations on rows, types, digits and tooltips rely on this
// order.
void storeOperations()
{
    auto box = NuskBoxes::getFinanceOperations();
    box.add(FinanceOperationModel {
        "2026-12-14", "Bank", 1250000, true, "Sender name 1", "Sender Type"});
    box.add(FinanceOperationModel {
        "2026-12-15", "Ijara", 300000, false, "Sender name 2", "Sender Type"});
}

QString cell(const FinancePage& page, int row, int column)
{
    // Reads the display role, which is the text the table draws in that cell.
    return page.tableModel()->index(row, column).data().toString();
}

// What a tooltip shows of its text: QToolTip takes a text that looks like markup for it.
QString shownText(const QString& tip)
{
    // Plain text is returned as it is. Text that Qt's heuristic takes for markup is laid out as
    // HTML and read back as plain text, which is what the tooltip draws. A page that escapes
    // "<b>Bank</b>" therefore gives back the comment unchanged, while one that does not gives
    // "Bank".
    if (!Qt::mightBeRichText(tip)) {
        return tip;
    }
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// A comment is shown in its cell's tooltip as written, whatever it holds: hovering over each
// row's comment mark shows the tooltip of the toolkit, which is read as it draws.
TEST(FinancePage, EachCommentsTooltipShowsItAsWritten)
{
    // Each comment can be changed by a tooltip in a different way: a heading tag, inline tags with
    // an ampersand, bare angle brackets with an entity, a line break, and plain text as a control.
    const QStringList comments = {QStringLiteral("<h2>Izoh</h2>"),
        QStringLiteral("<b>Bank</b> & <i>naqd</i>"), QStringLiteral("1 < 2 > 0 &amp;"),
        QStringLiteral("Ijara\n2-qator"), QStringLiteral("Ijara")};
    TillStage till(test::kUzbek);
    for (const QString& comment : comments) {
        NuskBoxes::getFinanceOperations().add(FinanceOperationModel {
            "2026-12-14", comment.toStdString(), 1250000, true, "Sender", "Sender Type"});
    }
    auto* page = openFinance(till);
    ASSERT_NE(page, nullptr);
    // One row per stored comment, so every comment gets a hover below.
    ASSERT_EQ(page->tableModel()->rowCount(), comments.size());
    QStringList shown;
    for (int row = 0; row < comments.size(); ++row) {
        QTableView* table = page->table();
        // Column 6 is the comment column, the same one whose tooltip role is read in the list
        // test.
        const QRect cell = table->visualRect(page->tableModel()->index(row, 6));
        ASSERT_TRUE(cell.isValid()) << row;
        // A ToolTip help event at the cell's centre, carrying its global position, is what a hover
        // makes the viewport receive. It is sent synchronously.
        QHelpEvent hover(
            QEvent::ToolTip, cell.center(), table->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(table->viewport(), &hover);
        QLabel* tip = nullptr;
        ASSERT_TRUE(test::waitUntil([&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                // "qtooltip_label" is the object name of the top-level label QToolTip uses. Only a
                // visible one counts, so a hidden label left from the previous row is not taken.
                if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible()) {
                    tip = qobject_cast<QLabel*>(w);
                }
            }
            return tip != nullptr;
        })) << "no tooltip over row "
            << row;
        shown << shownText(tip->text());
        // Hidden before the next row, so the next wait finds the label only once it shows again
        // for that row.
        QToolTip::hideText();
        test::drainEvents();
    }
    // Both lists are sorted, so the check does not depend on which row shows which comment, only
    // on each being shown as written.
    shown.sort();
    QStringList written = comments;
    written.sort();
    EXPECT_EQ(shown, written);
}

TEST(FinancePage, TheListShowsTheStoredOperationsAndTheFilterNarrowsThem)
{
    // A new stage per language gives a fresh data folder, so `storeOperations` leaves exactly two
    // rows each time.
    for (int language : {test::kUzbek, test::kRussian}) {
        TillStage till(language);
        storeOperations();
        auto* page = openFinance(till);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->tableModel()->rowCount(), 2);
        EXPECT_EQ(cell(*page, 0, 0), QStringLiteral("1"));
        EXPECT_EQ(cell(*page, 0, 1), QStringLiteral("Kirim"));
        EXPECT_EQ(cell(*page, 1, 1), QStringLiteral("Chiqim")) << "in both languages";
        // The amount column shows the stored integer without grouping or decimals.
        EXPECT_EQ(cell(*page, 0, 2), QStringLiteral("1250000")) << "the plain stored digits";
        EXPECT_EQ(shownText(page->tableModel()->index(1, 6).data(Qt::ToolTipRole).toString()),
            QStringLiteral("Ijara"));
        // A plus and a minus mark before the two buttons' words, drawn, not typed.
        for (AppTap* button : {page->incomeButton(), page->outcomeButton()}) {
            // The mark is a label named financeActionIcon holding a picture. The inner loop then
            // checks that no text label of the button holds a plus or U+2212 minus sign.
            auto* mark = button->findChild<QLabel*>(QStringLiteral("financeActionIcon"));
            ASSERT_NE(mark, nullptr);
            EXPECT_TRUE(mark->isVisible());
            EXPECT_FALSE(mark->pixmap().isNull());
            for (QLabel* text : button->findChildren<QLabel*>()) {
                EXPECT_FALSE(text->text().contains(QLatin1Char('+'))
                    || text->text().contains(QChar(0x2212)));
            }
        }
        // A divider between the filter bar and the column header.
        auto* divider = page->findChild<AppDivider*>();
        ASSERT_NE(divider, nullptr);
        // The divider's top must lie at or below the bottom of the income button (hence the minus
        // one) and above the table's top.
        const int dividerY = divider->mapTo(page, QPoint(0, 0)).y();
        EXPECT_GT(dividerY,
            page->incomeButton()->mapTo(page, QPoint(0, page->incomeButton()->height())).y() - 1);
        EXPECT_LT(dividerY, page->table()->mapTo(page, QPoint(0, 0)).y());
        till.shot(QStringLiteral("finance"));
        // Choosing the outgoing chip leaves only row 1 of the stored pair.
        click(page->chip(FinanceSortType::outcome));
        till.settle();
        ASSERT_EQ(page->tableModel()->rowCount(), 1);
        EXPECT_EQ(cell(*page, 0, 1), QStringLiteral("Chiqim"));
        // An empty outgoing operation passes the outgoing filter. The count going from 1 to 2
        // shows that the page follows changes to the box while it is open.
        NuskBoxes::getFinanceOperations().add(FinanceOperationModel {"", "", 5, false, "", ""});
        test::drainEvents();
        EXPECT_EQ(page->tableModel()->rowCount(), 2) << "a change of the box is shown";
        // Back pops the page, so its route name leaves the stack.
        click(page->backButton());
        till.settle();
        EXPECT_FALSE(till.routeNames().contains(QStringLiteral("FinancePage")));
    }
}

// The rows are parted by dividers only: no lines between the cells of a row and no frame
// around the list, as the picture shows them.
TEST(FinancePage, OnlyDividersPartTheRows)
{
    TillStage till;
    storeOperations();
    auto* page = openFinance(till);
    ASSERT_NE(page, nullptr);
    till.settle();
    QTableView* table = page->table();
    // The pixels are read from the saved shot, not from a live grab, so they are exactly what the
    // gallery picture holds.
    const QImage shot = till.shot(QStringLiteral("finance_rows"));
    const auto colourAt = [&](QPoint inViewport) {
        return test::pixelAt(shot, QPointF(table->viewport()->mapTo(&till.window(), inViewport)));
    };
    const int top = table->rowViewportPosition(0);
    const int height = table->rowHeight(0);
    ASSERT_GT(height, 4);
    const QColor divider(0xFFEAECF0u);
    for (int column = 1; column < FinanceTableModel::kColumns; ++column) {
        // The pixel just left of each column's start, half-way down row 0, would carry a vertical
        // grid line if one were drawn.
        const int boundary = table->columnViewportPosition(column) - 1;
        EXPECT_EQ(colourAt(QPoint(boundary, top + height / 2)), QColor(Qt::white))
            << "no line before column " << column;
        // The bottom pixel row of row 0, at the column's middle, must be the divider colour.
        const int middle = table->columnViewportPosition(column) + table->columnWidth(column) / 2;
        EXPECT_EQ(colourAt(QPoint(middle, top + height - 1)), divider)
            << "the divider under the first row, column " << column;
    }
    // Eight pixels under the last row, four pixels into column 2, the viewport must still be
    // white.
    const int lastBottom = table->rowViewportPosition(1) + table->rowHeight(1);
    EXPECT_EQ(
        colourAt(QPoint(table->columnViewportPosition(2) + 4, lastBottom + 8)), QColor(Qt::white))
        << "no lines below the last row";
    // No frame around the list: its left edge, beside the rows, is the panel's white.
    const QPoint edge = table->mapTo(&till.window(), QPoint(0, table->height() / 2));
    EXPECT_EQ(test::pixelAt(shot, QPointF(edge)), QColor(Qt::white));
}

TEST(FinancePage, TheChosenChipBlendsIntoItsLookOverThreeHundredMilliseconds)
{
    TillStage till;
    auto* page = openFinance(till);
    FinanceChip* all = page->chipFace(FinanceSortType::all);
    FinanceChip* income = page->chipFace(FinanceSortType::income);
    // The chip chosen at opening jumps straight to progress 1 with no animation. The others start
    // at 0.
    EXPECT_EQ(all->progress(), 1.0) << "the first look is set at once";
    EXPECT_EQ(income->progress(), 0.0);
    click(page->chip(FinanceSortType::income));
    // Clicking creates, or finds, a QVariantAnimation child on the income chip. Its 300 ms
    // duration is the blend time the test name states.
    auto* change = income->findChild<QVariantAnimation*>();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->duration(), 300);
    // `settle` runs animations to their end. After it the income chip has its full chosen look and
    // the "all" chip has its unchosen background.
    till.settle();
    EXPECT_EQ(page->bloc().state().sortType, FinanceSortType::income);
    EXPECT_EQ(income->progress(), 1.0);
    EXPECT_EQ(income->background(), QColor(Qt::white));
    EXPECT_EQ(income->labelColour(), QColor(Qt::black));
    EXPECT_EQ(all->progress(), 0.0);
    EXPECT_EQ(all->background(), QColor(0xFFF2F4F7u));
    // Half-way through the change the chip is between its two looks.
    change->setCurrentTime(150);
    EXPECT_GT(income->progress(), 0.0);
    EXPECT_LT(income->progress(), 1.0);
    EXPECT_NE(income->background(), QColor(Qt::white));
    // Put back at its end, so the chip is in its final look before the repeated press.
    change->setCurrentTime(300);

    // The chip already chosen changes nothing.
    click(page->chip(FinanceSortType::income));
    EXPECT_NE(change->state(), QAbstractAnimation::Running);
    EXPECT_EQ(income->progress(), 1.0);
}

TEST(FinanceDialogs, ARefusedIncomeIsToldAndTheEntriesStay)
{
    for (int language : {test::kUzbek, test::kRussian}) {
        TillStage till(language);
        test::RecordingGateway gateway;
        ResponseModel refusal;
        refusal.success = false;
        refusal.error.message = "Kassada mablag' yetarli emas";
        // The gateway answers the create-operation path with this refusal. `ScopedApiBackend`
        // makes it the program's backend until the end of the loop body.
        gateway.replies[CreateOperationUseCase::path] = refusal;
        ScopedApiBackend scoped(gateway);
        auto* page = openFinance(till);
        click(page->incomeButton());
        till.settle();
        auto* income = test::topRoute<IncomeActionDialog>(till.navigator());
        ASSERT_NE(income, nullptr);
        test::type(income->amountField(), QStringLiteral("15000"));
        // The comment field groups digits, so "2500" shows as "2 500", as the check below expects.
        test::type(income->noteField(), QStringLiteral("2500"));
        till.shot(QStringLiteral("finance_income"));
        click(income->saveButton()->tap());
        // The refusal shows as an info dialog on top. Exactly one request was made, and the
        // message is kept in the dialog's state.
        ASSERT_TRUE(test::waitUntil(
            [&] { return test::topRoute<AppInfoDialog>(till.navigator()) != nullptr; }));
        EXPECT_EQ(gateway.paths.size(), 1u);
        EXPECT_EQ(income->bloc().state().message, "Kassada mablag' yetarli emas");
        EXPECT_EQ(income->noteField()->text(), QStringLiteral("2 500")) << "the entries stay";
        EXPECT_FALSE(income->amountField()->text().isEmpty());
        till.shot(QStringLiteral("finance_income_refused"));
    }
}

// The sheet over the dialog, once it is on the stack.
AppDatePickerSheet* openSheet(TillStage& till, DatePickerCash* field)
{
    // Returns null when the top route after the click is not a date sheet, which the callers
    // assert against.
    click(field->box());
    till.settle();
    return test::topRoute<AppDatePickerSheet>(till.navigator());
}

// Rolls one wheel of the sheet by whole rows (positive: later) and lets it come to rest.
void turn(TillStage& till, WheelColumn* wheel, int rows)
{
    // `roll` gets the negated count, so a positive `rows` here turns the wheel towards later
    // values.
    test::roll(wheel, -rows);
    till.settle();
}

// A tap on the barrier above the sheet closes it.
void tapOutside(TillStage& till, QWidget* route)
{
    // A click at (5, 5) of the route's parent falls on the barrier around the sheet, outside the
    // sheet itself.
    QTest::mouseClick(route->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    till.settle();
}

TEST(FinanceDialogs, TheDatePickedOnTheSheetDatesTheOperation)
{
    for (int language : {test::kUzbek, test::kRussian}) {
        TillStage till(language);
        test::RecordingGateway gateway;
        ScopedApiBackend scoped(gateway);
        auto* page = openFinance(till);
        click(page->incomeButton());
        till.settle();
        auto* income = test::topRoute<IncomeActionDialog>(till.navigator());
        ASSERT_NE(income, nullptr);
        // With no date picked, the field shows the "tanlang" hint.
        EXPECT_EQ(income->dateField()->shownText(), QStringLiteral("tanlang"));

        // Closed with no date picked: nothing is handed on, the request carries the sending time.
        AppDatePickerSheet* sheet = openSheet(till, income->dateField());
        ASSERT_NE(sheet, nullptr);
        tapOutside(till, sheet);
        EXPECT_EQ(test::topRoute<IncomeActionDialog>(till.navigator()), income);
        EXPECT_FALSE(income->bloc().state().operatedAt.has_value());
        click(income->saveButton()->tap());
        // The manual clock does not move between the press and this check, so `now()` formats to
        // the same second the request carried.
        ASSERT_TRUE(test::waitUntil([&] { return gateway.bodies.size() == 1; }));
        EXPECT_EQ(gateway.bodies[0]["operated_at"],
            Clock::current().now().toString("yyyy-MM-dd HH:mm:ss").toStdString());
        EXPECT_EQ(gateway.bodies[0]["note"], "") << "an empty form is sent too";
        ASSERT_TRUE(test::waitUntil(
            [&] { return income->bloc().state().status == SubmissionStatus::success; }));
        EXPECT_EQ(test::topRoute<IncomeActionDialog>(till.navigator()), income)
            << "it stays open after a success";

        sheet = openSheet(till, income->dateField());
        ASSERT_NE(sheet, nullptr);
        till.shot(QStringLiteral("finance_date_sheet"));
        // 1 January 2000 turned to 10 February 2024: four dates picked on the way.
        turn(till, sheet->wheel()->yearWheel(), 24);
        turn(till, sheet->wheel()->monthWheel(), 1);
        turn(till, sheet->wheel()->dayWheel(), 8);
        // A wheel taken by a tap turns with the arrow keys too.
        click(sheet->wheel()->dayWheel());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        till.settle();
        EXPECT_EQ(sheet->wheel()->date(), QDate(2024, 2, 10));
        till.shot(QStringLiteral("finance_date_sheet_turned"));
        // The wheel's date reaches the dialog's state only when the sheet closes, not on each
        // turn.
        EXPECT_FALSE(income->bloc().state().operatedAt.has_value())
            << "handed on when the sheet closes";
        tapOutside(till, sheet);
        EXPECT_EQ(income->bloc().state().operatedAt, QDateTime(QDate(2024, 2, 10), QTime(0, 0)))
            << "the date last picked";
        EXPECT_EQ(income->dateField()->shownText(), QStringLiteral("10.02.2024"));
        till.shot(QStringLiteral("finance_income_dated"));
        // This second save is a raw mouse press inside the button's tap area rather than the
        // `click` helper.
        QTest::mouseClick(income->saveButton()->tap(), Qt::LeftButton, {}, QPoint(12, 12));
        ASSERT_TRUE(test::waitUntil([&] { return gateway.bodies.size() == 2; }));
        // A picked date is sent at midnight, in the same "yyyy-MM-dd HH:mm:ss" form as the sending
        // time above.
        EXPECT_EQ(gateway.bodies[1]["operated_at"], "2024-02-10 00:00:00");
        EXPECT_EQ(gateway.bodies[1]["type"], "transfer");
    }
}

TEST(FinanceDialogs, ASheetClosedAfterItsDialogWentHandsNothingOn)
{
    TillStage till;
    auto* page = openFinance(till);
    click(page->outcomeButton());
    till.settle();
    // A QPointer becomes null when the dialog is deleted, which shows below that popping it
    // destroyed it.
    QPointer<OutputProductsFinanceDialog> outgoing
        = test::topRoute<OutputProductsFinanceDialog>(till.navigator());
    ASSERT_NE(outgoing, nullptr);
    AppDatePickerSheet* sheet = openSheet(till, outgoing->dateField());
    ASSERT_NE(sheet, nullptr);
    turn(till, sheet->wheel()->dayWheel(), 4);
    // Four days on from the sheet's starting date of 1 January 2000 is 5 January.
    ASSERT_EQ(sheet->wheel()->date(), QDate(2000, 1, 5));
    // The dialog is popped from under its open sheet, so the sheet outlives the dialog it would
    // hand a date to.
    ASSERT_TRUE(AppNavigation::popRoute(outgoing));
    till.settle();
    EXPECT_TRUE(outgoing.isNull());
    ASSERT_EQ(test::topRoute<AppDatePickerSheet>(till.navigator()), sheet);
    tapOutside(till, sheet);
    // Closing the orphaned sheet must leave the finance page on top, with nothing delivered to the
    // deleted dialog.
    EXPECT_EQ(test::topRoute<FinancePage>(till.navigator()), page);
}

// The comment of the income dialog is the amount field, as the outgoing dialog's "Soni" input
// is: the hint "Kiriting", "UZS", digits only, grouped by thousands; the comment focus mark
// follows it, and the request carries what it shows.
TEST(FinanceDialogs, TheCommentOfBothDialogsIsTheAmountField)
{
    for (int language : {test::kUzbek, test::kRussian}) {
        const bool uz = language == test::kUzbek;
        TillStage till(language);
        test::RecordingGateway gateway;
        ScopedApiBackend scoped(gateway);
        auto* page = openFinance(till);
        for (bool income : {true, false}) {
            SCOPED_TRACE(income ? "income" : "outgoing");
            click(income ? page->incomeButton() : page->outcomeButton());
            till.settle();
            // `topRoute` casts only the top route, so just one of the two lookups is non-null,
            // depending on which button was pressed.
            auto* incomeDialog = test::topRoute<IncomeActionDialog>(till.navigator());
            auto* outgoingDialog = test::topRoute<OutputProductsFinanceDialog>(till.navigator());
            QWidget* dialog = income ? static_cast<QWidget*>(incomeDialog) : outgoingDialog;
            ASSERT_NE(dialog, nullptr);
            QLineEdit* note = income ? static_cast<QLineEdit*>(incomeDialog->noteField())
                                     : outgoingDialog->noteField();
            // The comment field must be the amount-field component itself, not a plain line edit
            // that looks like one.
            auto* field = qobject_cast<AppSummaTextField*>(note);
            ASSERT_NE(field, nullptr) << "the amount field component";
            EXPECT_EQ(field->placeholderText(), QStringLiteral("Kiriting"));
            EXPECT_EQ(field->suffixLabel()->text(), QStringLiteral("UZS"));
            const QString label
                = income ? (uz ? "Izoh" : "Комментарий") : (uz ? "Soni" : "Количество");
            bool labelled = false;
            // The label passes only when one mandatory text trims to the expected word and carries
            // the "*" mark.
            for (auto* text : dialog->findChildren<MandatoryText*>()) {
                labelled = labelled || (text->label().trimmed() == label && text->mark() == "*");
            }
            EXPECT_TRUE(labelled) << label.toStdString();

            click(note);
            const CreateOperationBloc& bloc
                = income ? incomeDialog->bloc() : outgoingDialog->bloc();
            EXPECT_EQ(bloc.state().focus, CreateOperationFocus::note);
            // Letters and the space are dropped and the digits grouped: "Bank 2500" becomes "2
            // 500".
            test::type(note, QStringLiteral("Bank 2500"));
            EXPECT_EQ(note->text(), QStringLiteral("2 500"));
            if (income) {
                till.shot(QStringLiteral("finance_income_comment"));
            }
            click(income ? incomeDialog->saveButton()->tap() : outgoingDialog->saveButton()->tap());
            ASSERT_TRUE(
                test::waitUntil([&] { return bloc.state().status == SubmissionStatus::success; }));
            // The request carries the grouped text exactly as shown, space included.
            EXPECT_EQ(gateway.bodies.back()["note"], "2 500");
            // The dialog is popped so that the next pass's `topRoute` finds the other dialog and
            // not this one.
            ASSERT_TRUE(AppNavigation::popRoute(dialog));
            till.settle();
        }
    }
}

TEST(FinanceDialogs, ChoicesAndFocusAreHeldInTheState)
{
    TillStage till(test::kRussian);
    auto* page = openFinance(till);
    click(page->incomeButton());
    till.settle();
    auto* income = test::topRoute<IncomeActionDialog>(till.navigator());
    ASSERT_NE(income, nullptr);
    const auto fields = income->findChildren<AttachedOverlayBase*>();
    // The overlays are found in child order: index 0 is the category, and 1 and 2 are the sender
    // choosers.
    ASSERT_EQ(fields.size(), 3u) << "the category and two sender choosers";

    click(fields[1]->frame());
    till.settle();
    ASSERT_TRUE(fields[1]->isOpen());
    ASSERT_EQ(fields[1]->rows().size(), 5);
    click(fields[1]->rows()[2]);
    till.settle();
    // Picking a sender stores it in the state, while both sender fields keep showing the hint.
    ASSERT_TRUE(income->bloc().state().selectedSender.has_value());
    EXPECT_EQ(income->bloc().state().selectedSender->name, "Sender name 2");
    for (AttachedOverlayBase* sender : {fields[1], fields[2]}) {
        EXPECT_EQ(sender->shownText(), QStringLiteral("tanlang")) << "a chosen sender is not shown";
    }

    // The category's chooser stays the same object for a screen reader once it is used.
    const test::HeldElement category = test::holdElement(fields[0]->frame(), "the category");
    click(fields[0]->frame());
    till.settle();
    ASSERT_TRUE(fields[0]->isOpen());
    // An open chooser turns its arrow half-way.
    EXPECT_EQ(fields[0]->arrowTurns(), 0.5);
    // The row is pressed through the overlay layer, as a screen reader reaches it, not by a mouse
    // click.
    test::pressThroughTheLayer(fields[0]->rows()[0]);
    till.settle();
    test::expectStillHeld(category, "after the category was chosen");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(category.object)->text(QAccessible::Name),
        QStringLiteral("transfer"));
    const auto after = income->findChildren<AttachedOverlayBase*>();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], fields[0]);
    EXPECT_EQ(after[0]->shownText(), QStringLiteral("transfer"))
        << "also when the screens speak Russian";
    // Opened again, the card lists the choice with its check box unticked.
    click(after[0]->frame());
    till.settle();
    // Reopened, the category card lists one row, the chosen category, with its check box left
    // unticked.
    ASSERT_EQ(after[0]->rows().size(), 1);
    auto* row = qobject_cast<AppCheckListTile*>(after[0]->rows()[0]->child());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->title(), QStringLiteral("transfer"));
    EXPECT_FALSE(row->isChecked());
    till.shot(QStringLiteral("finance_category_again"));
    // A second click on the frame closes the card.
    click(after[0]->frame());
    till.settle();
    ASSERT_FALSE(after[0]->isOpen());

    // The amount field holds the focus in the state from opening. Clicking the comment moves only
    // the state's mark, while the amount field's own widget focus stays separate.
    EXPECT_EQ(income->bloc().state().focus, CreateOperationFocus::amount);
    click(income->noteField());
    EXPECT_EQ(income->bloc().state().focus, CreateOperationFocus::note);
    EXPECT_FALSE(income->amountField()->hasFocus()) << "the amount input keeps its own focus state";
    click(income->amountField());
    EXPECT_EQ(income->bloc().state().focus, CreateOperationFocus::amount);
    till.shot(QStringLiteral("finance_income_chosen"));
}

// A gateway whose post replies wait until the test lets them go.
class SlowGateway final : public ApiBackend {
public:
    // `posts` counts every post. `reply` keeps each post waiting until the test completes it, so a
    // first request stays in flight while a second press is tried.
    int posts = 0;
    Completion<ResponseModel> reply;
    QCoro::Task<ResponseModel> get(std::string) override
    {
        co_return ResponseModel::successReply();
    }
    QCoro::Task<ResponseModel> post(std::string, Json) override
    {
        ++posts;
        co_return co_await reply.wait();
    }
    QCoro::Task<ResponseModel> patch(std::string, Json) override
    {
        co_return ResponseModel::successReply();
    }
};

TEST(FinanceDialogs, TheOutgoingDialogSendsOneRequestForADoublePress)
{
    for (int language : {test::kUzbek, test::kRussian}) {
        TillStage till(language);
        SlowGateway gateway;
        ScopedApiBackend scoped(gateway);
        auto* page = openFinance(till);
        click(page->outcomeButton());
        till.settle();
        auto* outgoing = test::topRoute<OutputProductsFinanceDialog>(till.navigator());
        ASSERT_NE(outgoing, nullptr);
        // The focus arrives after opening events run, so it is polled rather than checked once.
        ASSERT_TRUE(test::waitUntil([&] {
            return QApplication::focusWidget() == outgoing->amountField();
        })) << "\"Miqdor\" takes the focus on opening";
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        EXPECT_EQ(outgoing->amountField()->text(), QStringLiteral("7"));
        till.shot(QStringLiteral("finance_outgoing"));
        // Two presses in a row, one through the helper and one as a raw click, while the first
        // request is still waiting. Only one post may reach the gateway.
        click(outgoing->saveButton()->tap());
        QTest::mouseClick(outgoing->saveButton()->tap(), Qt::LeftButton, {}, QPoint(10, 10));
        test::drainEvents();
        EXPECT_EQ(gateway.posts, 1);
        // While the request waits, the button keeps its normal look rather than switching to a
        // loading state.
        EXPECT_FALSE(outgoing->saveButton()->params().loading) << "its look is unchanged";
        ResponseModel refusal;
        refusal.error.message = "Rad etildi";
        // Releasing the pending post with the refusal drives the dialog to failure. The form is
        // then hidden and the reason shown in its place.
        gateway.reply.complete(refusal);
        ASSERT_TRUE(test::waitUntil(
            [&] { return outgoing->bloc().state().status == SubmissionStatus::failure; }));
        test::drainEvents();
        EXPECT_TRUE(outgoing->form()->isHidden());
        EXPECT_EQ(outgoing->failureText()->text(), QStringLiteral("Rad etildi"));
        till.shot(QStringLiteral("finance_outgoing_refused"));
    }
}

bool shows(QWidget* dialog, const QString& text)
{
    // Looks for an exact, untrimmed match in any text component under the dialog.
    for (auto* shown : dialog->findChildren<AppBaseText*>()) {
        if (shown->text() == text) {
            return true;
        }
    }
    return false;
}

// Opens the outgoing dialog over the finance page.
OutputProductsFinanceDialog* openOutgoing(TillStage& till, FinancePage* page)
{
    click(page->outcomeButton());
    till.settle();
    return test::topRoute<OutputProductsFinanceDialog>(till.navigator());
}

// Both dialogs treat one text alike: a whole amount, typed in whole units, travels in
// hundredths as every amount the till sends; what is no whole amount is kept as typed, refused
// with the reason, and nothing is sent.
TEST(FinanceDialogs, BothDialogsPostAWholeAmountInHundredthsAndRefuseWhatIsNotOne)
{
    // `posted` is the typed whole amount times 100. For example "1250" is sent as 125000, and the
    // thirteen nines become 999999999999900. An empty field is sent as 0. Decimals, signs, letters
    // and exponents are refused.
    const struct {
        const char* typed;
        const char* shown; // what the income dialog's amount field shows then (the outgoing
                           // dialog's plain field shows what was typed)
        std::optional<std::int64_t> posted; // hundredths; none: refused, nothing sent
    } cases[] = {
        {"1250", "1 250", 125000},
        {"12 500", "12 500", 1250000}, // grouped as the amount fields group
        {"1", "1", 100},
        {"9999999999999", "9 999 999 999 999", 999999999999900}, // the longest amount
        {"", "", 0}, // an empty form is sent too
        {"12.50", "12.50", std::nullopt},
        {"1,5", "1,5", std::nullopt},
        {"-5", "-5", std::nullopt},
        {"-300", "-300", std::nullopt},
        {"abc", "abc", std::nullopt},
        {"1e5", "1e5", std::nullopt},
    };
    for (int language : {test::kUzbek, test::kRussian}) {
        TillStage till(language);
        test::RecordingGateway gateway;
        ScopedApiBackend scoped(gateway);
        auto* page = openFinance(till);
        for (const bool income : {true, false}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(income ? "income " : "outgoing ") + c.typed);
                QWidget* dialog = nullptr;
                QLineEdit* field = nullptr;
                AppButton* save = nullptr;
                const CreateOperationBloc* bloc = nullptr;
                // Only the outgoing dialog hides its form, so the income dialog's check always
                // passes.
                std::function<bool()> formShown;
                if (income) {
                    click(page->incomeButton());
                    till.settle();
                    auto* d = test::topRoute<IncomeActionDialog>(till.navigator());
                    ASSERT_NE(d, nullptr);
                    dialog = d;
                    field = d->amountField();
                    save = d->saveButton();
                    bloc = &d->bloc();
                    formShown = [] { return true; };
                } else {
                    auto* d = openOutgoing(till, page);
                    ASSERT_NE(d, nullptr);
                    dialog = d;
                    field = d->amountField();
                    save = d->saveButton();
                    bloc = &d->bloc();
                    formShown = [d] { return !d->form()->isHidden(); };
                }
                test::type(field, QString::fromUtf8(c.typed));
                EXPECT_EQ(field->text(), QString::fromUtf8(income ? c.shown : c.typed))
                    << "nothing typed is lost";
                // The body count is taken before the press, so each case checks only its own
                // request.
                const std::size_t sent = gateway.bodies.size();
                click(save->tap());
                if (c.posted) {
                    ASSERT_TRUE(test::waitUntil(
                        [&] { return bloc->state().status == SubmissionStatus::success; }));
                    ASSERT_EQ(gateway.bodies.size(), sent + 1);
                    EXPECT_EQ(gateway.bodies.back()["amount"], *c.posted);
                } else {
                    // A refused amount shows the refusal text in an info dialog. The state stays
                    // initial, no request goes out, and the typed text is untouched.
                    ASSERT_TRUE(test::waitUntil([&] {
                        return test::topRoute<AppInfoDialog>(till.navigator()) != nullptr;
                    }));
                    auto* told = test::topRoute<AppInfoDialog>(till.navigator());
                    EXPECT_TRUE(shows(told, CreateOperationUseCase::refusedAmountText()));
                    EXPECT_EQ(gateway.bodies.size(), sent) << "nothing is sent";
                    EXPECT_EQ(bloc->state().status, SubmissionStatus::initial);
                    EXPECT_TRUE(formShown()) << "the form stays to be mended";
                    EXPECT_EQ(field->text(), QString::fromUtf8(c.typed));
                    if (QLatin1String(c.typed) == QLatin1String("12.50")) {
                        till.shot(QStringLiteral("finance_%1_amount_refused")
                                      .arg(income ? "income" : "outgoing"));
                    }
                    // The info dialog sits above the form and is popped first. The form dialog is
                    // then popped so that every case starts on a fresh dialog.
                    ASSERT_TRUE(AppNavigation::popRoute(told));
                    till.settle();
                }
                ASSERT_TRUE(AppNavigation::popRoute(dialog));
                till.settle();
            }
        }
    }
}

// A gateway whose operation posts fail with an error instead of a reply.
class ThrowingGateway final : public ApiBackend {
public:
    // `operations` counts create-operation attempts. Each throws instead of replying, while other
    // posts succeed at once.
    int operations = 0;
    QCoro::Task<ResponseModel> get(std::string) override
    {
        co_return ResponseModel::successReply();
    }
    QCoro::Task<ResponseModel> post(std::string path, Json) override
    {
        if (path == CreateOperationUseCase::path) {
            ++operations;
            throw std::runtime_error("the connection was reset");
        }
        co_return ResponseModel::successReply(); // the error report
    }
    QCoro::Task<ResponseModel> patch(std::string, Json) override
    {
        co_return ResponseModel::successReply();
    }
};

TEST(FinanceDialogs, TwentyDigitsAreCutToTheLongestAmountAndNoErrorLeavesADialogBusy)
{
    const QString twenty = QStringLiteral("12345678901234567890");
    TillStage till;
    auto* page = openFinance(till);
    {
        // This block ends before the throwing gateway is installed, so the recording backend's
        // scope is closed before the next one opens.
        test::RecordingGateway gateway;
        ScopedApiBackend scoped(gateway);
        click(page->incomeButton());
        till.settle();
        auto* income = test::topRoute<IncomeActionDialog>(till.navigator());
        ASSERT_NE(income, nullptr);
        test::type(income->amountField(), twenty);
        // Only the first thirteen digits are kept. The income field groups them, while the
        // outgoing field shows them plain. Both send 1234567890123 × 100.
        EXPECT_EQ(income->amountField()->text(), QStringLiteral("1 234 567 890 123"));
        click(income->saveButton()->tap());
        ASSERT_TRUE(test::waitUntil(
            [&] { return income->bloc().state().status == SubmissionStatus::success; }));
        ASSERT_EQ(gateway.bodies.size(), 1u);
        EXPECT_EQ(gateway.bodies[0]["amount"], 123456789012300) << "in hundredths";
        ASSERT_TRUE(AppNavigation::popRoute(income));
        till.settle();

        auto* outgoing = openOutgoing(till, page);
        ASSERT_NE(outgoing, nullptr);
        test::type(outgoing->amountField(), twenty);
        EXPECT_EQ(outgoing->amountField()->text(), QStringLiteral("1234567890123"));
        click(outgoing->saveButton()->tap());
        ASSERT_TRUE(test::waitUntil(
            [&] { return outgoing->bloc().state().status == SubmissionStatus::success; }));
        ASSERT_EQ(gateway.bodies.size(), 2u);
        EXPECT_EQ(gateway.bodies[1]["amount"], 123456789012300) << "in hundredths";
        ASSERT_TRUE(AppNavigation::popRoute(outgoing));
        till.settle();
    }

    // A request that fails with an error ends in failure: told, and the button takes a press
    // again.
    ThrowingGateway failing;
    ScopedApiBackend scoped(failing);
    click(page->incomeButton());
    till.settle();
    auto* income = test::topRoute<IncomeActionDialog>(till.navigator());
    ASSERT_NE(income, nullptr);
    test::type(income->amountField(), QStringLiteral("500"));
    click(income->saveButton()->tap());
    ASSERT_TRUE(test::waitUntil(
        [&] { return income->bloc().state().status == SubmissionStatus::failure; }));
    // The exception's text becomes the failure message, and the button is not left in a loading
    // state.
    EXPECT_EQ(income->bloc().state().message, "the connection was reset");
    EXPECT_FALSE(income->saveButton()->params().loading);
    ASSERT_TRUE(test::waitUntil(
        [&] { return test::topRoute<AppInfoDialog>(till.navigator()) != nullptr; }));
    ASSERT_TRUE(AppNavigation::popRoute(test::topRoute<AppInfoDialog>(till.navigator())));
    till.settle();
    // After the info dialog is closed, the same button sends again, which makes the throwing
    // gateway's count reach two.
    click(income->saveButton()->tap());
    ASSERT_TRUE(test::waitUntil([&] { return failing.operations == 2; }));
}

} // namespace
} // namespace zorv

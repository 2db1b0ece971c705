// The orders dialog on the real program: stored sales, keys and clicks, the back-office search
// recorded at the gateway, the reprint through the saved printer, the upload's change notices
// and the order action dialogs.
#include "backoffice_stage.h"
#include "orders_stage.h"
#include "receipt/broken_printer.h"
#include "receipt/print_failure_texts.h"
#include "receipt/receipt_pdf.h"
#include "receipt/scratch_queue.h"
#include "shell/held_element.h"

#include "app/async/completion.h"
#include "features/common/presentation/widgets/badge_circle_widget.h"
#include "features/common/presentation/widgets/buttons/activity_indicator.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/orders/domain/orders_search.h"
#include "features/orders/presentation/order_action_dialogs.h"
#include "features/orders/presentation/orders_dialog.h"
#include "features/orders/presentation/widgets/remote_orders_list.h"
#include "features/printing/data/models/printer_model.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QToolButton>

namespace zorv {
namespace {

using test::click;
using test::key;
using test::TillStage;

// Returns the external number of the order the dialog's state reports as selected. It returns an
// empty string when nothing is selected, so a test can compare against it even when the list is
// empty.
QString selectedNumber(const OrdersDialog& dialog)
{
    const auto order = dialog.bloc().state().getSelectedOrder();
    return order ? QString::fromStdString(order->externalId) : QString();
}

// Opens the orders dialog over three stored sales, in Uzbek unless told otherwise. The sales are
// stored before the dialog is shown, so the dialog reads them when it opens.
struct OrdersFixture {
    explicit OrdersFixture(int language = test::kUzbek)
        : till(language)
    {
        test::storeSales({test::sale("ZV-0010"), test::sale("ZV-0011"), test::sale("ZV-0012")});
        dialog = till.showDialog<OrdersDialog>(AppPage::ordersDialog);
    }
    TillStage till;
    OrdersDialog* dialog = nullptr;
};

// The list is newest first, so row 0 holds ZV-0012 and row 2 holds ZV-0010. Up from row 0 wraps to
// row 2, Down from row 2 wraps to row 0, and one more Down lands on row 1.
TEST(OrdersDialog, ArrowsWrapAtBothEndsOfTheList)
{
    OrdersFixture f;
    ASSERT_NE(f.dialog, nullptr);
    EXPECT_EQ(selectedNumber(*f.dialog), QStringLiteral("ZV-0012")) << "newest first";
    EXPECT_EQ(f.dialog->listModel()->rowCount(), 3);
    QWidget* field = f.dialog->searchField();
    // The arrows are sent to the search field, not the list: the field passes them to the list's
    // selection while the cursor stays in it.
    key(field, Qt::Key_Up);
    EXPECT_EQ(selectedNumber(*f.dialog), QStringLiteral("ZV-0010"))
        << "Up from the first selects the last";
    key(field, Qt::Key_Down);
    EXPECT_EQ(selectedNumber(*f.dialog), QStringLiteral("ZV-0012"))
        << "Down from the last selects the first";
    key(field, Qt::Key_Down);
    EXPECT_EQ(selectedNumber(*f.dialog), QStringLiteral("ZV-0011"));
    // The pane's number label changes with the selection, not only the state.
    EXPECT_EQ(f.dialog->shownNumber()->text(), QStringLiteral("ZV-0011"));
    f.till.shot(QStringLiteral("orders"));
}

// What the detail pane shows of the order: its number, the lines and the facts' texts.
struct ShownOrder {
    QString number;
    std::size_t lines = 0;
    QStringList facts;
};

// Reads the pane as the cashier sees it. The number comes from its label, the line count from the
// line cells, and the facts are every label inside the frame named "orderFacts", in the order
// findChildren returns them. The result stays empty whenever the not-found view is visible.
ShownOrder shownOrder(const OrdersDialog& dialog)
{
    ShownOrder shown;
    if (dialog.notFound()->isVisible() || !dialog.shownNumber()) {
        return shown;
    }
    shown.number = dialog.shownNumber()->text();
    shown.lines = dialog.lineCells().size();
    auto* facts = dialog.findChild<QFrame*>(QStringLiteral("orderFacts"));
    // A missing facts frame leaves the facts empty instead of dereferencing a null frame.
    for (auto* label : facts ? facts->findChildren<QLabel*>() : QList<QLabel*> {}) {
        shown.facts << label->text();
    }
    return shown;
}

// Clicks the middle of the row's rectangle in the list's viewport, as a finger would, and drains
// the events so the selection change reaches the dialog's state before the caller looks.
void tapRow(const OrdersDialog& dialog, int row)
{
    QListView* list = dialog.list();
    const QRect at = list->visualRect(dialog.listModel()->index(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
    test::drainEvents();
}

// After every search, filter, key and tap the detail pane shows the order the list selects,
// and print, refund and edit act on that order.
TEST(OrdersDialog, ThePaneAndItsActionsFollowTheSelectedOrder)
{
    // Three sales told apart by their lines: 1, 2 and 3 lines of 5 000 a piece times 1, 2, 3.
    struct Sale {
        // The number, the status handed to the stored sale, how many lines it has and the total
        // text the pane is expected to show.
        const char* number;
        const char* status;
        std::size_t lines;
        const char* total;
    };
    // The totals follow from the stated price of 5 000 a piece, with line q holding quantity q.
    // One line gives 5 000, two give 5 000 + 10 000 = 15 000, and three give 5 000 + 10 000 + 15
    // 000 = 30 000. ZV-0011 alone is "sold", so the finished filter keeps ZV-0010 and ZV-0012.
    const Sale sales[] = {{"ZV-0010", "finished", 1, "5 000"}, {"ZV-0011", "sold", 2, "15 000"},
        {"ZV-0012", "finished", 3, "30 000"}};
    // Looks a sale up by its shown number. An unknown number records a non-fatal failure and falls
    // back to the first sale, so the caller still gets a valid reference and the test goes on.
    const auto saleOf = [&](const QString& number) -> const Sale& {
        for (const Sale& s : sales) {
            if (number == QLatin1String(s.number)) {
                return s;
            }
        }
        ADD_FAILURE() << "no sale " << number.toStdString();
        return sales[0];
    };
    for (int language : {test::kUzbek, test::kRussian}) {
        SCOPED_TRACE(test::languageName(language).toStdString());
        TillStage till(language);
        std::vector<OrderModel> stored;
        for (const Sale& s : sales) {
            // Builds quantities 1 to lines, one per line, which gives each sale its own line count
            // and total.
            std::vector<Number> quantities;
            for (std::size_t q = 1; q <= s.lines; ++q) {
                quantities.push_back(Number(static_cast<std::int64_t>(q)));
            }
            stored.push_back(test::sale(s.number, s.status, quantities));
        }
        test::storeSales(stored);
        // The reprint needs both a printer the print service lists and a saved printer with the
        // same address. Here both are the 80 mm printer, so every print below becomes a recorded
        // job.
        test::RecordingPrintService printing;
        ScopedPrintService scopedPrinting(printing);
        printing.printers = {SystemPrinter {"ipp://localhost/printers/Kassa80", "Kassa80"}};
        NuskBoxes::getPrinters().add(
            PrinterModel("Kassa80", "ipp://localhost/printers/Kassa80", "", "", "", 80));
        auto* dialog = till.showDialog<OrdersDialog>(AppPage::ordersDialog);
        ASSERT_NE(dialog, nullptr);
        QLineEdit* field = dialog->searchField();

        // Checks one step against the selected sale: the list's selection, the number and line
        // count in the pane, and that the sale's total text appears exactly twice among the facts.
        // A stale pane fails on the number or the lines even when two sales would share a total.
        const auto expectShown = [&](const char* expected, const char* step) {
            SCOPED_TRACE(step);
            const Sale& sale = saleOf(QString::fromLatin1(expected));
            const QString number = QString::fromLatin1(expected);
            EXPECT_EQ(selectedNumber(*dialog), number) << "the list's selection";
            const ShownOrder shown = shownOrder(*dialog);
            EXPECT_EQ(shown.number, number) << "the pane's number";
            EXPECT_EQ(shown.lines, sale.lines) << "the pane's lines";
            EXPECT_EQ(shown.facts.count(QLatin1String(sale.total)), 2)
                << "its total and its one payment: " << shown.facts.join(" | ").toStdString();
        };
        // Print and refund, each on the order shown.
        const auto expectActionsOn = [&](const char* expected, const char* step) {
            // The job count before the press lets the wait below look for exactly one new job from
            // this press.
            SCOPED_TRACE(step);
            const std::size_t jobs = printing.jobs.size();
            ASSERT_NE(dialog->printButton(), nullptr);
            QTest::mouseClick(dialog->printButton()->tap(), Qt::LeftButton, {},
                QPoint(12 + static_cast<int>(jobs), 12)); // never a double click
            // The printed PDF's text must carry the expected number, so the print acts on the
            // selected order and not on the first or newest one.
            ASSERT_TRUE(test::waitUntil([&] { return printing.jobs.size() == jobs + 1; }));
            const QString printed = test::readPdf(printing.jobs.back().pdf).layoutText;
            EXPECT_TRUE(printed.contains(QLatin1String(expected))) << printed.toStdString();
            ASSERT_NE(dialog->refundButton(), nullptr);
            // The refund dialog must list one row per line of the shown sale. It is closed again,
            // and the orders dialog must be back on top, so that the steps that follow act on it.
            click(dialog->refundButton()->tap());
            till.settle();
            auto* refund = test::topRoute<RefundDialog>(till.navigator());
            ASSERT_NE(refund, nullptr);
            EXPECT_EQ(refund->rows().size(), saleOf(QString::fromLatin1(expected)).lines);
            click(refund->closeButton());
            till.settle();
            ASSERT_EQ(test::topRoute<OrdersDialog>(till.navigator()), dialog);
        };

        // At open, the newest sale is selected.
        expectShown("ZV-0012", "opened");
        // The search narrows the list to the one match, ZV-0010, which was not selected. The pane
        // has to move off the old selection to it.
        test::type(field, QStringLiteral("0010"));
        ASSERT_EQ(dialog->listModel()->rowCount(), 1);
        expectShown("ZV-0010", "a search whose match is not the newest");
        till.shot(QStringLiteral("orders_search_match"));
        expectActionsOn("ZV-0010", "a search whose match is not the newest");
        tapRow(*dialog, 0);
        expectShown("ZV-0010", "the one row tapped");
        // Four Backspaces erase the four typed characters. The full list comes back and the newest
        // sale is selected again.
        for (int i = 0; i < 4; ++i) {
            key(field, Qt::Key_Backspace);
        }
        expectShown("ZV-0012", "the search cleared");

        // Under the finished filter, ZV-0011 ("sold") drops out, and the newest finished sale,
        // ZV-0012, is shown.
        click(dialog->sortButton(OrderSortType::finished));
        till.settle();
        expectShown("ZV-0012", "the filter of finished sales");
        test::type(field, QStringLiteral("0010"));
        expectShown("ZV-0010", "a search under the filter");
        // Removing the filter keeps the search text "0010", so ZV-0010 stays the only row and the
        // selection.
        click(dialog->sortButton(OrderSortType::all));
        till.settle();
        expectShown("ZV-0010", "the filter taken off, the search kept");
        for (int i = 0; i < 4; ++i) {
            key(field, Qt::Key_Backspace);
        }
        // Clearing the search selects row 0 (ZV-0012) again, so Down moves to row 1, ZV-0011.
        key(field, Qt::Key_Down);
        expectShown("ZV-0011", "Down after the search was cleared");
        // Newest first, row 2 is ZV-0010 and row 1 is ZV-0011.
        tapRow(*dialog, 2);
        expectShown("ZV-0010", "the last row tapped");
        tapRow(*dialog, 1);
        expectShown("ZV-0011", "the middle row tapped");
        expectActionsOn("ZV-0011", "the middle row tapped");

        // The first action button is edit. It closes the dialog, and the order becomes the awaited
        // result, which resultAs reads back as an OrderModel.
        click(dialog->actionButtons()[0]->tap());
        ASSERT_TRUE(test::waitUntil([&] { return till.awaited().done(); }));
        const auto chosen = resultAs<OrderModel>(till.awaited().result());
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->externalId, "ZV-0011") << "edit hands over the order shown";
    }
}

// Four sales, one sold and one refunded, which the badges count as two local and two finished. The
// local filter leaves two rows, newest first: ZV-0004, then ZV-0001. Five Downs from row 0 go 1,
// 0, 1, 0, 1, each landing on a row and ending on ZV-0001. The in-progress filter matches none of
// the four sales.
TEST(OrdersDialog, UnderAFilterTheArrowsStayOnTheFilteredRows)
{
    TillStage till;
    test::storeSales({test::sale("ZV-0001", "sold"), test::sale("ZV-0002"), test::sale("ZV-0003"),
        test::sale("ZV-0004", "refunded")});
    auto* dialog = till.showDialog<OrdersDialog>(AppPage::ordersDialog);
    EXPECT_EQ(dialog->badge(OrderSortType::local)->number(), 2);
    EXPECT_EQ(dialog->badge(OrderSortType::finished)->number(), 2);
    // This test adds no remote orders, and the new-orders badge is expected hidden.
    EXPECT_TRUE(dialog->badge(OrderSortType::newOrders)->isHidden());
    click(dialog->sortButton(OrderSortType::local));
    till.settle();
    EXPECT_EQ(dialog->listModel()->rowCount(), 2);
    EXPECT_EQ(selectedNumber(*dialog), QStringLiteral("ZV-0004"));
    for (int i = 0; i < 5; ++i) {
        key(dialog->searchField(), Qt::Key_Down);
        EXPECT_FALSE(selectedNumber(*dialog).isEmpty()) << "press " << i << " lands on a row";
    }
    EXPECT_EQ(selectedNumber(*dialog), QStringLiteral("ZV-0001"));
    click(dialog->sortButton(OrderSortType::inProgress));
    till.settle();
    // With no rows, the selection index is -1, and an arrow key must leave it at -1 and not step
    // into an empty list.
    EXPECT_EQ(dialog->bloc().state().selectedOrderIndex, -1);
    EXPECT_TRUE(dialog->notFound()->isVisible());
    key(dialog->searchField(), Qt::Key_Down);
    EXPECT_EQ(dialog->bloc().state().selectedOrderIndex, -1) << "an empty list ignores the arrows";
    EXPECT_TRUE(dialog->actionButtons().empty() || dialog->notFound()->isVisible());
}

// The local search matches without regard to case: "zv-00" keeps all three rows. Enter asks the
// back office only once the text has seven characters. The recording gateway answers the request
// without an order, so the list ends empty with its message and the not-found view.
TEST(OrdersDialog, TheLocalSearchFiltersAndEnterAsksTheBackOffice)
{
    OrdersFixture f;
    test::RecordingGateway gateway;
    ScopedApiBackend scoped(gateway);
    QLineEdit* field = f.dialog->searchField();
    test::type(field, QStringLiteral("zv-00"));
    EXPECT_EQ(f.dialog->listModel()->rowCount(), 3);
    // "zv-001" is six characters. The Enter that follows must send nothing.
    test::type(field, QStringLiteral("1"));
    key(field, Qt::Key_Return);
    EXPECT_TRUE(gateway.paths.empty()) << "six characters are refused before any request";
    test::type(field, QStringLiteral("2"));
    EXPECT_EQ(f.dialog->listModel()->rowCount(), 1);
    EXPECT_EQ(selectedNumber(*f.dialog), QStringLiteral("ZV-0012"));
    key(field, Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil(
        [&] { return f.dialog->bloc().state().status == SubmissionStatus::success; }));
    // Only one request was made, and its number is the typed "zv-0012" upper-cased.
    EXPECT_EQ(gateway.paths, std::vector<std::string> {"/orders?external_id=ZV-0012"});
    EXPECT_EQ(f.dialog->listModel()->rowCount(), 0);
    EXPECT_EQ(f.dialog->listMessage()->text(), QStringLiteral("No Checks yet!"));
    EXPECT_TRUE(f.dialog->notFound()->isVisible());
    f.till.shot(QStringLiteral("orders_not_found"));
    // Clearing the field goes through the field's own change signal. Draining the events lets the
    // dialog rebuild the list from the stored sales.
    field->clear();
    test::drainEvents();
    EXPECT_EQ(f.dialog->listModel()->rowCount(), 3) << "clearing shows every stored order again";

    // The search icon at the field's end asks as Enter does.
    test::type(field, QStringLiteral("zv-0011"));
    // The field holds exactly one tool button, the one made for the dialog's search action at the
    // field's end. Clicking it must send the second request.
    const auto icons = field->findChildren<QToolButton*>();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0]->defaultAction(), f.dialog->searchIcon());
    click(icons[0]);
    ASSERT_TRUE(test::waitUntil([&] { return gateway.paths.size() == 2; }));
    EXPECT_EQ(gateway.paths[1], "/orders?external_id=ZV-0011");
}

// In both languages, a back-office order found by the search that has no parent_id must still
// offer the refund.
TEST(OrdersDialog, ABackOfficeOrderWithoutAParentIdOffersTheRefund)
{
    for (int language : {test::kUzbek, test::kRussian}) {
        OrdersFixture f(language);
        test::RecordingGateway gateway;
        ScopedApiBackend scoped(gateway);
        ResponseModel found = ResponseModel::successReply();
        found.data["orders"] = Json::array({Json {{"id", 99}, {"external_id", "ZV-0099"}}});
        // The recording gateway looks its replies up by the full path, query included, so only
        // this exact search gets the found order.
        gateway.replies["/orders?external_id=ZV-0099"] = found;
        test::type(f.dialog->searchField(), QStringLiteral("zv-0099"));
        key(f.dialog->searchField(), Qt::Key_Return);
        ASSERT_TRUE(test::waitUntil(
            [&] { return f.dialog->bloc().state().status == SubmissionStatus::success; }));
        ASSERT_EQ(selectedNumber(*f.dialog), QStringLiteral("ZV-0099"));
        test::drainEvents();
        ASSERT_NE(f.dialog->refundButton(), nullptr)
            << "parent_id is -1 when the back office leaves it out";
        EXPECT_TRUE(f.dialog->refundButton()->isVisible());
        f.till.shot(QStringLiteral("orders_back_office_order"));
    }
}

// The typed number is percent-encoded before it goes into the query. '&', '=', ' ', '#', '?', '/'
// and '%' itself become escapes, so none of them can add a parameter, end the query or pass as an
// escape. A Cyrillic letter becomes one escape for each of its two UTF-8 bytes. Letters, digits
// and '-' pass unchanged.
TEST(OrdersSearch, TheTypedNumberCannotChangeTheRequest)
{
    const std::pair<std::string, std::string> cases[] = {
        {"ZV-0012", "ZV-0012"},
        {"A&B=1", "A%26B%3D1"},
        {"a b", "a%20b"},
        {"#x?y/z", "%23x%3Fy%2Fz"},
        {"ЎЗ", "%D0%8E%D0%97"},
        {"%", "%25"},
    };
    for (const auto& [typed, sent] : cases) {
        EXPECT_EQ(OrdersSearch::encodeQueryValue(typed), sent) << typed;
    }
}

// The press event is added to the state straight away, bypassing the list. The recording gateway
// has no reply for /orders/77, so the read comes back without an order. That must count as a
// failure with a message, keep no remote order and leave the selection where it was.
TEST(OrdersDialog, ARemoteOrderReplyWithoutTheOrderIsAFailure)
{
    OrdersFixture f;
    test::RecordingGateway gateway;
    ScopedApiBackend scoped(gateway);
    // The selection before the press, to show that a failed read does not change it.
    const int before = f.dialog->bloc().state().selectedOrderIndex;
    f.dialog->bloc().add(OrdersRemoteOrderPressedEvent {OrderFromSocketModel {77, 1, "Stol 4"}, 2});
    ASSERT_TRUE(test::waitUntil(
        [&] { return f.dialog->bloc().state().status == SubmissionStatus::failure; }));
    EXPECT_EQ(gateway.paths, std::vector<std::string> {"/orders/77"});
    EXPECT_FALSE(f.dialog->bloc().state().currentRemoteOrder.has_value());
    EXPECT_FALSE(f.dialog->bloc().state().message.empty());
    EXPECT_EQ(f.dialog->bloc().state().selectedOrderIndex, before);

    ResponseModel withOrder = ResponseModel::successReply();
    Json order = Json::object();
    order["id"] = 78;
    order["external_id"] = "ZV-0078";
    withOrder.data["order"] = order;
    gateway.replies["/orders/78"] = withOrder;
    // The event's second value is the index that becomes the selection once the order is read: 1
    // here.
    f.dialog->bloc().add(OrdersRemoteOrderPressedEvent {OrderFromSocketModel {78, 1, "Stol 5"}, 1});
    ASSERT_TRUE(test::waitUntil(
        [&] { return f.dialog->bloc().state().status == SubmissionStatus::success; }));
    ASSERT_TRUE(f.dialog->bloc().state().currentRemoteOrder.has_value());
    EXPECT_EQ(f.dialog->bloc().state().currentRemoteOrder->externalId, "ZV-0078");
    EXPECT_EQ(f.dialog->bloc().state().selectedOrderIndex, 1);
}

// A gateway whose order reads wait until the test lets them go.
class HeldReads final : public ApiBackend {
public:
    std::vector<std::string> paths;
    Completion<ResponseModel> reply;
    QCoro::Task<ResponseModel> get(std::string path) override
    {
        paths.push_back(path);
        co_return co_await reply.wait();
    }
    QCoro::Task<ResponseModel> post(std::string, Json) override
    {
        co_return ResponseModel::successReply();
    }
    QCoro::Task<ResponseModel> patch(std::string, Json) override
    {
        co_return ResponseModel::successReply();
    }
};

// The mark of each entry in the remote list, in the list's order.
std::vector<RemoteOrderMark> marks(const OrdersDialog& dialog)
{
    std::vector<RemoteOrderMark> shown;
    for (auto* item : dialog.remoteList()->items()) {
        shown.push_back(item->mark());
    }
    return shown;
}

// Two remote orders, shown under the new-orders filter in place of the local list, in the order
// they were added. Pressing the second one marks every entry busy while its read is held. Once the
// read completes, only the pressed entry is checked and highlighted. The screen-reader handles
// taken on both entries must stay valid throughout.
TEST(OrdersDialog, TheRemoteListMarksTheEntryReadAndTheOneSelected)
{
    for (int language : {test::kUzbek, test::kRussian}) {
        TillStage till(language);
        // A handle on the remote-orders box. Adding to it later must reach the open dialog.
        auto remote = NuskBoxes::getRemoteOrders();
        remote.add(OrderFromSocketModel {77, 1, "Stol 4"});
        remote.add(OrderFromSocketModel {78, 1, "Stol 5"});
        test::storeSales({test::sale("ZV-0010")});
        auto* dialog = till.showDialog<OrdersDialog>(AppPage::ordersDialog);
        // The held gateway is installed after the dialog opens, so the only read it sees is the
        // one the press starts.
        HeldReads gateway;
        ScopedApiBackend scoped(gateway);
        click(dialog->sortButton(OrderSortType::newOrders));
        till.settle();
        EXPECT_FALSE(dialog->remoteList()->isHidden());
        EXPECT_TRUE(dialog->list()->isHidden());
        const auto& items = dialog->remoteList()->items();
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[1]->title(), QStringLiteral("Stol 5"));
        EXPECT_EQ(items[1]->subtitle(), QStringLiteral("78"));
        // The braces of the vector are wrapped in parentheses so that its comma does not split the
        // macro's arguments.
        EXPECT_EQ(marks(*dialog), (std::vector {RemoteOrderMark::none, RemoteOrderMark::none}));

        // A screen reader keeps the entry it pressed, and the other, through every mark.
        const test::HeldElement pressed = test::holdElement(items[1]->tap(), "the pressed entry");
        const test::HeldElement other = test::holdElement(items[0]->tap(), "the other entry");
        test::pressThroughTheLayer(pressed.object);
        test::drainEvents();
        // The order's read starts during the press itself: the path is already recorded and the
        // read is still held.
        ASSERT_EQ(gateway.paths, std::vector<std::string> {"/orders/78"});
        test::expectStillHeld(pressed, "while the order is read");
        test::expectStillHeld(other, "while the order is read");
        EXPECT_EQ(marks(*dialog), (std::vector {RemoteOrderMark::busy, RemoteOrderMark::busy}))
            << "busy while the order is read";
        ResponseModel withOrder = ResponseModel::successReply();
        withOrder.data["order"] = Json {{"id", 78}, {"external_id", "ZV-0078"}};
        gateway.reply.complete(withOrder);
        ASSERT_TRUE(test::waitUntil(
            [&] { return dialog->bloc().state().status == SubmissionStatus::success; }));
        test::drainEvents();
        EXPECT_EQ(marks(*dialog), (std::vector {RemoteOrderMark::none, RemoteOrderMark::check}));
        EXPECT_FALSE(dialog->remoteList()->items()[0]->isHighlighted());
        EXPECT_TRUE(dialog->remoteList()->items()[1]->isHighlighted());
        test::expectStillHeld(pressed, "once the order was read");
        till.shot(QStringLiteral("orders_remote"));

        // A change of the box is shown, the marks kept.
        remote.add(OrderFromSocketModel {79, 1, "Stol 6"});
        test::drainEvents();
        EXPECT_EQ(marks(*dialog),
            (std::vector {RemoteOrderMark::none, RemoteOrderMark::check, RemoteOrderMark::none}));
        test::expectStillHeld(pressed, "after an entry came");
        test::expectStillHeld(other, "after an entry came");
    }
}

// In both languages, while the search's read is held, the list and its message give way to the
// busy view, with its circle above its text. Completing the read with an empty successful reply
// hides the busy view and shows the list's message.
TEST(OrdersDialog, WhileABackOfficeSearchRunsTheListShowsTheBusyCircleAboveItsWords)
{
    for (int language : {test::kUzbek, test::kRussian}) {
        SCOPED_TRACE(test::languageName(language).toStdString());
        OrdersFixture f(language);
        HeldReads gateway;
        ScopedApiBackend scoped(gateway);
        test::type(f.dialog->searchField(), QStringLiteral("zv-0099"));
        key(f.dialog->searchField(), Qt::Key_Return);
        // The request is already sent when Enter returns, before any settling. The read then stays
        // held until the completion below.
        ASSERT_EQ(gateway.paths, std::vector<std::string> {"/orders?external_id=ZV-0099"});
        f.till.settle();
        EXPECT_TRUE(f.dialog->list()->isHidden());
        EXPECT_TRUE(f.dialog->listMessage()->isHidden());
        ASSERT_TRUE(f.dialog->listBusy()->isVisible());
        auto* circle = f.dialog->listBusy()->findChild<ActivityIndicator*>();
        ASSERT_NE(circle, nullptr);
        EXPECT_TRUE(circle->isVisible());
        EXPECT_EQ(f.dialog->listBusyText()->text(),
            language == test::kUzbek ? QStringLiteral("Check qidirilmoqda...")
                                     : QStringLiteral("Ищу чек..."));
        EXPECT_TRUE(f.dialog->listBusyText()->isVisible());
        // The circle's bottom edge must lie above the text's top edge, so the two do not overlap.
        EXPECT_LT(circle->geometry().bottom(), f.dialog->listBusyText()->geometry().top());
        f.till.shot(QStringLiteral("orders_searching"));

        gateway.reply.complete(ResponseModel::successReply());
        ASSERT_TRUE(test::waitUntil(
            [&] { return f.dialog->bloc().state().status == SubmissionStatus::success; }));
        f.till.settle();
        EXPECT_TRUE(f.dialog->listBusy()->isHidden());
        EXPECT_TRUE(f.dialog->listMessage()->isVisible());
        EXPECT_EQ(f.dialog->listMessage()->text(), QStringLiteral("No Checks yet!"));
    }
}

// Without a saved printer, the reprint opens an info dialog and prints nothing. With a saved 58 mm
// printer, the job goes to its address. Once the service refuses, the failure opens an info dialog
// over the orders window.
TEST(OrdersDialog, ReprintGoesToTheSavedPrinterAndAFailureIsShown)
{
    OrdersFixture f;
    click(f.dialog->printButton()->tap());
    f.till.settle();
    auto* info = test::topRoute<AppInfoDialog>(f.till.navigator());
    ASSERT_NE(info, nullptr) << "no saved printer";
    f.till.shot(QStringLiteral("orders_no_printer"));
    click(info->okButton()->tap());
    f.till.settle();

    test::RecordingPrintService service;
    ScopedPrintService scoped(service);
    service.printers = {SystemPrinter {"ipp://localhost/printers/Kassa58", "Kassa58"}};
    NuskBoxes::getPrinters().add(
        PrinterModel("Kassa58", "ipp://localhost/printers/Kassa58", "", "", "", 58));
    click(f.dialog->printButton()->tap());
    ASSERT_TRUE(test::waitUntil([&] { return service.jobs.size() == 1; }));
    EXPECT_EQ(service.jobs[0].url, "ipp://localhost/printers/Kassa58");
    // 161.57 is 57 mm at 72 to the inch, 57 / 25.4 × 72: the page is one millimetre narrower than
    // the 58 mm roll.
    EXPECT_NEAR(service.jobs[0].format.width, 161.57, 0.01) << "the 57 mm page of a 58 mm roll";
    EXPECT_TRUE(service.jobs[0].pdf.startsWith("%PDF"));

    service.refuses = true;
    // Away from the last press, so the toolkit does not take it for a double click.
    QTest::mouseClick(f.dialog->printButton()->tap(), Qt::LeftButton, {}, QPoint(12, 12));
    ASSERT_TRUE(test::waitUntil([&] {
        return test::topRoute<AppInfoDialog>(f.till.navigator()) != nullptr;
    })) << f.till.routeNames().join(", ").toStdString()
        << " listings " << service.listings << " jobs " << service.jobs.size();
    // The info dialog now covers the orders dialog, so the orders dialog is not the top route.
    EXPECT_EQ(test::topRoute<OrdersDialog>(f.till.navigator()), nullptr);
}

// A reprint that does not reach the printer tells why in the screen's language, never in the
// print service's English: the scheduler's own queues, stopped or rejecting jobs, and the
// refusals it cannot be brought to here, from a service at its interface.
TEST(OrdersDialog, AReprintThatFailsTellsItsCauseInTheScreensLanguage)
{
    // Each case's failure is checked twice, once per language. Cases with a queue save a printer
    // on a real scheduler queue, stopped or rejecting, with no print service swapped in. Cases
    // without one swap in the recording service and make it refuse listing or the job with an
    // English message and its failure kind. The unknown refusal carries no kind and must read as
    // the generic failure.
    test::ScratchQueue stopped("ZorvOrdersStopped", test::ScratchQueue::State::stopped);
    test::ScratchQueue rejecting("ZorvOrdersRejecting", test::ScratchQueue::State::rejecting);
    const SystemPrinter kassa {"ipp://localhost/printers/Kassa80", "Kassa80"};
    struct Case {
        const char* what;
        const char* picture; // "" none
        std::optional<SystemPrinter> queue; // a scheduler's queue; none: the service below
        std::optional<PrintServiceError> jobRefusal;
        std::optional<PrintServiceError> listRefusal;
        PrintFailure failure;
    };
    const Case cases[] = {
        {"a stopped queue", "orders_print_stopped", stopped.printer(), {}, {},
            PrintFailure::stopped},
        {"a queue that rejects jobs", "orders_print_rejected", rejecting.printer(), {}, {},
            PrintFailure::refusing},
        {"a printer out of reach", "", std::nullopt,
            PrintServiceError("The printer Kassa80 cannot be reached: No route to host",
                PrintFailure::unreachable),
            {}, PrintFailure::unreachable},
        {"a printer gone", "", std::nullopt,
            PrintServiceError("The printer Kassa80 is not there any more", PrintFailure::gone), {},
            PrintFailure::gone},
        {"a document cut off", "", std::nullopt,
            PrintServiceError(
                "The document could not be sent to Kassa80: Broken pipe", PrintFailure::notSent),
            {}, PrintFailure::notSent},
        {"no print service", "orders_print_no_service", std::nullopt, {},
            PrintServiceError(
                "The printers cannot be listed: Connection refused", PrintFailure::serviceDown),
            PrintFailure::serviceDown},
        {"an unknown refusal", "", std::nullopt,
            PrintServiceError("The printer Kassa80 refused the job: Bad request"), {},
            PrintFailure::other},
    };
    for (const int language : {test::kUzbek, test::kRussian}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + test::languageName(language).toStdString());
            OrdersFixture f(language);
            test::RecordingPrintService service;
            std::optional<ScopedPrintService> scoped;
            std::string refused;
            // The scratch queue supplies its own name and address. It must have an address, or the
            // saved printer would point nowhere.
            if (c.queue) {
                ASSERT_FALSE(c.queue->url.empty());
                NuskBoxes::getPrinters().add(
                    PrinterModel(c.queue->name, c.queue->url, "", "", "", 80));
            } else {
                // Every case without a queue sets exactly one of the two refusals. The refusal's
                // own message is kept so that the checks below can show it never reaches the
                // screen.
                scoped.emplace(service);
                service.printers = {kassa};
                service.jobRefusal = c.jobRefusal;
                service.listRefusal = c.listRefusal;
                refused = (c.jobRefusal ? *c.jobRefusal : *c.listRefusal).what();
                NuskBoxes::getPrinters().add(PrinterModel(kassa.name, kassa.url, "", "", "", 80));
            }
            click(f.dialog->printButton()->tap());
            // Real scheduler queues can take long to refuse, so the wait limit is raised to 60000
            // here.
            ASSERT_TRUE(test::waitUntil(
                [&] { return test::topRoute<AppInfoDialog>(f.till.navigator()) != nullptr; },
                60000));
            auto* info = test::topRoute<AppInfoDialog>(f.till.navigator());
            QStringList shown;
            // Collects the text of every text widget in the info dialog. The expected sentence has
            // to appear among them whole.
            for (auto* text : info->findChildren<AppBaseText*>()) {
                shown << text->text();
            }
            const QString expected
                = (language == test::kUzbek ? QStringLiteral("Chek chop etilmadi: ")
                                            : QString::fromUtf8("Чек не напечатан: "))
                + test::expectedText(c.failure, language == test::kUzbek);
            EXPECT_TRUE(shown.contains(expected)) << shown.join(" | ").toStdString();
            // The service's words stay in the log.
            for (const QString& text : shown) {
                // No text may show the service's English, whether a phrase it uses or the very
                // message of the refusal given.
                EXPECT_FALSE(text.contains(QLatin1String("The printer"))
                    || text.contains(QLatin1String("Destination"))
                    || (!refused.empty() && text.contains(QString::fromStdString(refused))))
                    << text.toStdString();
            }
            // A picture is taken only for the cases that name one.
            if (*c.picture) {
                f.till.shot(QString::fromLatin1(c.picture));
            }
            // After the dialog is dismissed, the orders window must be on top again, ready to
            // print again.
            click(info->okButton()->tap());
            f.till.settle();
            EXPECT_EQ(test::topRoute<OrdersDialog>(f.till.navigator()), f.dialog)
                << "the orders window stays, to print again";
        }
    }
    // The stopped queue must hold no job after every case and both languages. A reprint that
    // failed must not print once the queue restarts.
    EXPECT_TRUE(stopped.jobs().isEmpty()) << stopped.jobs().toStdString();
}

// A reprint on a printer whose queue is gone, one switched off, or through a print service
// that never answers is told, not silent: the window answers again once the limits have
// passed, and no job is left to print later.
TEST(OrdersDialog, AReprintOnAPrinterGoneOffOrUnansweredIsToldAndLeavesNoJob)
{
    // For each broken printer the stage provides, and in both languages: the print button shows
    // itself busy at once, the failure is told with the stage's expected cause, the button is free
    // again, and no job is left in the printer's queue.
    for (const int language : {test::kUzbek, test::kRussian}) {
        for (const test::BrokenPrinter kind : test::kBrokenPrinters) {
            const bool uz = language == test::kUzbek;
            const QString name
                = QStringLiteral("orders_printer_%1").arg(test::brokenPrinterName(kind));
            SCOPED_TRACE(name.toStdString() + ", " + test::languageName(language).toStdString());
            OrdersFixture f(language);
            test::BrokenPrinterStage broken(kind);
            ScopedPrintService scoped(broken.service());
            NuskBoxes::getPrinters().add(
                PrinterModel(broken.printer().name, broken.printer().url, "", "", "", 80));
            click(f.dialog->printButton()->tap());
            // The button is busy right after the click, before any settling, so the cashier sees
            // the press was taken.
            EXPECT_TRUE(f.dialog->printButton()->params().loading)
                << "the button is busy while the printer is asked";
            // Only the switched-off printer keeps the button busy long enough for a picture of the
            // waiting state.
            if (kind == test::BrokenPrinter::switchedOff) {
                f.till.shot(name + QStringLiteral("_waiting"));
            }
            ASSERT_TRUE(test::waitUntil(
                [&] { return test::topRoute<AppInfoDialog>(f.till.navigator()) != nullptr; },
                60000))
                << "the reprint said nothing";
            EXPECT_FALSE(f.dialog->printButton()->params().loading);
            auto* info = test::topRoute<AppInfoDialog>(f.till.navigator());
            const QStringList shown = test::textsIn(info).value_or(QStringList());
            EXPECT_TRUE(shown.contains((uz ? QStringLiteral("Chek chop etilmadi: ")
                                           : QString::fromUtf8("Чек не напечатан: "))
                + test::expectedText(broken.failure(), uz)))
                << shown.join(" | ").toStdString();
            f.till.shot(name);
            click(info->okButton()->tap());
            f.till.settle();
            EXPECT_EQ(test::topRoute<OrdersDialog>(f.till.navigator()), f.dialog);
            EXPECT_TRUE(broken.jobsLeft().isEmpty()) << broken.jobsLeft().toStdString();
        }
    }
}

// The orders window shows an order's amounts to the hundredth, as its receipt prints them, so
// the lines of a weighed sale add up to the total beside them (each cut to whole units, 308 +
// 332 + 14 would fall 2 short of 656).
TEST(OrdersDialog, AFractionalSalesLinesAddUpToItsTotal)
{
    // An amount in hundredths, a weighed quantity, the same quantity in thousandths as an integer,
    // and the line total the pane must show.
    struct Line {
        std::int64_t price;
        double quantity;
        std::int64_t thousandths;
        const char* shown;
    };
    // Each line's total is price × thousandths / 1000 in integer hundredths. 123456 × 250 / 1000 =
    // 30864 gives "308.64", 99999 × 333 / 1000 = 33299 (the division drops the rest) gives
    // "332.99", and 2999 × 500 / 1000 = 1499 gives "14.99". Together that is 65662, shown as
    // "656.62".
    const Line lines[]
        = {{123456, 0.25, 250, "308.64"}, {99999, 0.333, 333, "332.99"}, {2999, 0.5, 500, "14.99"}};
    // Turns shown text back into hundredths. Spaces are dropped, the whole part is multiplied by
    // 100, and the fraction is padded with a zero and cut to two digits. "656.62" gives 65662,
    // "14.5" gives 1450, and a text without a point is whole units.
    const auto tiyinOf = [](QString text) {
        text.remove(QLatin1Char(' '));
        const QStringList parts = text.split(QLatin1Char('.'));
        return parts[0].toLongLong() * 100
            + (parts.size() > 1 ? (parts[1] + "0").left(2).toLongLong() : 0);
    };
    for (const int language : {test::kUzbek, test::kRussian}) {
        SCOPED_TRACE(test::languageName(language).toStdString());
        TillStage till(language);
        // A finished sale without lines. The three weighed lines are added below, and the order's
        // total grows with each.
        OrderModel order = test::sale("ZV-0020", "finished", {});
        for (const Line& line : lines) {
            OrderItemModel item;
            // Products are numbered 1, 2, 3 in the order the lines are added.
            item.productId = static_cast<std::int64_t>(order.items.size()) + 1;
            item.productName = "Go'sht " + std::to_string(item.productId);
            item.price = line.price;
            item.quantity = Number(line.quantity);
            item.totalPrice = line.price * line.thousandths / 1000;
            order.items.push_back(item);
            order.totalPrice += item.totalPrice;
        }
        // The one payment is made equal to the summed total, so payment and total agree.
        order.payments.front().amount = order.totalPrice;
        test::storeSales({order});
        auto* dialog = till.showDialog<OrdersDialog>(AppPage::ordersDialog);
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->lineCells().size(), std::size(lines));
        std::int64_t sum = 0;
        for (std::size_t i = 0; i < std::size(lines); ++i) {
            // The last cell of each line row holds that line's total.
            const QString total = dialog->lineCells()[i].back()->text();
            EXPECT_EQ(total, QString::fromLatin1(lines[i].shown));
            sum += tiyinOf(total);
        }
        const QStringList facts = shownOrder(*dialog).facts;
        // The total's value is read as the label right after its caption, which depends on the
        // facts' labels coming in their on-screen order.
        const qsizetype at = facts.indexOf(
            language == test::kUzbek ? QStringLiteral("Jami:") : QString::fromUtf8("Итого:"));
        ASSERT_GE(at, 0) << facts.join(" | ").toStdString();
        EXPECT_EQ(facts.value(at + 1), QStringLiteral("656.62"));
        EXPECT_EQ(tiyinOf(facts.value(at + 1)), sum) << "the lines add up to the total";
        till.shot(QStringLiteral("orders_fraction"));
    }
}

// One write per stored order sends one change notice each. After draining, the dialog must have
// re-read the list only once. A sale stored after that is added, and the dialog selects it.
TEST(OrdersDialog, ABurstOfChangesReReadsTheListOnceAndANewSaleIsSelected)
{
    OrdersFixture f;
    const int before = f.dialog->reloads();
    auto box = NuskBoxes::getOrders();
    for (const auto& k : box.keys()) {
        // Only the uploaded flag changes, so the list's content stays the same while each put
        // still sends its notice.
        box.put(k, box.get(k)->copyWith({.isUploaded = true})); // one notice per write
    }
    test::drainEvents();
    EXPECT_EQ(f.dialog->reloads(), before + 1);
    test::storeSales({test::sale("ZV-0013")});
    test::drainEvents();
    EXPECT_EQ(selectedNumber(*f.dialog), QStringLiteral("ZV-0013"));
    EXPECT_EQ(f.dialog->listModel()->rowCount(), 4);
}

// The sync button sends the unsent sales through the recording gateway. The wait ends once every
// stored order is marked uploaded. Each row must then report uploaded through its model role, and
// the selection stays on the newest sale.
TEST(OrdersDialog, TheSyncButtonUploadsTheUnsentOrdersAndTheListShowsThemSent)
{
    OrdersFixture f;
    test::RecordingGateway gateway;
    ScopedApiBackend scoped(gateway);
    const auto uploaded = [&](int row) {
        return f.dialog->listModel()->index(row).data(OrdersListModel::uploadedRole).toBool();
    };
    ASSERT_FALSE(uploaded(0)) << "a sale not yet sent";
    click(f.dialog->syncButton());
    ASSERT_TRUE(test::waitUntil([&] {
        // Reads the box itself, so the wait is independent of when the list redraws.
        for (const OrderModel& order : NuskBoxes::getOrders().values()) {
            if (!order.isUploaded) {
                return false;
            }
        }
        return true;
    }));
    test::drainEvents();
    EXPECT_FALSE(gateway.paths.empty());
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(uploaded(row)) << row;
    }
    EXPECT_EQ(selectedNumber(*f.dialog), QStringLiteral("ZV-0012"));
}

// Edit closes the dialog with the selected order, the newest at open. A second dialog closed by
// its close button finishes with no result.
TEST(OrdersDialog, EditClosesWithTheOrderAndTheCloseButtonWithNothing)
{
    OrdersFixture f;
    ASSERT_EQ(f.dialog->actionButtons().size(), 3u);
    click(f.dialog->actionButtons()[0]->tap());
    ASSERT_TRUE(test::waitUntil([&] { return f.till.awaited().done(); }));
    const auto chosen = resultAs<OrderModel>(f.till.awaited().result());
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->externalId, "ZV-0012");

    // The awaited result is taken from this newer dialog, whose close button is then pressed.
    auto* again = f.till.showDialog<OrdersDialog>(AppPage::ordersDialog);
    click(again->closeButton());
    ASSERT_TRUE(test::waitUntil([&] { return f.till.awaited().done(); }));
    EXPECT_FALSE(f.till.awaited().result().has_value());
}

// Quantities show as plain numbers, 3 and 0.5. Under the finished filter, the finished sale offers
// a single action with its own label.
TEST(OrdersDialog, LinesShowTheirQuantitiesAsPlainNumbers)
{
    TillStage till;
    test::storeSales({test::sale("ZV-0020", "finished", {Number(3), Number(0.5)})});
    auto* dialog = till.showDialog<OrdersDialog>(AppPage::ordersDialog);
    ASSERT_EQ(dialog->lineCells().size(), 2u);
    // Column 2 of each line row holds its quantity.
    EXPECT_EQ(dialog->lineCells()[0][2]->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog->lineCells()[1][2]->text(), QStringLiteral("0.5"));
    click(dialog->sortButton(OrderSortType::finished));
    till.settle();
    ASSERT_EQ(dialog->actionButtons().size(), 1u);
    EXPECT_EQ(dialog->actionButtons()[0]->params().label, QStringLiteral("Pulni qabul qilish"));
}

// Save hands the trimmed comment ("  word " becomes "word") to the callback. Ctrl+Enter closes the
// dialog without calling the callback, so handed stays empty.
TEST(OrderActions, TheCancelCommentIsTrimmedAndCtrlEnterClosesWithoutIt)
{
    struct Case {
        bool save;
        std::optional<QString> handed;
    };
    for (const Case& c : {Case {true, QStringLiteral("word")}, Case {false, std::nullopt}}) {
        TillStage till;
        std::optional<QString> handed;
        // The callback writes into this test's own optional, which stays empty unless the dialog
        // calls it.
        auto* dialog = new OrderCancelDialog([&](const QString& comment) { handed = comment; });
        test::Awaited closed;
        closed.start(appShowDialog(dialog, &till.window()));
        till.settle();
        test::type(dialog->commentField(), QStringLiteral("  word "));
        if (c.save) {
            click(dialog->saveButton()->tap());
        } else {
            key(dialog->commentField(), Qt::Key_Return, Qt::ControlModifier);
        }
        ASSERT_TRUE(test::waitUntil([&] { return closed.done(); }));
        EXPECT_EQ(handed, c.handed);
    }
}

// In both languages, the refund lists one row per line of the sale. Its save opens the payments
// dialog, and pressing save there leaves that dialog on top. A refund for a sale without lines has
// no rows.
TEST(OrderActions, RefundShowsOneRowPerLineAndItsSaveDialogStaysOpen)
{
    for (int language : {test::kUzbek, test::kRussian}) {
        TillStage till(language);
        test::storeSales({test::sale("ZV-0030", "finished", {Number(1), Number(2), Number(3)})});
        auto* orders = till.showDialog<OrdersDialog>(AppPage::ordersDialog);
        ASSERT_NE(orders->refundButton(), nullptr);
        click(orders->refundButton()->tap());
        till.settle();
        auto* refund = test::topRoute<RefundDialog>(till.navigator());
        ASSERT_NE(refund, nullptr);
        EXPECT_EQ(refund->rows().size(), 3u);
        till.shot(QStringLiteral("refund"));
        click(refund->saveButton()->tap());
        till.settle();
        auto* save = test::topRoute<PaymentsSaveDialog>(till.navigator());
        ASSERT_NE(save, nullptr);
        click(save->saveButton()->tap());
        till.settle();
        EXPECT_EQ(test::topRoute<PaymentsSaveDialog>(till.navigator()), save) << "it stays open";
        till.shot(QStringLiteral("payments_save"));

        // This refund dialog is never shown. It is only built to count its rows, and deleted here.
        auto* empty = new RefundDialog(test::sale("ZV-0031", "finished", {}));
        EXPECT_TRUE(empty->rows().empty());
        delete empty;
    }
}

// Runs the gallery once for each language given as the parameter.
class OrdersGallery : public ::testing::TestWithParam<int> { };

// The colour of the most opaque pixel of a mark.
QColor inkOf(const QPixmap& mark)
{
    // The conversion gives every pixel an alpha, whatever format the icon was drawn in.
    const QImage image = mark.toImage().convertToFormat(QImage::Format_ARGB32);
    QColor ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Only a strictly more opaque pixel replaces the one kept. Among equally opaque
            // pixels, the first in row order stays. An image without pixels gives an invalid
            // colour.
            if (!ink.isValid() || c.alpha() > ink.alpha()) {
                ink = c;
            }
        }
    }
    return ink;
}

// The three actions carry their icons in the colours expected: dark for the pencil, white for the
// check and the cross. The second action opens the success dialog, which Ctrl+Enter closes. The
// third opens the cancel dialog, which is removed from the navigation directly. An empty filter
// shows the not-found picture above its words.
TEST_P(OrdersGallery, TheDialogsArePictured)
{
    OrdersFixture f(GetParam());
    // Pencil, check and cross before the three actions' words, each in its words' colour.
    ASSERT_EQ(f.dialog->actionButtons().size(), 3u);
    const std::pair<const char*, QColor> marks[]
        = {{"assets/icons/pencil.svg", QColor(0xFF1D2939u)}, {"assets/icons/check.svg", Qt::white},
            {"assets/icons/cross.svg", Qt::white}};
    for (std::size_t i = 0; i < 3; ++i) {
        AppButton* action = f.dialog->actionButtons()[i];
        EXPECT_EQ(action->params().iconAsset, QString::fromLatin1(marks[i].first));
        auto* icon = action->findChild<QLabel*>(QStringLiteral("AppButtonIcon"));
        ASSERT_NE(icon, nullptr) << i;
        EXPECT_TRUE(icon->isVisible());
        // rgb() drops the alpha, so antialiased edges do not affect the match. Only the colour of
        // the most opaque pixel counts.
        EXPECT_EQ(inkOf(icon->pixmap()).rgb(), marks[i].second.rgb()) << i;
    }
    f.till.shot(QStringLiteral("orders"));
    click(f.dialog->actionButtons()[1]->tap());
    f.till.settle();
    ASSERT_NE(test::topRoute<OrderSuccessDialog>(f.till.navigator()), nullptr);
    f.till.shot(QStringLiteral("order_success"));
    key(test::topRoute<OrderSuccessDialog>(f.till.navigator()), Qt::Key_Return,
        Qt::ControlModifier);
    f.till.settle();
    EXPECT_EQ(test::topRoute<OrderSuccessDialog>(f.till.navigator()), nullptr);
    click(f.dialog->actionButtons()[2]->tap());
    f.till.settle();
    ASSERT_NE(test::topRoute<OrderCancelDialog>(f.till.navigator()), nullptr);
    f.till.shot(QStringLiteral("order_cancel"));
    // popRoute must report that it removed the cancel dialog, or the filter clicks below would
    // land behind it.
    ASSERT_TRUE(AppNavigation::popRoute(test::topRoute<OrderCancelDialog>(f.till.navigator())));
    f.till.settle();

    // No order under a filter: the picture above the words.
    click(f.dialog->sortButton(OrderSortType::inProgress));
    f.till.settle();
    EXPECT_TRUE(f.dialog->notFound()->isVisible());
    ASSERT_NE(f.dialog->notFoundPicture(), nullptr);
    EXPECT_TRUE(f.dialog->notFoundPicture()->isVisible());
    EXPECT_LT(
        f.dialog->notFoundPicture()->geometry().bottom(), f.dialog->notFound()->geometry().top());
    f.till.shot(QStringLiteral("orders_nothing_under_the_filter"));
}

// Each instance is named by its language, so a failure names the language it ran in.
INSTANTIATE_TEST_SUITE_P(BothLanguages, OrdersGallery,
    ::testing::Values(test::kUzbek, test::kRussian),
    [](const auto& info) { return test::languageName(info.param).toStdString(); });

} // namespace
} // namespace zorv

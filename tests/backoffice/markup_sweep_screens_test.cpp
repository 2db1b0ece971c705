// The screens beyond selling that show texts from outside: the cash-box choice (the back
// office's refusal, a chosen cash box), the access screen and its starting cash (a refusal of
// the opening), the X and Z reports (who opened the shift) and the shift close (its refusal),
// the payment's comment and clients (typed names, the back office's clients and refusals), and
// the sync dialog (its failures). Each shows every text as written, never as markup, in both
// languages at both screen sizes.
#include "markup_sweep.h"

#include "features/access_level/domain/access_pin.h"
#include "features/access_level/presentation/access_level_page.h"
#include "features/access_level/presentation/widgets/access_level.h"
#include "features/authentication/data/models/cash_box_model.h"
#include "features/authentication/presentation/pages/choose_cash_box_page.h"
#include "features/client/domain/client_use_case.h"
#include "features/client/presentation/client_create_dialog.h"
#include "features/client/presentation/client_search_dialog.h"
#include "features/client/presentation/widgets/client_list.h"
#include "features/common/presentation/widgets/app_bar_icon_button.h"
#include "features/common/presentation/widgets/buttons/app_add_new_button.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/phone_text_field/app_phone_text_field.h"
#include "features/payment/presentation/payment_page.h"
#include "features/payment/presentation/widgets/comment_dialog.h"
#include "features/report/domain/report_type.h"
#include "features/report/presentation/report_page.h"
#include "features/sell/presentation/bloc/sell_bloc.h"
#include "features/shift/presentation/close_shift_page.h"
#include "features/shift/presentation/widgets/open_shift_level.h"
#include "features/shift/presentation/widgets/shift_keyboard_widget.h"
#include "features/sync/domain/sync_type.h"
#include "features/sync/presentation/sync_dialog.h"

#include <QApplication>
#include <QTest>

namespace zorv {
namespace {

using namespace std::chrono_literals;
using test::click;
using test::expectSeen;
using test::OutsideGateway;

// Reuses MarkupSweep's setup (a till for one language and screen size, with every markup record
// stored and settled) under its own suite name, so these tests are instantiated on their own
// below.
class MarkupScreens : public test::MarkupSweep { };

// Digits as the keyboard gives them to whatever has the focus, each past the keypads' guard
// against presses the cashier could not yet see.
void typeDigits(test::TillStage& till, const QString& digits)
{
    // Each character becomes Qt::Key_0 plus its offset from '0', so only digits map to keys: '7'
    // gives Key_7, while a letter would give an unrelated key.
    for (const QChar c : digits) {
        // The clock moves past the keypad's guard before every press; a press that came sooner
        // would be dropped.
        till.advance(ShiftKeyboardWidget::kGuardMs);
        // With nothing focused, the press goes to the window, which keeps the click from getting a
        // null target.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &till.window(),
            static_cast<Qt::Key>(Qt::Key_0 + (c.unicode() - '0')));
        // Pending events are handled before the next press, so each digit lands before the clock
        // moves again.
        test::drainEvents();
    }
}

TEST_P(MarkupScreens, TheCashBoxChoiceShowsTheBackOfficesTextsAsWritten)
{
    OutsideGateway gateway;
    // Every path that starts with /cash-boxes is refused with the back office's markup, so loading
    // the cash boxes fails and the page shows that message.
    gateway.refusing = {{"/cash-boxes", markup.backOffice.toStdString()}};
    ScopedApiBackend scoped(gateway);
    auto* page = new ChooseCashBoxPage;
    spawn(AppNavigation::push(page));
    till.settle();
    // The fail view exists only if the refusal reached the page; without it, the retry below has
    // nothing to press.
    ASSERT_NE(page->failView(), nullptr);
    expectSeen(sweep(QStringLiteral("cash_box_refused")), {markup.backOffice},
        "the cash-box choice's failure");

    // With no refusals left, the retried load gets the gateway's plain success reply.
    gateway.refusing.clear();
    click(page->failView()->retryButton()->tap());
    till.settle();
    ASSERT_NE(page->cashBoxField(), nullptr);
    // A mock cash box gets the markup name and is chosen through the bloc, so the field shows it
    // without the list being loaded.
    CashBoxModel cashBox = CashBoxModel::empty().getMock(0);
    cashBox.name = markup.cashBox.toStdString();
    page->bloc().add(ChooseCashBoxChooseEvent {cashBox});
    till.settle();
    expectSeen(sweep(QStringLiteral("cash_box_choice")), {markup.cashBox}, "the chosen cash box");
    // Clicking the field's frame opens the cash-box list, which is checked only for how it reads
    // markup, with no expected text.
    click(page->cashBoxField()->frame());
    till.settle();
    sweep(QStringLiteral("cash_box_list"));
}

TEST_P(MarkupScreens, TheAccessScreenAndTheStartingCashShowEveryTextAsWritten)
{
    OutsideGateway gateway;
    // Only the opening of a shift is refused, so the menu and PIN steps go through and the failure
    // shows on the starting-cash keypad.
    gateway.replies["/shifts/open"] = OutsideGateway::refusal(markup.backOffice.toStdString());
    ScopedApiBackend scoped(gateway);
    // With no shift open, choosing to sell leads to the PIN and then to the starting cash.
    Pref::setBool(PrefKeys::shift_opened, false);
    spawn(AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::accessLevel)));
    till.settle();
    auto* access = test::topRoute<AccessLevelPage>(till.navigator());
    ASSERT_NE(access, nullptr);
    sweep(QStringLiteral("access_menu"));

    auto* menu = access->view()->findChild<AccessLevel*>();
    ASSERT_NE(menu, nullptr);
    click(menu->button(AccessLevelEnum::sell));
    till.settle();
    sweep(QStringLiteral("access_pin"));
    // The PIN is typed digit by digit, exactly as accessPin returns it.
    typeDigits(till, QString::fromStdString(accessPin()));
    till.advance(500ms); // the keypad's first pause
    auto* keypad = access->view()->findChild<OpenShiftLevel*>();
    ASSERT_NE(keypad, nullptr);
    // The keypad must show its keys before the starting cash can be typed.
    ASSERT_TRUE(keypad->showsKeys());
    sweep(QStringLiteral("starting_cash"));
    // A starting cash of 700 is typed, then opening is pressed, which reaches the refused
    // /shifts/open.
    typeDigits(till, QStringLiteral("700"));
    click(keypad->openButton()->tap());
    till.settle();
    // The visible failure message shows that the refusal arrived before the screen is swept.
    ASSERT_TRUE(keypad->failureMessage()->isVisible());
    expectSeen(sweep(QStringLiteral("starting_cash_refused")), {markup.backOffice},
        "the opening's refusal");
}

TEST_P(MarkupScreens, TheReportsAndTheShiftCloseShowEveryTextAsWritten)
{
    OutsideGateway gateway;
    // The refused path names shift 41, which is the shift key set two lines below; closing any
    // other shift would succeed.
    gateway.replies["/shifts/41/close"] = OutsideGateway::refusal(markup.backOffice.toStdString());
    ScopedApiBackend scoped(gateway);
    Pref::setBool(PrefKeys::shift_opened, true);
    Pref::setInt(PrefKeys::curents_shift_key, 41);
    auto orders = NuskBoxes::getOrders();
    // Every stored order is marked as uploaded before the reports open.
    for (const store::Key& key : orders.keys()) {
        orders.put(key, orders.get(key)->copyWith({.isUploaded = true}));
    }
    // The X report and then the Z report are each pushed with the stack cleared, so each sweep
    // sees one report alone.
    for (const auto& [type, name] : {std::pair {ReportType::xReport, QStringLiteral("x_report")},
             std::pair {ReportType::zReport, QStringLiteral("z_report")}}) {
        spawn(AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::report, type)));
        till.settle();
        ASSERT_NE(test::topRoute<ReportPage>(till.navigator()), nullptr);
        // The employee comes from currentShiftOpenedByWhom and the cashier from
        // current_cashier_name, both stored with markup.
        expectSeen(sweep(name), {markup.employee, markup.cashier},
            "who opened the shift and the bottom bar");
    }

    // After the loop the top route is the Z report, and its close button opens the shift-close
    // page.
    click(test::topRoute<ReportPage>(till.navigator())->closeShiftButton()->tap());
    till.settle();
    auto* close = test::topRoute<CloseShiftPage>(till.navigator());
    ASSERT_NE(close, nullptr);
    sweep(QStringLiteral("close_shift"));
    // A single digit is typed as the counted cash before pressing close, which reaches the refused
    // close path.
    typeDigits(till, QStringLiteral("9"));
    click(close->closeButton()->tap());
    till.settle();
    ASSERT_TRUE(close->showsFailure());
    expectSeen(
        sweep(QStringLiteral("close_shift_refused")), {markup.backOffice}, "the close's refusal");
}

TEST_P(MarkupScreens, TheCommentAndTheClientsOfThePaymentShowEveryTextAsWritten)
{
    OutsideGateway gateway;
    ScopedApiBackend scoped(gateway);
    SellPage* sell = openSell();
    ASSERT_NE(sell, nullptr);
    // Product 2 (the bold name without the image) goes into the basket so that the payment screen
    // can open.
    sell->bloc().add(SellProductPressedEvent {*NuskBoxes::getProducts().get(store::Key(2))});
    till.settle();
    sell->bloc().add(SellGoToPaymentPageEvent {});
    till.settle();
    auto* payment = test::topRoute<PaymentPage>(till.navigator());
    ASSERT_NE(payment, nullptr);

    // A typed comment, kept and shown again.
    click(payment->commentButton());
    auto* comment = test::topRoute<CommentDialog>(till.navigator());
    ASSERT_NE(comment, nullptr);
    // The typed markup is entered and Return keeps it; reopening the dialog below shows the kept
    // comment.
    test::type(comment->field(), markup.typed);
    test::key(comment->field(), Qt::Key_Return);
    till.settle();
    click(payment->commentButton());
    ASSERT_NE(test::topRoute<CommentDialog>(till.navigator()), nullptr);
    expectSeen(sweep(QStringLiteral("payment_comment")), {markup.typed}, "the typed comment");
    // This pop closes the reopened comment dialog and returns to the payment screen.
    AppNavigation::pop();
    till.settle();

    // The stored clients, a search typed with markup, then the form: a refusal, a typed name.
    click(payment->clientSearchButton());
    till.settle();
    auto* search = test::topRoute<ClientSearchDialog>(till.navigator());
    ASSERT_NE(search, nullptr);
    expectSeen(sweep(QStringLiteral("client_search")), {markup.client}, "the client list");
    // A raw "<b>" is typed as the search, which must show in the field as written; the stored
    // client "<b>Ali</b>" holds those characters literally and stays listed.
    test::type(search->searchField(), QStringLiteral("<b>"));
    // One second of clock lets a delayed search run before the sweep.
    till.advance(1s);
    expectSeen(sweep(QStringLiteral("client_search_typed")), {QStringLiteral("<b>"), markup.client},
        "the client search");

    // Creating a client is refused, so the first save shows the back office's markup in the form.
    gateway.replies[ClientUseCase::kCreatePath]
        = OutsideGateway::refusal(markup.backOffice.toStdString());
    click(search->addButton());
    till.settle();
    auto* form = test::topRoute<ClientCreateDialog>(till.navigator());
    ASSERT_NE(form, nullptr);
    // Nine digits of a phone, a typed markup name and the surname fill the form; choosing the
    // gender through the bloc completes it.
    test::type(form->phoneField(), QStringLiteral("909998877"));
    test::type(form->nameField(), markup.typed);
    test::type(form->surnameField(), markup.surname);
    form->bloc().add(CreateClientChooseEvent {.gender = GenderEnum::female});
    till.settle();
    expectSeen(
        sweep(QStringLiteral("client_create")), {markup.typed, markup.surname}, "the typed name");
    click(form->saveButton()->tap());
    till.settle();
    ASSERT_TRUE(form->showsFailure());
    expectSeen(sweep(QStringLiteral("client_create_refused")), {markup.backOffice},
        "the creation's refusal");

    // The second save answers with the new client; its phone is "998" followed by the nine typed
    // digits, and its names carry the markup.
    ResponseModel created = ResponseModel::successReply();
    created.data = Json {{"client",
        Json {{"id", 50}, {"name", markup.typed.toStdString()},
            {"surname", markup.surname.toStdString()}, {"phone", "998909998877"}}}};
    gateway.replies[ClientUseCase::kCreatePath] = created;
    AppNavigation::pop(); // the barrier closes the refused form
    till.settle();
    click(search->addButton());
    till.settle();
    form = test::topRoute<ClientCreateDialog>(till.navigator());
    ASSERT_NE(form, nullptr);
    test::type(form->phoneField(), QStringLiteral("909998877"));
    test::type(form->nameField(), markup.typed);
    form->bloc().add(CreateClientChooseEvent {.gender = GenderEnum::female});
    till.settle();
    click(form->saveButton()->tap());
    till.settle();
    // A successful save closes the form and leaves the same search dialog on top, now listing the
    // created client.
    ASSERT_EQ(test::topRoute<ClientSearchDialog>(till.navigator()), search);
    expectSeen(sweep(QStringLiteral("client_created")), {markup.typed}, "the created client");

    // The chosen client in the payment's bottom bar.
    ResponseModel withClient = ResponseModel::successReply();
    // Choosing client 50 fetches /clients/50, whose reply carries the markup names that the
    // payment's bottom bar then shows.
    withClient.data["client"] = Json {{"id", 50}, {"name", markup.typed.toStdString()},
        {"surname", markup.surname.toStdString()}};
    gateway.replies["/clients/50"] = withClient;
    ClientListView* list = search->list();
    // A click at the centre of the first row's rectangle chooses that client as a cashier's tap
    // would.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
        list->visualRect(list->model()->index(0, 0)).center());
    till.advance(1s);
    till.settle();
    // The search dialog closes after the choice and the same payment page must be on top again.
    ASSERT_EQ(test::topRoute<PaymentPage>(till.navigator()), payment);
    sweep(QStringLiteral("payment_client"));
}

TEST_P(MarkupScreens, TheSyncDialogShowsItsFailuresAsWritten)
{
    OutsideGateway gateway;
    // Only the brands step of the sync is refused; the other paths get success, so exactly one
    // failure row appears.
    gateway.refusing = {{"/cash-boxes/brands", markup.backOffice.toStdString()}};
    ScopedApiBackend scoped(gateway);
    ASSERT_NE(openSell(), nullptr);
    // The dialog's task is held here and started, rather than spawned, so it lives as long as the
    // test.
    test::Awaited shown;
    shown.start(appShowDialog(
        PageRegistry::create(AppPage::syncDialog, SyncType::partially), &till.window()));
    till.settle();
    auto* dialog = till.window().findChild<SyncDialog*>();
    ASSERT_NE(dialog, nullptr);
    sweep(QStringLiteral("sync_question"));
    // Return answers the sync question and starts the partial sync.
    test::key(dialog, Qt::Key_Return);
    // Each poll moves the clock 100 ms until the row for the failed brands step appears.
    ASSERT_TRUE(test::waitUntil([&] {
        till.advance(100ms);
        return dialog->findChild<QWidget*>(QStringLiteral("syncFailed_brands")) != nullptr;
    }));
    sweep(QStringLiteral("sync_failed_list"));
    // Clicking the failed row opens its detail, whose error text holds the back office's markup.
    click(dialog->findChild<QWidget*>(QStringLiteral("syncFailed_brands")));
    ASSERT_TRUE(test::waitUntil([&] {
        till.advance(100ms);
        return dialog->findChild<QWidget*>(QStringLiteral("syncErrorText")) != nullptr;
    }));
    expectSeen(
        sweep(QStringLiteral("sync_failed_detail")), {markup.backOffice}, "the sync's failure");
}

// Two languages times two screen indices give four runs, named by markupSweepName.
INSTANTIATE_TEST_SUITE_P(BothLanguages, MarkupScreens,
    ::testing::Combine(::testing::Values(test::kUzbek, test::kRussian), ::testing::Values(0, 1)),
    test::markupSweepName);

} // namespace
} // namespace zorv

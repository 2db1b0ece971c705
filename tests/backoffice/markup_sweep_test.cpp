// Texts from outside are shown as written on every screen: each record kind a screen shows
// holds markup (a line break, bold, an image of a local file at 3000 × 3000), and on every
// screen no label or tooltip reads it as rich text, nothing is laid out at the image's size,
// and each text shows with its tags, as written. Pictures of each screen in both languages.
#include "markup_sweep.h"

#include "app/accessibility/accessible_description.h"
#include "app/async/spawn.h"
#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"
#include "features/authentication/data/models/organization_model.h"
#include "features/authentication/presentation/pages/choose_organization_page.h"
#include "features/authentication/presentation/widgets/app_choose_field.h"
#include "features/client/data/models/client_model.h"
#include "features/common/presentation/widgets/app_summa_text_field/app_summa_text_field.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/custom_category/data/models/custom_category_model.h"
#include "features/finance/presentation/bloc/create_operation_bloc.h"
#include "features/finance/presentation/finance_dialogs.h"
#include "features/finance/presentation/finance_page.h"
#include "features/orders/presentation/order_action_dialogs.h"
#include "features/orders/presentation/orders_dialog.h"
#include "features/payment/data/models/payment_type_model.h"
#include "features/printing/data/models/printer_model.h"
#include "features/product_search/data/models/search_type_enum.h"
#include "features/sell/data/models/category_model.h"
#include "features/sell/data/models/product_model.h"
#include "features/sell/presentation/bloc/sell_bloc.h"
#include "features/sell/presentation/pages/sell_page.h"
#include "features/settings/presentation/settings_dialog.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextDocument>

#include <functional>

namespace zorv {
namespace {

using test::click;
using test::expectSeen;
using test::MarkupSweep;

TEST_P(MarkupSweep, TheSellScreenTheSearchAndThePaymentShowEveryTextAsWritten)
{
    SellPage* sell = openSell();
    ASSERT_NE(sell, nullptr);
    // The category and the local catalogue, both stored with markup, show on the sell screen
    // before anything is pressed.
    expectSeen(sweep(QStringLiteral("sell_categories")), {markup.category, markup.catalogue},
        "the categories and the local catalogues");

    // Pressing category 1 fills the grid with its products and puts its name in the breadcrumb.
    sell->bloc().add(SellCategoryPressedEvent {*NuskBoxes::getCategories().get(store::Key(1))});
    till.settle();
    const QStringList grid = sweep(QStringLiteral("sell_products"));
    expectSeen(grid, {markup.category, markup.product, markup.otherProduct},
        "the breadcrumb and the grid");

    // A stored order opened again: a tab with the client the back office sends, the lines in
    // the basket; then a product of the grid.
    test::RecordingGateway gateway;
    // The reply for /clients/5 carries the markup client and surname, matching the clientId given
    // to the order below.
    ResponseModel withClient = ResponseModel::successReply();
    withClient.data["client"] = Json {{"id", 5}, {"name", markup.client.toStdString()},
        {"surname", markup.surname.toStdString()}};
    gateway.replies["/clients/5"] = withClient;
    ScopedApiBackend scoped(gateway);
    // A stored order is taken from the box filled by storeRecords and reopened for editing with
    // client 5.
    OrderModel order = NuskBoxes::getOrders().values().toList().front();
    order.clientId = 5;
    sell->bloc().add(SellEditOrderEvent {order});
    till.settle();
    // Product 1, whose name holds the 3000 × 3000 image tag, is added to the basket for the
    // bottom-bar and basket sweep.
    sell->bloc().add(SellProductPressedEvent {*NuskBoxes::getProducts().get(store::Key(1))});
    till.settle();
    expectSeen(sweep(QStringLiteral("sell_basket")), {markup.product, markup.cashier},
        "the basket and the bottom bar");

    // The product search dialog opens by product name; "Choy" is the plain word inside product 1's
    // markup name.
    QWidget* search = PageRegistry::create(
        AppPage::productSearchDialog, std::any(SearchTypeEnum::byProductName));
    spawn(appShowDialog(search, &till.window()));
    till.settle();
    // The search text is typed only if the dialog has a line edit; otherwise the sweep runs on the
    // empty search.
    if (auto* field = search->findChild<QLineEdit*>()) {
        test::type(field, QStringLiteral("Choy"));
    }
    // One second of clock lets the delayed search list its results.
    till.advance(std::chrono::seconds(1));
    expectSeen(sweep(QStringLiteral("product_search")), {markup.product}, "the product search");
    // This pop closes the search dialog so that the payment opens from the sell screen.
    AppNavigation::pop();
    till.settle();

    sell->bloc().add(SellGoToPaymentPageEvent {});
    till.settle();
    expectSeen(sweep(QStringLiteral("payment")), {markup.paymentType}, "the payment screen");
}

TEST_P(MarkupSweep, TheOrdersTheRefundAndTheRemoteOrdersShowEveryTextAsWritten)
{
    // The orders dialog lists the sale stored with markup in its store, cashier, cash box, product
    // and payment names.
    auto* orders = till.showDialog<OrdersDialog>(AppPage::ordersDialog);
    ASSERT_NE(orders, nullptr);
    expectSeen(sweep(QStringLiteral("orders")),
        {markup.store, markup.cashier, markup.cashBox, markup.product, markup.paymentType},
        "the orders dialog");

    ASSERT_NE(orders->refundButton(), nullptr);
    // The refund for the stored sale lists both of its lines, named with markup.
    click(orders->refundButton()->tap());
    till.settle();
    auto* refund = test::topRoute<RefundDialog>(till.navigator());
    ASSERT_NE(refund, nullptr);
    expectSeen(sweep(QStringLiteral("refund")), {markup.product, markup.otherProduct},
        "the refund dialog");
    click(refund->closeButton());
    till.settle();

    // Sorting by new orders shows the remote order stored with markup in its text.
    click(orders->sortButton(OrderSortType::newOrders));
    till.settle();
    expectSeen(sweep(QStringLiteral("remote_orders")), {markup.remoteOrder}, "the remote orders");
}

TEST_P(MarkupSweep, TheFinanceFailureThePrintersAndTheChoosersShowEveryTextAsWritten)
{
    test::RecordingGateway gateway;
    // The refusal carries the markup message and sets no error code, and it answers the
    // create-operation path.
    ResponseModel refusal;
    refusal.success = false;
    refusal.error.message = markup.backOffice.toStdString();
    gateway.replies[CreateOperationUseCase::path] = refusal;
    ScopedApiBackend scoped(gateway);
    QWidget* finance = PageRegistry::create(AppPage::finance);
    spawn(AppNavigation::push(finance));
    till.settle();
    auto* page = qobject_cast<FinancePage*>(finance);
    ASSERT_NE(page, nullptr);
    click(page->incomeButton());
    till.settle();
    auto* income = test::topRoute<IncomeActionDialog>(till.navigator());
    ASSERT_NE(income, nullptr);
    test::type(income->amountField(), QStringLiteral("15000"));
    click(income->saveButton()->tap());
    // Saving runs asynchronously, so the test waits for the info dialog instead of settling once.
    ASSERT_TRUE(test::waitUntil(
        [&] { return test::topRoute<AppInfoDialog>(till.navigator()) != nullptr; }));
    expectSeen(
        sweep(QStringLiteral("finance_refused")), {markup.backOffice}, "the finance failure");
    // OK closes the info dialog, and the pop then closes the income dialog.
    click(test::topRoute<AppInfoDialog>(till.navigator())->okButton()->tap());
    till.settle();
    AppNavigation::pop();
    till.settle();
    // The outgoing dialog tells the back office's refusal in its own text.
    click(page->outcomeButton());
    till.settle();
    auto* outgoing = test::topRoute<OutputProductsFinanceDialog>(till.navigator());
    ASSERT_NE(outgoing, nullptr);
    test::type(outgoing->amountField(), QStringLiteral("1250"));
    click(outgoing->saveButton()->tap());
    // The outgoing dialog keeps the refusal in its own text, so the test waits for the bloc's
    // failure state.
    ASSERT_TRUE(test::waitUntil(
        [&] { return outgoing->bloc().state().status == SubmissionStatus::failure; }));
    expectSeen(sweep(QStringLiteral("finance_outgoing_refused")), {markup.backOffice},
        "the outgoing dialog's failure");
    // Two pops close the outgoing dialog and the finance page pushed above.
    AppNavigation::pop();
    AppNavigation::pop();
    till.settle();

    // The settings dialog lists the saved printer, whose name and comments hold markup.
    auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
    ASSERT_NE(settings, nullptr);
    expectSeen(sweep(QStringLiteral("printers")), {markup.printer}, "the saved printers");
    AppNavigation::pop();
    till.settle();

    // One organization with one store, both named with markup, feed the chooser directly.
    OrganizationModel organization;
    organization.id = 1;
    organization.legalName = markup.organization.toStdString();
    StoreRolePositionModel store;
    store.store.id = 3;
    store.store.name = markup.store.toStdString();
    organization.stores = {store};
    auto* choose = new ChooseOrganizationPage({organization});
    spawn(AppNavigation::push(choose));
    till.settle();
    expectSeen(sweep(QStringLiteral("organization_choice")), {markup.organization, markup.store},
        "the organization and store choosers");
    // Clicking the organization field's frame opens its list.
    click(choose->organizationField()->frame());
    till.settle();
    expectSeen(
        sweep(QStringLiteral("organization_list")), {markup.organization}, "the organization list");
}

// As for the screens suite, there are four runs: both languages at both screen sizes.
INSTANTIATE_TEST_SUITE_P(BothLanguages, MarkupSweep,
    ::testing::Combine(::testing::Values(test::kUzbek, test::kRussian), ::testing::Values(0, 1)),
    test::markupSweepName);

} // namespace
} // namespace zorv

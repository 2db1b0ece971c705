// Texts from outside are shown as written on every screen: each record kind a screen shows
// holds markup (a line break, bold, an image of a local file at 3000 × 3000), and on every
// screen no label or tooltip reads it as rich text, nothing is laid out at the image's size,
// and each text shows with its tags, as written. Pictures of each screen in both languages.
#include "backoffice_stage.h"
#include "orders_stage.h"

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
using test::TillStage;

// A picture on disk that a label reading its text as markup would load and lay out at the
// size the tag asks for.
QString bigPicture(const std::filesystem::path& folder)
{
    const QString path = QString::fromStdString((folder / "big.png").string());
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(path);
    return path;
}

// The markup each record kind holds.
struct Markup {
    QString product; // an image tag and a line break
    QString otherProduct;
    QString category;
    QString client;
    QString surname;
    QString paymentType;
    QString organization;
    QString store;
    QString cashBox;
    QString cashier;
    QString printer;
    QString comment;
    QString remoteOrder;
    QString backOffice;
    QString catalogue; // a local catalogue the cashier named

    explicit Markup(const QString& picture)
        : product(QStringLiteral("<img src=\"%1\" width=\"3000\" height=\"3000\">Choy<br>1L")
                      .arg(picture))
        , otherProduct(QStringLiteral("<b>Non</b> & <i>sut</i>"))
        , category(QStringLiteral("Suv<br>1L"))
        , client(QStringLiteral("<b>Ali</b>"))
        , surname(QStringLiteral("<i>Valiyev</i>"))
        , paymentType(QStringLiteral("<u>Naqd</u>"))
        , organization(QStringLiteral("<h1>Tashkilot</h1>"))
        , store(QStringLiteral("<s>Chilonzor</s><br>2"))
        , cashBox(QStringLiteral("<big>Kassa</big>"))
        , cashier(QStringLiteral("<b>Dilnoza</b>"))
        , printer(QStringLiteral("<b>Printer</b><br>1"))
        , comment(QStringLiteral("<h2>Izoh</h2>"))
        , remoteOrder(QStringLiteral("Stol <b>4</b>"))
        , backOffice(QStringLiteral("<font color=\"red\">Kassa</font><br>yopiq"))
        , catalogue(QStringLiteral("<b>Katalog</b>"))
    { }

    QStringList all() const
    {
        return {product, otherProduct, category, client, surname, paymentType, organization, store,
            cashBox, cashier, printer, comment, remoteOrder, backOffice, catalogue};
    }
};

// What a label shows: its text as written, or what its markup renders to.
QString rendered(const QString& text, bool rich)
{
    if (!rich) {
        return text;
    }
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

bool readsAsRich(const QLabel* label)
{
    return label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// Every text under the root that shows one of the records' texts shows it as written: a label
// or a tooltip holding it (or its escaped form) renders it with its tags; no label is laid out
// at the picture's size. Returns what the screen shows, for the caller to look for its data.
QStringList expectShownAsWritten(QWidget* root, const QStringList& data, const QString& screen)
{
    SCOPED_TRACE(screen.toStdString());
    QStringList shown;
    const auto check = [&](const QString& raw, bool rich, const QString& what) {
        const QString seen = rendered(raw, rich);
        shown << seen;
        for (const QString& d : data) {
            if (raw.contains(d) || raw.contains(d.toHtmlEscaped())) {
                EXPECT_TRUE(seen.contains(d))
                    << what.toStdString() << " reads \"" << d.toStdString()
                    << "\" as markup and shows \"" << seen.toStdString() << "\"";
            }
        }
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets << root;
    for (QWidget* w : widgets) {
        const QString where = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ')
            + w->objectName();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // A label left to guess its format would take the next text that looks like
            // markup for it: each says whether it is plain or rich.
            EXPECT_NE(label->textFormat(), Qt::AutoText)
                << "the label " << where.toStdString() << " guesses its format";
            check(label->text(), readsAsRich(label), QStringLiteral("the label ") + where);
            if (!label->text().isEmpty()) {
                EXPECT_LT(label->sizeHint().height(), 1000)
                    << "the label " << where.toStdString() << " lays out \""
                    << label->text().toStdString() << "\"";
            }
        }
        if (!w->toolTip().isEmpty()) {
            check(w->toolTip(), Qt::mightBeRichText(w->toolTip()),
                QStringLiteral("the tooltip of ") + where);
        }
        if (auto* text = qobject_cast<AppBaseText*>(w)) {
            shown << text->text();
        }
        if (auto* field = qobject_cast<QLineEdit*>(w)) {
            shown << field->text();
        }
    }
    // Painted rows and cells say what they show to the accessibility layer.
    std::function<void(QAccessibleInterface*, int)> visit
        = [&](QAccessibleInterface* iface, int depth) {
              if (!iface || depth > 40) {
                  return;
              }
              shown << iface->text(QAccessible::Name) << iface->text(QAccessible::Description);
              for (int i = 0; i < iface->childCount(); ++i) {
                  visit(iface->child(i), depth + 1);
              }
          };
    visit(QAccessible::queryAccessibleInterface(root), 0);
    return shown;
}

// Each of the texts is seen on the screen, as written.
void expectSeen(const QStringList& shown, const QStringList& texts, const QString& screen)
{
    for (const QString& t : texts) {
        EXPECT_TRUE(std::any_of(
            shown.cbegin(), shown.cend(), [&](const QString& s) { return s.contains(t); }))
            << screen.toStdString() << " does not show \"" << t.toStdString() << "\" as written";
    }
}

ProductModel product(std::int64_t id, const QString& name, std::string barcode)
{
    ProductModel p = ProductModel().getMock(id);
    p.id = id;
    p.name = name.toStdString();
    p.barcode = std::move(barcode);
    ProductStoreModel s = p.productStore;
    s.price = 1250000;
    s.stock = 20;
    p.productStore = s;
    p.box = BoxModel::empty();
    return p;
}

// The records of every kind, stored as the back office would deliver them.
void storeRecords(const Markup& m)
{
    Pref::setString(PrefKeys::current_cashier_name, m.cashier.toStdString());
    Pref::setString(PrefKeys::current_store_name, m.store.toStdString());
    Pref::setString(PrefKeys::cashBoxName, m.cashBox.toStdString());
    Pref::setBool(PrefKeys::askForCount, false);
    auto products = NuskBoxes::getProducts();
    products.put(store::Key(1), product(1, m.product, "4601"));
    products.put(store::Key(2), product(2, m.otherProduct, "4602"));
    NuskBoxes::getCategories().put(
        store::Key(1), CategoryModel(1, m.category.toStdString(), nullptr, 2, {}));
    PaymentTypeModel cash = PaymentTypeModel().getMockList().front();
    cash.name = m.paymentType.toStdString();
    NuskBoxes::getPaymentTypes().put(store::Key(cash.id), cash);
    ClientModel client = ClientModel().getMock(5);
    client.name = m.client.toStdString();
    client.surname = m.surname.toStdString();
    NuskBoxes::getClients().put(store::Key(client.id), client);
    NuskBoxes::getPrinters().add(PrinterModel(m.printer.toStdString(), "ipp://localhost/x",
        m.printer.toStdString(), m.comment.toStdString(), m.comment.toStdString(), 80));
    NuskBoxes::getRemoteOrders().add(OrderFromSocketModel {77, 1, m.remoteOrder.toStdString()});
    NuskBoxes::getCustomCategories().put(
        store::Key(std::int64_t {1}), CustomCategoryModel(1, m.catalogue.toStdString(), {2}));

    OrderModel order = test::sale("ZV-0040", "finished", {Number(1), Number(2)});
    order.store.name = m.store.toStdString();
    order.cashier.name = m.cashier.toStdString();
    order.cashBox.name = m.cashBox.toStdString();
    order.clientFullName = (m.client + QLatin1Char(' ') + m.surname).toStdString();
    order.comment = m.comment.toStdString();
    order.items[0].productName = m.product.toStdString();
    order.items[1].productName = m.otherProduct.toStdString();
    order.payments[0].name = m.paymentType.toStdString();
    test::storeSales({order});
}

class MarkupSweep : public ::testing::TestWithParam<int> {
protected:
    MarkupSweep()
        : till(GetParam())
        , markup(bigPicture(till.dataFolder().parent_path()))
    {
        storeRecords(markup);
        till.settle();
    }

    // Checks the window as it is and saves its picture.
    QStringList sweep(const QString& screen)
    {
        till.settle();
        till.shot(QStringLiteral("markup_") + screen);
        return expectShownAsWritten(&till.window(), markup.all(), screen);
    }

    SellPage* openSell()
    {
        spawn(AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::sell)));
        till.settle();
        return qobject_cast<SellPage*>(AppNavigation::navigator().topRoute());
    }

    TillStage till;
    Markup markup;
};

TEST_P(MarkupSweep, TheSellScreenTheSearchAndThePaymentShowEveryTextAsWritten)
{
    SellPage* sell = openSell();
    ASSERT_NE(sell, nullptr);
    expectSeen(sweep(QStringLiteral("sell_categories")), {markup.category, markup.catalogue},
        "the categories and the local catalogues");

    sell->bloc().add(SellCategoryPressedEvent {*NuskBoxes::getCategories().get(store::Key(1))});
    till.settle();
    const QStringList grid = sweep(QStringLiteral("sell_products"));
    expectSeen(grid, {markup.category, markup.product, markup.otherProduct},
        "the breadcrumb and the grid");

    // A stored order opened again: a tab with the client the back office sends, the lines in
    // the basket; then a product of the grid.
    test::RecordingGateway gateway;
    ResponseModel withClient = ResponseModel::successReply();
    withClient.data["client"] = Json {{"id", 5}, {"name", markup.client.toStdString()},
        {"surname", markup.surname.toStdString()}};
    gateway.replies["/clients/5"] = withClient;
    ScopedApiBackend scoped(gateway);
    OrderModel order = NuskBoxes::getOrders().values().toList().front();
    order.clientId = 5;
    sell->bloc().add(SellEditOrderEvent {order});
    till.settle();
    sell->bloc().add(SellProductPressedEvent {*NuskBoxes::getProducts().get(store::Key(1))});
    till.settle();
    expectSeen(sweep(QStringLiteral("sell_basket")), {markup.product, markup.cashier},
        "the basket and the bottom bar");

    QWidget* search = PageRegistry::create(
        AppPage::productSearchDialog, std::any(SearchTypeEnum::byProductName));
    spawn(appShowDialog(search, &till.window()));
    till.settle();
    if (auto* field = search->findChild<QLineEdit*>()) {
        test::type(field, QStringLiteral("Choy"));
    }
    till.advance(std::chrono::seconds(1));
    expectSeen(sweep(QStringLiteral("product_search")), {markup.product}, "the product search");
    AppNavigation::pop();
    till.settle();

    sell->bloc().add(SellGoToPaymentPageEvent {});
    till.settle();
    expectSeen(sweep(QStringLiteral("payment")), {markup.paymentType}, "the payment screen");
}

TEST_P(MarkupSweep, TheOrdersTheRefundAndTheRemoteOrdersShowEveryTextAsWritten)
{
    auto* orders = till.showDialog<OrdersDialog>(AppPage::ordersDialog);
    ASSERT_NE(orders, nullptr);
    expectSeen(sweep(QStringLiteral("orders")),
        {markup.store, markup.cashier, markup.cashBox, markup.product, markup.paymentType},
        "the orders dialog");

    ASSERT_NE(orders->refundButton(), nullptr);
    click(orders->refundButton()->tap());
    till.settle();
    auto* refund = test::topRoute<RefundDialog>(till.navigator());
    ASSERT_NE(refund, nullptr);
    expectSeen(sweep(QStringLiteral("refund")), {markup.product, markup.otherProduct},
        "the refund dialog");
    click(refund->closeButton());
    till.settle();

    click(orders->sortButton(OrderSortType::newOrders));
    till.settle();
    expectSeen(sweep(QStringLiteral("remote_orders")), {markup.remoteOrder}, "the remote orders");
}

TEST_P(MarkupSweep, TheFinanceFailureThePrintersAndTheChoosersShowEveryTextAsWritten)
{
    test::RecordingGateway gateway;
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
    ASSERT_TRUE(test::waitUntil(
        [&] { return test::topRoute<AppInfoDialog>(till.navigator()) != nullptr; }));
    expectSeen(
        sweep(QStringLiteral("finance_refused")), {markup.backOffice}, "the finance failure");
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
    ASSERT_TRUE(test::waitUntil(
        [&] { return outgoing->bloc().state().status == SubmissionStatus::failure; }));
    expectSeen(sweep(QStringLiteral("finance_outgoing_refused")), {markup.backOffice},
        "the outgoing dialog's failure");
    AppNavigation::pop();
    AppNavigation::pop();
    till.settle();

    auto* settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
    ASSERT_NE(settings, nullptr);
    expectSeen(sweep(QStringLiteral("printers")), {markup.printer}, "the saved printers");
    AppNavigation::pop();
    till.settle();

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
    click(choose->organizationField()->frame());
    till.settle();
    expectSeen(
        sweep(QStringLiteral("organization_list")), {markup.organization}, "the organization list");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, MarkupSweep,
    ::testing::Values(test::kUzbek, test::kRussian), [](const ::testing::TestParamInfo<int>& info) {
        return info.param == test::kUzbek ? std::string("Uzbek") : std::string("Russian");
    });

} // namespace
} // namespace zorv

/*
 * Builds a tour of the till's screens for the test that checks that every visible text follows a
 * change of language. A TourStage starts a till on a stored set of records whose texts are plain
 * Latin words, behind a gateway that answers every request with success. tourStops() lists each
 * screen together with a function that reaches it through the stage's helpers, and
 * screen_languages_test.cpp runs every stop as one parameterised test. textsOnScreen() then walks
 * the accessibility tree under the top route and the route's visible widgets. It returns each
 * name, description, value, help text, action hint, label text, placeholder and tooltip, each
 * paired with the class and object name it came from.
 */
#pragma once

// Every screen and dialog of the till, each reached as a cashier reaches it on a till whose
// records hold plain Latin texts: the stops of a tour that checks what all of them share (their
// titles heard once, their names and texts in the screen's language).

#include "backoffice_stage.h"
#include "orders_stage.h"

#include "app/api/api_provider.h"
#include "app/async/spawn.h"
#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"
#include "features/access_level/domain/access_pin.h"
#include "features/access_level/presentation/access_level_page.h"
#include "features/access_level/presentation/bloc/access_bloc.h"
#include "features/access_level/presentation/widgets/access_level.h"
#include "features/authentication/domain/auth_use_case.h"
#include "features/authentication/domain/sample_organizations.h"
#include "features/authentication/presentation/pages/auth_page.h"
#include "features/authentication/presentation/pages/choose_cash_box_page.h"
#include "features/authentication/presentation/pages/choose_organization_page.h"
#include "features/authentication/presentation/widgets/auth_steps.h"
#include "features/client/data/models/client_model.h"
#include "features/client/domain/client_search_args.h"
#include "features/client/presentation/client_search_dialog.h"
#include "features/common/presentation/widgets/app_bar_icon_button.h"
#include "features/common/presentation/widgets/app_date_picker_sheet.h"
#include "features/common/presentation/widgets/buttons/app_add_new_button.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/phone_text_field/app_phone_text_field.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/common/presentation/widgets/yes_no_dialog/yes_no_dialog.h"
#include "features/custom_category/data/models/custom_category_model.h"
#include "features/custom_category/presentation/custom_categories_part.h"
#include "features/finance/presentation/finance_page.h"
#include "features/orders/data/models/order_from_socket_model.h"
#include "features/orders/presentation/bloc/orders_bloc.h"
#include "features/orders/presentation/order_action_dialogs.h"
#include "features/orders/presentation/orders_dialog.h"
#include "features/payment/data/models/payment_type_model.h"
#include "features/payment/presentation/payment_page.h"
#include "features/printing/data/models/printer_model.h"
#include "features/product_search/data/models/search_type_enum.h"
#include "features/report/domain/report_type.h"
#include "features/report/presentation/report_page.h"
#include "features/sell/data/models/category_model.h"
#include "features/sell/data/models/product_model.h"
#include "features/sell/presentation/bloc/sell_bloc.h"
#include "features/sell/presentation/pages/sell_app_bar_widget.h"
#include "features/sell/presentation/pages/sell_page.h"
#include "features/settings/presentation/bloc/settings_bloc.h"
#include "features/settings/presentation/settings_content.h"
#include "features/settings/presentation/settings_dialog.h"
#include "features/settings/presentation/settings_widgets.h"
#include "features/sync/domain/sync_type.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace zorv::test {

// What the records and the cashier's typing hold: plain texts in Latin letters that read the
// same in both languages, so whatever a screen shows in the other script is its own text.
inline const QStringList& tourRecordTexts()
{
    // The static list is built once and shared by every stop. ownText removes each entry from a
    // screen's text in list order. For example, "ZV-0040" loses "ZV-" and leaves "0040", which has
    // no letters in either script. "Delta" and "Epsilon" are listed separately because the client
    // record stores them as name and surname. "finished" and "new" are the statuses handed to the
    // two sales.
    static const QStringList texts = {QStringLiteral("Alpha Tea"), QStringLiteral("Beta Bread"),
        QStringLiteral("Gamma Drinks"), QStringLiteral("Delta"), QStringLiteral("Epsilon"),
        QStringLiteral("Zeta Cash"), QStringLiteral("Eta Printer"), QStringLiteral("Theta note"),
        QStringLiteral("Table Iota"), QStringLiteral("Kappa List"), QStringLiteral("Lambda Store"),
        QStringLiteral("Mu Box"), QStringLiteral("Nu Cashier"),
        // the sample sales and the fixed back office's own records
        QStringLiteral("Non 1"), QStringLiteral("Non 2"), QStringLiteral("Naqd"),
        QStringLiteral("Chilonzor"), QStringLiteral("Dilnoza"), QStringLiteral("Kassa 1"),
        QStringLiteral("Organization legal name"), QStringLiteral("Organization name"),
        QStringLiteral("Store name"), QStringLiteral("CashBox model"),
        QStringLiteral("Employee name"), QStringLiteral("not initialized organizationLegalName"),
        QStringLiteral("ZV-"), QStringLiteral("finished"), QStringLiteral("new")};
    return texts;
}

// Builds a product whose name and barcode are given by the caller. Both price and priceText are
// set, and every other text on the product is digits. The stock of 20 leaves room for the one unit
// that the sell and payment stops add.
inline ProductModel tourProduct(std::int64_t id, const QString& name, std::string barcode)
{
    ProductModel p = ProductModel().getMock(id);
    p.id = id;
    p.name = name.toStdString();
    p.barcode = std::move(barcode);
    ProductStoreModel s = p.productStore;
    s.price = 1250050;
    s.priceText = "12 500.50";
    s.stock = 20;
    p.productStore = s;
    p.box = BoxModel::empty();
    return p;
}

// The records of every kind the screens show, as the back office would deliver them.
inline void storeTourRecords()
{
    // The cashier, store and cash-box names come from tourRecordTexts, so the places that show
    // them have nothing left to check once the records are removed.
    Pref::setString(PrefKeys::current_cashier_name, "Nu Cashier");
    Pref::setString(PrefKeys::current_store_name, "Lambda Store");
    Pref::setString(PrefKeys::cashBoxName, "Mu Box");
    // Set to false so that pressing a product adds it without asking for a count. The quantity
    // stop sets it back to true to reach that dialog.
    Pref::setBool(PrefKeys::askForCount, false);
    auto products = NuskBoxes::getProducts();
    // Key 1 is the product that payment() and the sell and quantity stops fetch with
    // get(store::Key(1)). Its barcode is 4601.
    products.put(store::Key(1), tourProduct(1, QStringLiteral("Alpha Tea"), "4601"));
    products.put(store::Key(2), tourProduct(2, QStringLiteral("Beta Bread"), "4602"));
    NuskBoxes::getCategories().put(store::Key(1), CategoryModel(1, "Gamma Drinks", nullptr, 2, {}));
    // The first mock payment type is renamed and stored under its own id, so its name is the only
    // text that changes.
    PaymentTypeModel cash = PaymentTypeModel().getMockList().front();
    cash.name = "Zeta Cash";
    NuskBoxes::getPaymentTypes().put(store::Key(cash.id), cash);
    ClientModel client = ClientModel().getMock(5);
    client.name = "Delta";
    client.surname = "Epsilon";
    NuskBoxes::getClients().put(store::Key(client.id), client);
    // Every text given to this printer record is in tourRecordTexts, so the printers section shows
    // only record texts besides its own.
    NuskBoxes::getPrinters().add(PrinterModel(
        "Eta Printer", "ipp://localhost/x", "Eta Printer", "Theta note", "Theta note", 80));
    NuskBoxes::getRemoteOrders().add(OrderFromSocketModel {77, 1, "Table Iota"});
    NuskBoxes::getCustomCategories().put(
        store::Key(std::int64_t {1}), CustomCategoryModel(1, "Kappa List", {2}));
    // Two sales, numbered ZV-0040 and ZV-0041, give the orders dialog one finished sale and one
    // new sale to list.
    storeSales(
        {sale("ZV-0040", "finished", {Number(1), Number(2)}), sale("ZV-0041", "new", {Number(3)})});
}

// The till of a tour: the program on its own folder, the records stored, a back office that
// answers every request with success unless a stop sets its answer.
class TourStage {
public:
    // Members are built in declaration order: gateway, then scoped, then till. The backend is
    // therefore in place before the till starts, and it is removed only after the till is gone.
    // Records are stored after the till exists and are then settled so the first screen sees them.
    explicit TourStage(int language = kUzbek)
        : till(language)
    {
        storeTourRecords();
        till.settle();
    }

    QWidget* top() const
    {
        // routeWidgets lists the routes from the bottom up, so the last entry is the one on top.
        // An empty stack gives nullptr.
        const auto routes = till.navigator().routeWidgets();
        return routes.isEmpty() ? nullptr : routes.back();
    }
    // Returns nullptr when the top route is of another type, which is what the stops' ASSERT_NE
    // checks catch.
    template <class W> W* top() const { return qobject_cast<W*>(top()); }
    int routes() const { return static_cast<int>(till.navigator().routeWidgets().size()); }

    void push(QWidget* page)
    {
        // spawn starts the navigation, and settle() lets it finish before the caller looks at the
        // top route.
        spawn(AppNavigation::push(page));
        till.settle();
    }
    void pushAlone(QWidget* page)
    {
        // Used by every screen opener below, so each stop builds its screen by a fresh
        // pushAndRemoveUntil rather than on top of a previous stop's push.
        spawn(AppNavigation::pushAndRemoveUntil(page));
        till.settle();
    }
    void dialog(QWidget* dialog)
    {
        // Shows the dialog over the till's window. The dialog then becomes the top route that
        // top() and topElement() see.
        spawn(appShowDialog(dialog, &till.window()));
        till.settle();
    }
    void click(QWidget* widget)
    {
        // A null widget ends this helper with a fatal failure before any click. The calling stop's
        // later steps still run unless it checks HasFatalFailure.
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
        till.settle();
    }
    // Keys as the keyboard delivers them to whatever has the focus, each past the keypads'
    // guard against presses the cashier could not yet see.
    void typeDigits(const QString& digits)
    {
        // Each character maps to a key through its code minus '0', so '7' becomes Qt::Key_0 + 7,
        // which is Qt::Key_7. Only digit strings give digit keys.
        for (const QChar c : digits) {
            // The 400 ms before every key carries each press past the keypads' guard named above.
            // Without it, the second digit of a PIN would arrive inside the guard.
            till.advance(std::chrono::milliseconds(400));
            QWidget* target = QApplication::focusWidget();
            // Keys go to the focus widget, the way a keyboard delivers them. When nothing has
            // focus, they go to the window.
            QTest::keyClick(target ? target : &till.window(),
                static_cast<Qt::Key>(Qt::Key_0 + (c.unicode() - '0')));
            drainEvents();
        }
        till.settle();
    }
    void key(QWidget* widget, Qt::Key key)
    {
        QTest::keyClick(widget, key);
        till.settle();
    }

    SellPage* sell()
    {
        pushAlone(PageRegistry::create(AppPage::sell));
        return top<SellPage>();
    }
    // The sell screen with the first product in its basket, then F5's payment screen.
    PaymentPage* payment()
    {
        // Returns nullptr when the sell screen did not come up, so the stops' ASSERT_NE reports
        // the missing screen rather than a crash on page->bloc().
        SellPage* page = sell();
        if (!page) {
            return nullptr;
        }
        // Sends the events the product button and F5 would raise, rather than pressing them. Each
        // event is settled so the basket holds product 1 before the payment page is requested.
        page->bloc().add(SellProductPressedEvent {*NuskBoxes::getProducts().get(store::Key(1))});
        till.settle();
        page->bloc().add(SellGoToPaymentPageEvent {});
        till.settle();
        return top<PaymentPage>();
    }
    AuthPage* signIn()
    {
        pushAlone(PageRegistry::create(AppPage::auth));
        return top<AuthPage>();
    }
    AccessLevelPage* access()
    {
        pushAlone(PageRegistry::create(AppPage::accessLevel));
        return top<AccessLevelPage>();
    }
    SettingsDialog* settings()
    {
        // The settings dialog is shown over the access screen, which is where a cashier reaches
        // it.
        pushAlone(PageRegistry::create(AppPage::accessLevel));
        dialog(PageRegistry::create(AppPage::settingsDialog));
        return top<SettingsDialog>();
    }
    OrdersDialog* orders()
    {
        // The orders dialog is shown over the sell screen, with the two stored sales to list.
        sell();
        dialog(PageRegistry::create(AppPage::ordersDialog));
        return top<OrdersDialog>();
    }

    // Records every request, and answers it from its replies map when a stop has set an entry. The
    // sign_in_failed stop does this for AuthUseCase::kGetMePath.
    RecordingGateway gateway;
    ScopedApiBackend scoped {gateway};
    TillStage till;
};

struct TourStop {
    // Names the test instance through tourStopName and the screenshots tour_<name>_<language>.
    const char* name;
    // Shown as a dialog over the window, named by its title.
    bool dialog;
    // Opens the screen as a cashier does and leaves it on top.
    std::function<void(TourStage&)> open;
    // The texts this screen shows the same in both languages (given once for both).
    QStringList sameInBoth = {};
};

// gtest calls this to print a parameter in failure messages, so a failing stop is named rather
// than dumped byte by byte.
inline void PrintTo(const TourStop& stop, std::ostream* os)
{
    *os << stop.name;
}

// A failed reply with a message and code 400. The page decides what to show for it.
inline ResponseModel tourRefusal(const std::string& message)
{
    ResponseModel reply;
    reply.success = false;
    reply.error.message = message;
    reply.error.code = 400;
    return reply;
}

inline std::vector<TourStop> tourStops()
{
    using namespace std::chrono_literals;
    std::vector<TourStop> stops;
    // Captures stops by reference and moves the opener in, so each add() appends one stop in the
    // order below. The screenshots and test instances follow that order.
    const auto add = [&](const char* name, bool dialog, std::function<void(TourStage&)> open,
                         QStringList same = {}) {
        stops.push_back({name, dialog, std::move(open), std::move(same)});
    };

    // Sign-in, each step; the organization and cash-box choices; the first download.
    add("sign_in_phone", false, [](TourStage& t) { ASSERT_NE(t.signIn(), nullptr); });
    // With every request answered with success, Enter on the phone field moves the page to the
    // code step. The 500 ms advance lets that step come up before the check.
    add("sign_in_code", false, [](TourStage& t) {
        AuthPage* page = t.signIn();
        ASSERT_NE(page, nullptr);
        t.key(page->phoneStep()->field(), Qt::Key_Return);
        t.till.advance(500ms);
        ASSERT_NE(page->smsCodeStep(), nullptr);
    });
    add("sign_in_password", false, [](TourStage& t) {
        AuthPage* page = t.signIn();
        ASSERT_NE(page, nullptr);
        t.key(page->phoneStep()->field(), Qt::Key_Return);
        t.till.advance(500ms);
        t.key(page->smsCodeStep()->field(), Qt::Key_Return);
        t.till.advance(500ms);
        ASSERT_NE(page->passwordStep(), nullptr);
    });
    // The phone and code steps pass as in the stops above. The password step then sends the
    // request whose reply is the refusal, and its error widget is what gets checked.
    add("sign_in_failed", false, [](TourStage& t) {
        // A failure whose text the page itself chooses: the back office names no organization.
        ResponseModel refused = tourRefusal("empty");
        t.gateway.replies[AuthUseCase::kGetMePath] = refused;
        AuthPage* page = t.signIn();
        ASSERT_NE(page, nullptr);
        t.key(page->phoneStep()->field(), Qt::Key_Return);
        t.till.advance(500ms);
        t.key(page->smsCodeStep()->field(), Qt::Key_Return);
        t.till.advance(500ms);
        QTest::keyClicks(page->passwordStep()->field(), QStringLiteral("secret1"));
        t.key(page->passwordStep()->field(), Qt::Key_Return);
        t.till.advance(1s);
        ASSERT_NE(page->errorWidget(), nullptr);
    });
    add("organization_choice", false, [](TourStage& t) {
        // Pushed directly with the sample organizations, since the gateway's success replies carry
        // none to choose from.
        t.pushAlone(new ChooseOrganizationPage(sampleOrganizations()));
        ASSERT_NE(t.top<ChooseOrganizationPage>(), nullptr);
    });
    add("cash_box_choice", false, [](TourStage& t) {
        t.pushAlone(new ChooseCashBoxPage);
        t.till.advance(500ms);
        ASSERT_NE(t.top<ChooseCashBoxPage>(), nullptr);
    });
    add("first_download", false,
        [](TourStage& t) {
            t.pushAlone(PageRegistry::create(AppPage::firstDownload));
            ASSERT_NE(t.top(), nullptr);
        },
        {QStringLiteral("Kassa")});

    // The access screen's views.
    add("access_menu", false, [](TourStage& t) { ASSERT_NE(t.access(), nullptr); });
    add("access_pin_pad", false, [](TourStage& t) {
        AccessLevelPage* page = t.access();
        ASSERT_NE(page, nullptr);
        t.click(page->menu()->button(AccessLevelEnum::sell));
    });
    // The wrong PIN is always different from the real one: "2222" when the PIN is "1111",
    // otherwise "1111".
    add("access_lock_out", false, [](TourStage& t) {
        AccessLevelPage* page = t.access();
        ASSERT_NE(page, nullptr);
        t.click(page->menu()->button(AccessLevelEnum::sell));
        const QString wrong
            = accessPin() == std::string("1111") ? QStringLiteral("2222") : QStringLiteral("1111");
        // The loop runs kWrongPinsAllowed + 1 times because of <=. If that constant were 3, four
        // wrong PINs would be typed, one more than allowed, and that extra attempt is what brings
        // up the blocked overlay.
        for (int i = 0; i <= kWrongPinsAllowed; ++i) {
            t.typeDigits(wrong);
        }
        ASSERT_NE(page->blockedOverlay(), nullptr);
    });
    add("access_starting_cash", false,
        [](TourStage& t) {
            // Set to false before the access screen is built, so the sell level's PIN leads to the
            // starting-cash view. Other stops open the sell screen directly and do not reach this
            // view.
            Pref::setBool(PrefKeys::shift_opened, false);
            AccessLevelPage* page = t.access();
            ASSERT_NE(page, nullptr);
            t.click(page->menu()->button(AccessLevelEnum::sell));
            t.typeDigits(QString::fromStdString(accessPin()));
            t.till.advance(500ms);
        },
        {QStringLiteral("uzs")});

    // Selling and what it opens.
    add("sell", false, [](TourStage& t) {
        SellPage* sell = t.sell();
        ASSERT_NE(sell, nullptr);
        sell->bloc().add(SellProductPressedEvent {*NuskBoxes::getProducts().get(store::Key(1))});
        t.till.settle();
    });
    add("sell_drawer", false,
        [](TourStage& t) {
            SellPage* sell = t.sell();
            ASSERT_NE(sell, nullptr);
            // The drawer opens from the app bar's button that carries the accessible name "menu".
            // The ": V" given for this stop stays in both languages.
            t.click(sell->appBar()->button(QStringLiteral("menu")));
        },
        {QStringLiteral(": V")});
    add("quantity", true,
        [](TourStage& t) {
            // Set to true so that pressing the product opens the count dialog instead of adding
            // one unit, which storeTourRecords turned off.
            Pref::setBool(PrefKeys::askForCount, true);
            SellPage* sell = t.sell();
            ASSERT_NE(sell, nullptr);
            sell->bloc().add(
                SellProductPressedEvent {*NuskBoxes::getProducts().get(store::Key(1))});
            t.till.settle();
        },
        {QStringLiteral("Box soni")});
    add("product_search", true, [](TourStage& t) {
        ASSERT_NE(t.sell(), nullptr);
        t.dialog(PageRegistry::create(
            AppPage::productSearchDialog, std::any(SearchTypeEnum::byProductName)));
    });
    add("local_catalogue_name", true, [](TourStage& t) {
        SellPage* sell = t.sell();
        ASSERT_NE(sell, nullptr);
        ASSERT_NE(sell->customCategories(), nullptr);
        t.click(sell->customCategories()->addButton());
    });
    add("local_catalogue_products", false,
        [](TourStage& t) {
            ASSERT_NE(t.sell(), nullptr);
            // The page receives the stored custom category 1 as its argument, the one
            // storeTourRecords named "Kappa List".
            t.push(PageRegistry::create(AppPage::addProductToCustomCategory,
                std::any(*NuskBoxes::getCustomCategories().get(store::Key(std::int64_t {1})))));
        },
        {QStringLiteral("Submit")});
    add("client_search", true,
        [](TourStage& t) {
            ASSERT_NE(t.sell(), nullptr);
            t.dialog(PageRegistry::create(AppPage::clientSearchDialog,
                std::any(ClientSearchArgs {.onClientChosen = [](const ClientModel&) {}})));
        },
        {QStringLiteral("Mavjud foydalanuvchilar:")});
    add("client_create", true, [](TourStage& t) {
        ASSERT_NE(t.sell(), nullptr);
        auto* search = PageRegistry::create(AppPage::clientSearchDialog,
            std::any(ClientSearchArgs {.onClientChosen = [](const ClientModel&) {}}));
        t.dialog(search);
        // The add button is pressed on the same search dialog that was shown, so the create form
        // opens over it.
        t.click(qobject_cast<ClientSearchDialog*>(search)->addButton());
    });
    add("payment", false, [](TourStage& t) { ASSERT_NE(t.payment(), nullptr); },
        {QStringLiteral("To'lov turlari"), QStringLiteral("Ortga qaytish")});
    add("payment_comment", true,
        [](TourStage& t) {
            PaymentPage* payment = t.payment();
            ASSERT_NE(payment, nullptr);
            t.click(payment->commentButton());
        },
        {QStringLiteral("To'lov turlari"), QStringLiteral("Ortga qaytish")});

    // The orders and their actions.
    add("orders", true, [](TourStage& t) { ASSERT_NE(t.orders(), nullptr); },
        {QStringLiteral("All"), QStringLiteral("Locale"), QStringLiteral("Yangi"),
            QStringLiteral("Jarayondagi"), QStringLiteral("Tugatilgan"),
            QStringLiteral("Bu qandaydir izoh bo’lishi mumkin edi!"),
            QStringLiteral("Pulni qabul qilish"), QStringLiteral("No Checks yet!")});
    add("orders_remote", true,
        [](TourStage& t) {
            OrdersDialog* orders = t.orders();
            ASSERT_NE(orders, nullptr);
            // Switches the list to the new orders, where the stored remote order "Table Iota" is
            // shown.
            t.click(orders->sortButton(OrderSortType::newOrders));
        },
        {QStringLiteral("All"), QStringLiteral("Locale"), QStringLiteral("Yangi"),
            QStringLiteral("Jarayondagi"), QStringLiteral("Tugatilgan"),
            QStringLiteral("No Checks yet!")});
    add("refund", true, [](TourStage& t) {
        OrdersDialog* orders = t.orders();
        ASSERT_NE(orders, nullptr);
        ASSERT_NE(orders->refundButton(), nullptr);
        t.click(orders->refundButton()->tap());
    });
    add("order_cancel", true,
        [](TourStage& t) {
            ASSERT_NE(t.orders(), nullptr);
            // The cancel and success dialogs are built directly with empty callbacks, over the
            // orders dialog.
            t.dialog(new OrderCancelDialog([](const QString&) {}));
        },
        {QStringLiteral("Buyurtmani bekor qilish"), QStringLiteral("Izohni kiriting"),
            QStringLiteral("Izoh")});
    add("order_success", true,
        [](TourStage& t) {
            ASSERT_NE(t.orders(), nullptr);
            t.dialog(new OrderSuccessDialog);
        },
        {QStringLiteral("Buyurtma yig`ishga berildi")});

    // The reports, the shift's close, the finance operations.
    add("x_report", false, [](TourStage& t) {
        // Set to true so the X report opens on an open shift. The access_starting_cash stop may
        // have set it to false earlier in the same process.
        Pref::setBool(PrefKeys::shift_opened, true);
        t.pushAlone(PageRegistry::create(AppPage::report, ReportType::xReport));
    });
    add("report_drawer", false,
        [](TourStage& t) {
            // The drawer is opened through the page's own openDrawer(), then settled, before the
            // texts are read.
            t.pushAlone(PageRegistry::create(AppPage::report, ReportType::zReport));
            ASSERT_NE(t.top<ReportPage>(), nullptr);
            t.top<ReportPage>()->openDrawer();
            t.till.settle();
        },
        {QStringLiteral(": V")});
    add("close_shift", false, [](TourStage& t) {
        t.pushAlone(PageRegistry::create(AppPage::report, ReportType::zReport));
        ASSERT_NE(t.top<ReportPage>(), nullptr);
        // The Z report's close-shift button opens the step this stop checks.
        t.click(t.top<ReportPage>()->closeShiftButton()->tap());
    });
    add("finance", false, [](TourStage& t) {
        ASSERT_NE(t.sell(), nullptr);
        t.push(PageRegistry::create(AppPage::finance));
    });
    add("finance_income", true,
        [](TourStage& t) {
            ASSERT_NE(t.sell(), nullptr);
            t.push(PageRegistry::create(AppPage::finance));
            ASSERT_NE(t.top<FinancePage>(), nullptr);
            // The income and outgoing forms open from the finance page pushed over the sell
            // screen.
            t.click(t.top<FinancePage>()->incomeButton());
        },
        {QStringLiteral("Kategoriya"), QStringLiteral("Jo`natuvchi"), QStringLiteral("tanlang"),
            QStringLiteral("Gacha"), QStringLiteral("transfer")});
    add("finance_outgoing", true,
        [](TourStage& t) {
            ASSERT_NE(t.sell(), nullptr);
            t.push(PageRegistry::create(AppPage::finance));
            ASSERT_NE(t.top<FinancePage>(), nullptr);
            t.click(t.top<FinancePage>()->outcomeButton());
        },
        {QStringLiteral("Chiqim"), QStringLiteral("Kategoriya"), QStringLiteral("tanlang"),
            QStringLiteral("Gacha"), QStringLiteral("transfer")});

    // The settings, each section, and what they open.
    add("settings_printers", true, [](TourStage& t) { ASSERT_NE(t.settings(), nullptr); });
    add("settings_general", true,
        [](TourStage& t) {
            SettingsDialog* settings = t.settings();
            ASSERT_NE(settings, nullptr);
            t.click(settings->menuEntry(SettingsType::settings));
        },
        {QStringLiteral("Kg, L, Gr")});
    add("settings_languages", true,
        [](TourStage& t) {
            SettingsDialog* settings = t.settings();
            ASSERT_NE(settings, nullptr);
            t.click(settings->menuEntry(SettingsType::settings));
            ASSERT_NE(settings->settingsContent(), nullptr);
            // The language row is found by its object name inside the general section, which has
            // to be open first.
            t.click(settings->settingsContent()->findChild<QWidget*>(
                QStringLiteral("settingsLanguageRow")));
        },
        {QStringLiteral("Kg, L, Gr")});
    add("settings_payment_systems", true,
        [](TourStage& t) {
            SettingsDialog* settings = t.settings();
            ASSERT_NE(settings, nullptr);
            t.click(settings->menuEntry(SettingsType::paymentSystems));
        },
        {QStringLiteral("Payment systems come very soon !!!")});
    add("printer_choice", true,
        [](TourStage& t) {
            ASSERT_NE(t.settings(), nullptr);
            t.dialog(PageRegistry::create(AppPage::printerSelectDialog));
        },
        {QStringLiteral("PDF")});
    add("sync", true, [](TourStage& t) {
        ASSERT_NE(t.sell(), nullptr);
        // A full sync dialog is shown over the sell screen.
        t.dialog(PageRegistry::create(AppPage::syncDialog, SyncType::full));
    });

    // The shared dialogs.
    add("info", true,
        [](TourStage& t) {
            ASSERT_NE(t.sell(), nullptr);
            // Both shared dialogs carry a record text as their message, so only their own buttons
            // and titles are left to check.
            t.dialog(new AppInfoDialog(QStringLiteral("Alpha Tea")));
        },
        {QStringLiteral("Ok")});
    add("question", true, [](TourStage& t) {
        ASSERT_NE(t.sell(), nullptr);
        t.dialog(new YesNoDialog(QStringLiteral("Beta Bread"), [] {}));
    });
    return stops;
}

inline std::string tourStopName(const ::testing::TestParamInfo<TourStop>& info)
{
    // gtest accepts only letters, digits and underscores in these names, which every stop name
    // above keeps to.
    return info.param.name;
}

inline QAccessibleInterface* of(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// The element a text was found on, for the failure's message.
inline QString where(QAccessibleInterface* iface)
{
    // When the element has no QObject of its own, parents are tried upward until one has one. "?"
    // is returned when none does.
    QObject* object = iface ? iface->object() : nullptr;
    for (QAccessibleInterface* up = iface; !object && up; up = up->parent()) {
        object = up->object();
    }
    return object ? QString::fromLatin1(object->metaObject()->className()) + QLatin1Char(' ')
            + object->objectName()
                  : QStringLiteral("?");
}

// Every element of the tree under the root that is shown, with the root.
inline void walkShown(QAccessibleInterface* iface,
    const std::function<void(QAccessibleInterface*)>& visit, int depth = 0)
{
    // The walk stops at invisible elements and their whole subtree, and also beyond a depth of 60.
    // A null child from the toolkit is skipped as well.
    if (!iface || iface->state().invisible || depth > 60) {
        return;
    }
    // The root is visited before its children, so every shown element is visited once for each way
    // the tree reaches it.
    visit(iface);
    for (int i = 0; i < iface->childCount(); ++i) {
        walkShown(iface->child(i), visit, depth + 1);
    }
}

// The route on top as the layer sees it: a dialog's overlay, else the page.
inline QAccessibleInterface* topElement(TourStage& t)
{
    QWidget* route = t.top();
    if (!route) {
        return nullptr;
    }
    QWidget* parent = route->parentWidget();
    // For a dialog, the walk starts at the modal overlay that holds it, so texts the overlay
    // itself exposes are checked too. A page with no such parent is walked from the route.
    return of(parent && parent->inherits("zorv::ModalOverlay") ? parent : route);
}

// What the elements and widgets under the route tell and show, each with where it stands.
inline std::vector<std::pair<QString, QString>> textsOnScreen(TourStage& t)
{
    std::vector<std::pair<QString, QString>> texts;
    walkShown(topElement(t), [&](QAccessibleInterface* iface) {
        for (QAccessible::Text kind :
            {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help}) {
            // Only texts with something besides whitespace are kept, each with the element it came
            // from.
            if (const QString text = iface->text(kind); !text.trimmed().isEmpty()) {
                texts.push_back({text, where(iface)});
            }
        }
        if (QAccessibleActionInterface* actions = iface->actionInterface()) {
            for (const QString& action : actions->actionNames()) {
                // The toolkit's own words for its actions are the toolkit's translations.
                const QString hint = actions->localizedActionDescription(action);
                // An action's hint is kept only when it differs both from the action's name and
                // from Qt's own localized description. Those two come from the toolkit, not from
                // the screen.
                if (!hint.isEmpty() && hint != action
                    && hint != qAccessibleLocalizedActionDescription(action)) {
                    texts.push_back({hint, where(iface) + QStringLiteral(" (what a press does)")});
                }
            }
        }
    });
    QWidget* route = t.top();
    // Widgets are read directly as well as through the tree. With no route, the list holds only
    // the null that the next line appends, and the !w check skips it.
    QList<QWidget*> widgets = route ? route->findChildren<QWidget*>() : QList<QWidget*>();
    widgets << route;
    for (QWidget* w : widgets) {
        if (!w || !w->isVisible()) {
            continue;
        }
        const QString at = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ')
            + w->objectName();
        // A widget may match more than one of these casts, and it then contributes one entry per
        // match.
        if (auto* label = qobject_cast<QLabel*>(w)) {
            texts.push_back({label->text(), at});
        }
        if (auto* text = qobject_cast<AppBaseText*>(w)) {
            texts.push_back({text->text(), at});
        }
        if (auto* field = qobject_cast<QLineEdit*>(w)) {
            texts.push_back({field->placeholderText(), at + QStringLiteral(" (hint)")});
        }
        if (auto* field = qobject_cast<QPlainTextEdit*>(w)) {
            texts.push_back({field->placeholderText(), at + QStringLiteral(" (hint)")});
        }
        // A tooltip's markup is its own: what it shows is its text.
        QTextDocument tooltip;
        // Qt::mightBeRichText decides whether the tooltip is markup. Markup is reduced to its
        // plain text so tag names are not read as words, and a plain tooltip is used as it is.
        tooltip.setHtml(w->toolTip());
        texts.push_back({Qt::mightBeRichText(w->toolTip()) ? tooltip.toPlainText() : w->toolTip(),
            at + QStringLiteral(" (tooltip)")});
    }
    return texts;
}

} // namespace zorv::test

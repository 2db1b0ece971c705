#pragma once

// The screens and dialogs that take keys, each reached as a cashier reaches it, with what a
// barcode scanned there should do and what the screen shows of the cashier's typing: the stops
// of the scanner's sweep, on the offscreen window and on a real X display alike.

#include "backoffice/screen_tour.h"

#include "features/access_level/presentation/bloc/access_bloc.h"
#include "features/access_level/presentation/widgets/pin_code_level.h"
#include "features/common/presentation/widgets/snack_bar/snack_bar_host.h"
#include "features/custom_category/presentation/custom_category_name_dialog.h"
#include "features/finance/presentation/finance_dialogs.h"
#include "features/orders/presentation/order_action_dialogs.h"
#include "features/payment/presentation/widgets/comment_dialog.h"
#include "features/product_search/presentation/product_search_dialog.h"
#include "features/sell/presentation/operation_on_product/operation_on_product_dialog.h"
#include "features/settings/presentation/settings_widgets.h"
#include "features/shift/presentation/close_shift_page.h"
#include "features/shift/presentation/widgets/open_shift_level.h"
#include "l10n/texts/common.h"
#include "l10n/texts/payment.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QRegularExpression>

#include <stdexcept>

namespace zorv::test {

// Its digits 5 to 8 are the access PIN, its last two another product's own code.
inline const QString kTeaCode = QStringLiteral("2000704800017");
inline const QString kBreadCode = QStringLiteral("4780001000024");
inline constexpr std::int64_t kTea = 31;
inline constexpr std::int64_t kBread = 32;
inline constexpr std::int64_t kSeventeen = 17; // a product whose own code is the tea code's tail

// What a stop does with a scan.
enum class Takes {
    refused, // refused aloud in the shared words
    refusedOnPayment, // refused aloud in the payment screen's words
    onSellScreen, // rung up on the sell screen, the stop staying as it is
    closingOnSell, // the message or search closes, and the code is rung up
    quantityOverIt, // rung up: each code opens its quantity dialog over this one
};

struct ScanStop {
    const char* name;
    // Reaches the stop as a cashier does, leaving it on top.
    std::function<void(TourStage&)> open;
    // The widget the cashier types into (the focus stays where the stop put it when null).
    std::function<QWidget*(TourStage&)> typingInto = {};
    // Digits typed by hand before the scans.
    QString typed = {};
    Takes takes = Takes::refused;
    // A keypad: a held digit is one press there (Backspace takes it back).
    bool keypad = false;
};

inline void PrintTo(const ScanStop& stop, std::ostream* os)
{
    *os << stop.name;
}

struct KeyCase {
    const char* name;
    int paceMs;
    int suffix;
    int codes; // one code, or two 150 ms apart
    bool heldFirst;
};

inline const KeyCase kKeyCases[] = {
    {"scan_5ms", 5, Qt::Key_Return, 1, false},
    {"scan_10ms", 10, Qt::Key_Return, 1, false},
    {"scan_20ms", 20, Qt::Key_Return, 1, false},
    {"scan_30ms", 30, Qt::Key_Return, 1, false},
    {"scan_40ms", 40, Qt::Key_Return, 1, false},
    {"two_scans_150ms_apart", 20, Qt::Key_Return, 2, false},
    {"scan_ending_with_tab", 20, Qt::Key_Tab, 1, false},
    {"held_digit_then_scan", 20, Qt::Key_Return, 1, true},
};

inline void storeScannedProducts()
{
    auto products = NuskBoxes::getProducts();
    products.put(
        store::Key(kTea), tourProduct(kTea, QStringLiteral("Omicron Tea"), kTeaCode.toStdString()));
    products.put(store::Key(kBread),
        tourProduct(kBread, QStringLiteral("Pi Bread"), kBreadCode.toStdString()));
    products.put(store::Key(kSeventeen), tourProduct(kSeventeen, QStringLiteral("Rho"), "17"));
}

inline SellPage* sellBeneath(TourStage& t)
{
    for (QWidget* route : t.till.navigator().routeWidgets()) {
        if (auto* sell = qobject_cast<SellPage*>(route)) {
            return sell;
        }
    }
    return nullptr;
}

// A product's quantity over every tab of the sell screen beneath, 0 without one.
inline double rungUp(TourStage& t, std::int64_t product)
{
    SellPage* sell = sellBeneath(t);
    double total = 0;
    for (const TabModel& tab : sell ? sell->bloc().state().tabs : std::vector<TabModel> {}) {
        if (const Number* q = tab.basket.find(product)) {
            total += q->toDouble();
        }
    }
    return total;
}

inline int quantityDialogs(TourStage& t)
{
    int n = 0;
    for (QWidget* route : t.till.navigator().routeWidgets()) {
        n += qobject_cast<OperationOnProductDialog*>(route) != nullptr ? 1 : 0;
    }
    return n;
}

inline QString textShownBy(const QWidget* w)
{
    if (const auto* text = qobject_cast<const AppBaseText*>(w)) {
        return text->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        return label->text();
    }
    return {};
}

// What the screen shows of the cashier's typing and its figures, and which routes stand:
// every field's text, every shown text but the clock's, the PIN's marks.
inline QString shownState(TourStage& t)
{
    static const QRegularExpression clockText(QStringLiteral("\\d\\d:\\d\\d"));
    QStringList parts = t.till.routeNames();
    QWidget* top = t.top();
    if (!top) {
        return parts.join(QLatin1Char('|'));
    }
    QWidget* overlay = top->parentWidget();
    QWidget* root = overlay && overlay->inherits("zorv::ModalOverlay") ? overlay : top;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible()) {
            continue;
        }
        if (auto* field = qobject_cast<QLineEdit*>(w)) {
            parts << QStringLiteral("field:") + field->text();
        } else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
            parts << QStringLiteral("text:") + edit->toPlainText();
        } else if (auto* pin = qobject_cast<PinDisplay*>(w)) {
            parts << QStringLiteral("pin:") + pin->marks();
        } else if (const QString text = textShownBy(w);
                   !text.isEmpty() && !text.contains(clockText)) {
            parts << text;
        }
    }
    return parts.join(QLatin1Char('|'));
}

// How the screen tour reaches its stop of that name.
inline std::function<void(TourStage&)> asTheTourOpens(const char* name)
{
    for (TourStop& stop : tourStops()) {
        if (std::string(stop.name) == name) {
            return stop.open;
        }
    }
    throw std::invalid_argument(std::string("no tour stop ") + name);
}

inline std::vector<ScanStop> scanStops()
{
    using namespace std::chrono_literals;
    std::vector<ScanStop> stops;
    const auto tour = [](const char* name) { return asTheTourOpens(name); };
    const auto field
        = [](auto getter) { return [getter](TourStage& t) -> QWidget* { return getter(t); }; };
    const auto overTheSellScreen = [](auto event) {
        return [event](TourStage& t) {
            SellPage* sell = sellBeneath(t) ? sellBeneath(t) : t.sell();
            ASSERT_NE(sell, nullptr);
            sell->bloc().add(event);
            t.till.settle();
        };
    };

    // Sign-in: each field.
    stops.push_back({"sign_in_phone", tour("sign_in_phone"),
        field([](TourStage& t) { return t.top<AuthPage>()->phoneStep()->field(); }),
        QStringLiteral("90")});
    stops.push_back({"sign_in_code", tour("sign_in_code"),
        field([](TourStage& t) { return t.top<AuthPage>()->smsCodeStep()->field(); }),
        QStringLiteral("12")});
    stops.push_back({"sign_in_password", tour("sign_in_password"),
        field([](TourStage& t) { return t.top<AuthPage>()->passwordStep()->field(); }),
        QStringLiteral("12")});

    // The access screen's keypads.
    stops.push_back(
        {"pin_pad", tour("access_pin_pad"), {}, QStringLiteral("70"), Takes::refused, true});
    stops.push_back({"starting_cash", tour("access_starting_cash"), {}, QStringLiteral("5"),
        Takes::refused, true});

    // Selling and what stands over it; the sell screen's own dialogs are asked for by its
    // controller, as its keys and buttons ask for them.
    stops.push_back({"sell", [](TourStage& t) { ASSERT_NE(t.sell(), nullptr); }, {}, {},
        Takes::onSellScreen, true});
    stops.push_back({"sell_message", overTheSellScreen(SellOutStockProductPressedEvent {}), {}, {},
        Takes::closingOnSell});
    stops.push_back({"sell_name_search",
        overTheSellScreen(SellProductSearchEvent {SearchTypeEnum::byProductName}), {}, {},
        Takes::closingOnSell});
    stops.push_back({"quantity", tour("quantity"), {}, QStringLiteral("5"), Takes::quantityOverIt});
    stops.push_back({"cancel_tab_question", [](TourStage& t) {
                         SellPage* sell = t.sell();
                         ASSERT_NE(sell, nullptr);
                         sell->bloc().add(SellProductPressedEvent {
                             *NuskBoxes::getProducts().get(store::Key(1))});
                         t.till.settle();
                         sell->bloc().add(SellTabCancelEvent {sell->bloc().state().currentTab});
                         t.till.settle();
                         ASSERT_NE(t.top<YesNoDialog>(), nullptr);
                     }});
    stops.push_back(
        {"client_search", overTheSellScreen(SellSearchClientEvent {}), {}, QStringLiteral("90")});
    stops.push_back({"client_create", tour("client_create"), {}, QStringLiteral("90")});
    stops.push_back({"catalogue_name", tour("local_catalogue_name"),
        field([](TourStage& t) { return t.top<CustomCategoryNameDialog>()->field(); }),
        QStringLiteral("12")});
    stops.push_back({"catalogue_picker", tour("local_catalogue_products")});

    // Payment.
    stops.push_back(
        {"payment", tour("payment"), {}, QStringLiteral("5"), Takes::refusedOnPayment, true});
    stops.push_back({"payment_comment", tour("payment_comment"),
        field([](TourStage& t) { return t.top<CommentDialog>()->field(); }), QStringLiteral("12")});

    // The orders, their search and their questions.
    stops.push_back({"orders_search", tour("orders"),
        field([](TourStage& t) { return t.top<OrdersDialog>()->searchField(); }),
        QStringLiteral("12")});
    stops.push_back({"refund", tour("refund"), {}, QStringLiteral("5")});
    stops.push_back({"cancel_order", tour("order_cancel"),
        field([](TourStage& t) { return t.top<OrderCancelDialog>()->commentField(); }),
        QStringLiteral("12")});

    // The shift's close: its keypad, and its refusal with "Ok" while sales are unsent.
    stops.push_back(
        {"close_shift", tour("close_shift"), {}, QStringLiteral("5"), Takes::refused, true});
    stops.push_back({"close_shift_refusal", [](TourStage& t) {
                         asTheTourOpens("close_shift")(t);
                         auto* page = t.top<CloseShiftPage>();
                         ASSERT_NE(page, nullptr);
                         t.click(page->closeButton()->tap());
                         ASSERT_TRUE(page->okButton()->isVisible());
                     }});

    // Finance and settings.
    stops.push_back({"finance_income", tour("finance_income"), {}, QStringLiteral("5")});
    stops.push_back({"finance_outgoing", tour("finance_outgoing"), {}, QStringLiteral("5")});
    stops.push_back({"settings", tour("settings_printers")});
    stops.push_back({"settings_scale_prefix",
        [](TourStage& t) {
            ASSERT_NE(t.settings(), nullptr);
            spawn(AppNavigation::showPlainDialog(new TaroziPrefixDialog));
            t.till.settle();
        },
        field([](TourStage& t) {
            return t.till.window().findChild<QLineEdit*>(QStringLiteral("taroziPrefixField"));
        }),
        QStringLiteral("2")});
    return stops;
}

// One stop found by its name.
inline ScanStop scanStop(const std::string& name)
{
    for (ScanStop& stop : scanStops()) {
        if (name == stop.name) {
            return stop;
        }
    }
    throw std::invalid_argument("no stop " + name);
}

} // namespace zorv::test

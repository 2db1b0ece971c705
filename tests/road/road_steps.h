#pragma once

// The steps of the road of a sale, each from the screen the step before it left, driven as a
// cashier does on a TillRoad.

#include "features/access_level/presentation/widgets/access_level.h"
#include "features/payment/data/models/order_model.h"
#include "features/sell/presentation/widgets/calculation_part.h"
#include "features/shift/presentation/widgets/open_shift_level.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include "till_road.h"

#include <QListView>

namespace zorv::test {

inline constexpr const char* kRoadPin = "7048";

// What a cashier sells on the road: the first product once by a tap, the second by a tap and
// then set to three in the quantity dialog; the sample products cost 10 000 each.
inline const QString kFirstProduct = QStringLiteral("Product name 1");
inline const QString kSecondProduct = QStringLiteral("Product name 2");
inline constexpr std::int64_t kFirstProductId = 1;
inline constexpr std::int64_t kSecondProductId = 2;
inline constexpr int kSecondQuantity = 3;

inline void expectText(TillRoad& road, const QString& name, const QString& wanted)
{
    road.waitFor(name.toStdString() + " showing '" + wanted.toStdString() + "'", [&] {
        QWidget* w = road.find(name);
        return w && shownText(w) == wanted;
    });
}

// Sign-in page: the sample phone number, the code and a password, up to the organization choice.
inline void signIn(TillRoad& road, const QString& password = QStringLiteral("secret77"))
{
    auto* phone = road.need<QLineEdit>(QStringLiteral("phoneField"));
    if (phone->text() != QStringLiteral("(90) 123-45-67")) {
        throw RoadError("the phone field shows " + phone->text().toStdString());
    }
    road.shot(QStringLiteral("phone"));
    QTest::keyClick(phone, Qt::Key_Return);
    auto* code = road.need<QLineEdit>(QStringLiteral("smsCodeField"));
    code->selectAll();
    QTest::keyClick(code, Qt::Key_Backspace);
    road.typeText(code, QStringLiteral("705284"));
    road.shot(QStringLiteral("sms_code"));
    QTest::keyClick(code, Qt::Key_Return);
    auto* secret = road.need<QLineEdit>(QStringLiteral("passwordField"));
    road.typeText(secret, password);
    road.shot(QStringLiteral("password"));
    QTest::keyClick(secret, Qt::Key_Return);
    road.waitFor("the organization choice",
        [&] { return road.topIs(QStringLiteral("ChooseOrganizationPage")); });
}

// Opens a choice field and picks its first row.
inline QString chooseFirst(TillRoad& road, const QString& field, const QString& picture = {})
{
    QWidget* frame = nullptr;
    road.waitFor(field.toStdString() + " to be choosable", [&] {
        QWidget* f = road.find(field);
        frame = f ? f->findChild<QWidget*>(QStringLiteral("chooseFieldFrame")) : nullptr;
        return frame != nullptr;
    });
    road.click(frame);
    QWidget* row = road.need(QStringLiteral("chooseRow0"));
    const QString label = row->accessibleName();
    if (!picture.isEmpty()) {
        road.shot(picture);
    }
    road.click(row);
    return label;
}

// Organization and store, then the cash box; the first download runs up to the access screen.
inline void chooseStoreAndCashBox(TillRoad& road)
{
    road.shot(QStringLiteral("organizations"));
    chooseFirst(road, QStringLiteral("organizationField"), QStringLiteral("organization_list"));
    chooseFirst(road, QStringLiteral("storeField"), QStringLiteral("store_list"));
    road.shot(QStringLiteral("store_chosen"));
    road.click(QStringLiteral("organizationNextButton"));
    road.waitFor(
        "the cash-box choice", [&] { return road.topIs(QStringLiteral("ChooseCashBoxPage")); });
    chooseFirst(road, QStringLiteral("ChooseCashBoxField"), QStringLiteral("cash_box_list"));
    road.shot(QStringLiteral("cash_box_chosen"));
    road.click(QStringLiteral("cashBoxNextButton"));
    road.waitFor("the first download", [&] { return road.topIs(QStringLiteral("GetDataPage")); });
    // A picture once the ring has moved.
    road.waitFor("the download under way", [&] {
        return road.topIs(QStringLiteral("AccessLevelPage"))
            || (road.find(QStringLiteral("getDataPercent"))
                && shownText(road.find(QStringLiteral("getDataPercent")))
                    != QStringLiteral("0.00 %"));
    });
    if (road.topIs(QStringLiteral("GetDataPage"))) {
        road.shot(QStringLiteral("first_download"));
    }
    road.waitFor(
        "the access screen", [&] { return road.topIs(QStringLiteral("AccessLevelPage")); });
    road.shot(QStringLiteral("access_screen"));
}

// On the access screen's menu: a level and the PIN.
inline void enterLevel(TillRoad& road, AccessLevelEnum level, const QString& picture = {})
{
    road.waitFor("the access menu", [&] {
        return road.topIs(QStringLiteral("AccessLevelPage"))
            && road.find(AccessLevel::nameFor(level));
    });
    road.click(AccessLevel::nameFor(level));
    road.need(QStringLiteral("PinCodeLevel"));
    road.typeDigits(QStringLiteral("70"));
    if (!picture.isEmpty()) {
        road.shot(picture);
    }
    road.typeDigits(QStringLiteral("48"));
}

// The starting-cash keypad after the PIN: 100 000, then the sell screen.
inline void openShift(TillRoad& road)
{
    auto* level = road.need<OpenShiftLevel>(QStringLiteral("OpenShiftLevel"));
    road.waitFor("the starting-cash keys", [&] { return level->showsKeys(); });
    road.typeDigits(QStringLiteral("100000"));
    expectText(road, QStringLiteral("startingCashAmount"), QStringLiteral("100 000"));
    road.shot(QStringLiteral("starting_cash"));
    road.click(QStringLiteral("openShiftButton"));
    road.waitFor("the sell screen",
        [&] { return road.topIs(QStringLiteral("SellPage")) && road.top()->hasFocus(); });
}

// Closes the dialog or drawer on top by a tap on its barrier, near the left edge of the window.
inline void tapOutside(TillRoad& road)
{
    const QPoint at(6, 500);
    QWidget* barrier = road.window().childAt(at);
    if (!barrier) {
        throw RoadError("nothing at the window's left edge");
    }
    road.clickAt(barrier, barrier->mapFrom(&road.window(), at));
}

// From the sell screen's drawer to the settings: the printer queue saved as an 80 mm printer
// (unless it is saved already) and the language chosen; back on the sell screen.
inline void settings(TillRoad& road, const QString& queue, int language)
{
    road.click(QStringLiteral("menu"));
    road.need(QStringLiteral("SellPageDrawer"));
    road.shot(QStringLiteral("drawer"));
    road.clickText(roadTexts(Pref::getInt(PrefKeys::language_key, kRoadUzbek)).settings);
    road.waitFor("the settings", [&] { return road.topIs(QStringLiteral("SettingsDialog")); });
    road.need(QStringLiteral("PrintersContent"));
    if (!road.findText(queue)) {
        road.shot(QStringLiteral("settings_printers"));
        road.click(QStringLiteral("printersAddButton"));
        road.waitFor(
            "the printer list", [&] { return road.topIs(QStringLiteral("PrinterSelectDialog")); });
        road.click(road.needText(queue));
        road.click(QStringLiteral("paperSize80"));
        road.waitFor("the add button enabled", [&] {
            auto* add = road.find<AppButton>(QStringLiteral("addPrinterButton"));
            return add && !add->params().disabled;
        });
        road.shot(QStringLiteral("printer_chosen"));
        road.click(QStringLiteral("addPrinterButton"));
        road.waitFor("the printer saved", [&] {
            return road.topIs(QStringLiteral("SettingsDialog"))
                && road.find(QStringLiteral("savedPrinterRow")) && road.findText(queue);
        });
        road.shot(QStringLiteral("printer_saved"));
    }
    road.click(QStringLiteral("settingsMenu1"));
    road.click(QStringLiteral("settingsLanguageRow"));
    const QString tile = language == kRoadRussian ? QStringLiteral("settingsLanguageRu")
                                                  : QStringLiteral("settingsLanguageUz");
    road.click(tile);
    road.waitFor(
        "the language taken", [&] { return Pref::getInt(PrefKeys::language_key, -1) == language; });
    road.need(tile);
    road.shot(QStringLiteral("language"));
    road.click(QStringLiteral("settingsSubContentBack"));
    road.need(QStringLiteral("settingsLanguageRow"));
    road.shot(QStringLiteral("settings"));
    tapOutside(road);
    // The drawer stays open beneath what it opened.
    road.waitFor("the drawer again", [&] { return road.topIs(QStringLiteral("SellPageDrawer")); });
    tapOutside(road);
    road.waitFor("the sell screen again",
        [&] { return road.topIs(QStringLiteral("SellPage")) && road.top()->hasFocus(); });
}

// The current basket's total as the sell screen shows it.
inline QString basketTotal(TillRoad& road)
{
    auto* part = road.need<CalculationPart>(QStringLiteral("CalculationPart"));
    return part->totalText();
}

// Two products from the grid, the second set to three in the quantity dialog; the sell
// screen shows 40 000.
inline void sellTwoProducts(TillRoad& road)
{
    auto* grid = road.need<QListView>(QStringLiteral("GridViewWidget"));
    road.shot(QStringLiteral("sell_screen"));
    if (!road.hasItem(grid, kFirstProduct)) {
        road.clickItem(grid, QStringLiteral("Category name 0 (0)"));
    }
    road.clickItem(grid, kFirstProduct);
    road.clickItem(grid, kSecondProduct);
    auto* list = road.need<QListView>(QStringLiteral("orderList"));
    road.waitFor("two basket lines", [&] { return list->model()->rowCount() == 2; });
    road.shot(QStringLiteral("two_products"));
    road.clickItem(list, kSecondProduct);
    road.waitFor("the quantity dialog",
        [&] { return road.topIs(QStringLiteral("OperationOnProductDialog")); });
    road.typeDigits(QString::number(kSecondQuantity));
    road.shot(QStringLiteral("quantity_dialog"));
    road.key(Qt::Key_Return);
    road.waitFor("the sell screen with three of the second", [&] {
        return road.topIs(QStringLiteral("SellPage")) && road.top()->hasFocus()
            && basketTotal(road).contains(QStringLiteral("40 000"));
    });
    road.shot(QStringLiteral("basket"));
}

// Whole units grouped by threes, as the screens show amounts.
inline QString grouped(std::int64_t units)
{
    QString digits = QString::number(units);
    for (int at = digits.size() - 3; at > 0; at -= 3) {
        digits.insert(at, QLatin1Char(' '));
    }
    return digits;
}

// F5 on the current basket of `total` whole units; `card` by card and `cash` in cash (more than
// what is left, for change), Enter: the sale is stored, printed and its tab goes.
inline void pay(TillRoad& road, std::int64_t total = 40000, std::int64_t card = 15000,
    std::int64_t cash = 30000)
{
    road.key(Qt::Key_F5);
    road.waitFor("the payment screen",
        [&] { return road.topIs(QStringLiteral("PaymentPage")) && road.top()->hasFocus(); });
    road.shot(QStringLiteral("payment"));
    road.typeDigits(QString::number(card));
    road.click(QStringLiteral("Karta"));
    expectText(road, QStringLiteral("remainder"), grouped(total - card));
    road.typeDigits(QString::number(cash));
    road.click(QStringLiteral("Naqt"));
    expectText(
        road, QStringLiteral("remainder"), QStringLiteral("-") + grouped(card + cash - total));
    road.shot(QStringLiteral("payment_with_change"));
    road.key(Qt::Key_Return);
    road.waitFor("the sell screen after the payment",
        [&] { return road.topIs(QStringLiteral("SellPage")) && road.top()->hasFocus(); });
    road.shot(QStringLiteral("paid"));
}

// From the sell screen through the access screen to the X report.
inline void xReport(TillRoad& road, bool fromSellScreen = true)
{
    if (fromSellScreen) {
        road.click(QStringLiteral("accessLevel"));
    }
    enterLevel(road, AccessLevelEnum::x);
    road.waitFor("the X report", [&] { return road.topIs(QStringLiteral("ReportPage")); });
    road.need(QStringLiteral("ShiftContent"));
}

// A figure of the report by the row's label.
inline QString reportValue(TillRoad& road, const QString& label)
{
    for (auto* row : road.top()->findChildren<TextInRow*>()) {
        if (row->label() == label && reallyVisible(row)) {
            return row->value();
        }
    }
    throw RoadError("no report row " + label.toStdString());
}

// From the report: the close-shift keypad, the counted cash, and the access screen again.
// An unsent sale refuses the close: Ok starts the upload, and the close is tried again.
inline void closeShift(
    TillRoad& road, const QString& counted, const std::function<void()>& beforeEachTry = {})
{
    road.click(QStringLiteral("reportCloseShiftButton"));
    road.waitFor(
        "the close-shift page", [&] { return road.topIs(QStringLiteral("CloseShiftPage")); });
    road.need(QStringLiteral("ShiftKeyboardWidget"));
    road.typeDigits(counted, ShiftKeyboardWidget::kGuardMs);
    road.shot(QStringLiteral("counted_cash"));
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (beforeEachTry) {
            beforeEachTry();
        }
        road.click(QStringLiteral("closeShiftButton"));
        road.waitFor("the close answered", [&] {
            return road.topIs(QStringLiteral("AccessLevelPage"))
                || road.find(QStringLiteral("closeShiftOkButton"));
        });
        if (road.topIs(QStringLiteral("AccessLevelPage"))) {
            return;
        }
        road.click(QStringLiteral("closeShiftOkButton"));
        road.waitFor("the orders uploaded", [] {
            for (const OrderModel& order : NuskBoxes::getOrders().values()) {
                if (!order.isUploaded) {
                    return false;
                }
            }
            return true;
        });
        road.need(QStringLiteral("closeShiftButton"));
    }
    throw RoadError("the shift would not close");
}

} // namespace zorv::test

// A sale with the keyboard alone: Tab and Shift+Tab walk every control a tap reaches on the sell
// screen, in its drawer and on the payment screen, in reading order, each named in the screen's
// language, never a container; Space presses the control the focus is on, the screens' own keys
// go on working, and the focus stays on the control the cashier is on while the screen changes.
#include "features/common/presentation/widgets/drawer/app_drawer.h"
#include "features/payment/data/models/order_model.h"
#include "features/payment/presentation/bloc/payment_bloc.h"
#include "features/payment/presentation/payment_page.h"
#include "features/sell/presentation/bloc/sell_bloc.h"

#include "sell_screen.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QTest>

namespace zorv {
namespace {

using test::waitUntil;

// What the focus stands on, as a screen reader names it: the control, or the list's row.
QString focusedName()
{
    QWidget* f = QApplication::focusWidget();
    if (!f) {
        return QStringLiteral("<no focus>");
    }
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(f);
    if (auto* view = qobject_cast<QAbstractItemView*>(f)) {
        QAccessibleInterface* row = iface ? iface->child(view->currentIndex().row()) : nullptr;
        return row ? row->text(QAccessible::Name) : QStringLiteral("<no row>");
    }
    if (qobject_cast<QAbstractScrollArea*>(f)) {
        return QStringLiteral("<container>");
    }
    return iface ? iface->text(QAccessible::Name) : QString();
}

PaymentTypeModel walkType(std::int64_t id, std::string name, std::string kind)
{
    PaymentTypeModel t;
    t.id = id;
    t.name = std::move(name);
    t.kind = {std::move(kind), kind == "cash" ? "Naqt" : "Karta"};
    return t;
}

struct Walk {
    const char* language;
    // Every stop of each screen in reading order, as Tab meets them from the screen's start (the
    // drawer's header: the cashier's id and the close field).
    QStringList sell;
    QStringList drawer;
    QStringList payment;
};

// The sell screen with one tab holding product 1, the category "Mevalar" of three products; the
// payment screen of that basket with its two payment types.
const Walk kWalks[] = {
    {"uz",
        {"Zorv", "Onlayn", "Tab 1", "Yopish: Tab 1", "Tab qo'shish", "Kesh xotirani tozalash",
            "Mijozni izlash", "Nomi bo'yicha qidirish", "Shtrix kod bo'yicha qidirish",
            "Artikul bo'yicha qidirish", "Kirish darajalari", "Menyu", "Olma x", "Tolov (F5)",
            "Barchasi", "Mevalar (3)", "Barchasi", "Yangi katalog"},
        {"ID: 000001", "Yopish", "Bildirishnomalar", "Sozlamalar", "Update", "Moliya", "Cheklar",
            "Izoh jo'natish", "Dastur haqida"},
        {"Onlayn", "Mijozni izlash", "Izoh", "Ortga qaytish", "To'lovni o'chirish",
            "Keyingi to'lov", "Oldingi to'lov", "1", "2", "3", "4", "5", "6", "7", "8", "9", "C",
            "0", "Raqamni o'chirish", "Naqt", "Karta"}},
    {"ru",
        {"Zorv", "Onlayn", "Tab 1", "Закрыть: Tab 1", "Добавить вкладку", "Очистить кэш-память",
            "Поиск клиента", "Поиск по названию", "Поиск по штрих-коду", "Поиск по артикулу",
            "Уровни доступа", "Меню", "Olma x", "Оплата (F5)", "Все", "Mevalar (3)", "Все",
            "Новый каталог"},
        {"ID: 000001", "Закрыть", "Уведомления", "Настройки", "Обновить", "Финансы", "Чеки",
            "Обратная связь", "О программе"},
        {"Onlayn", "Поиск клиента", "Комментарий", "Ortga qaytish", "Удалить платёж",
            "Следующий платёж", "Предыдущий платёж", "1", "2", "3", "4", "5", "6", "7", "8", "9",
            "C", "0", "Стереть цифру", "Naqt", "Karta"}},
};

class KeyboardWalkTest : public ::testing::TestWithParam<Walk> {
protected:
    KeyboardWalkTest()
    {
        NuskBoxes::getPaymentTypes().putAll(
            {{0, walkType(0, "Naqt", "cash")}, {1, walkType(1, "Karta", "card")}});
        test::drainEvents();
    }

    QWidget* keys() const { return screen.keys(); }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(keys(), static_cast<Qt::Key>(key), modifiers);
        test::drainEvents();
    }
    // The names Tab (or Shift+Tab) meets, `count` presses from where the focus is.
    QStringList walk(int count, bool back = false)
    {
        QStringList met;
        for (int i = 0; i < count; ++i) {
            press(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            met << focusedName();
        }
        return met;
    }
    // Tab until the focus is on the control of that name; fails when a whole round misses it.
    void tabTo(const QString& name)
    {
        for (int i = 0; i < 60 && focusedName() != name; ++i) {
            press(Qt::Key_Tab);
        }
        ASSERT_EQ(focusedName(), name);
    }
    // The screen's language's word for it.
    QString word(const char* uz, const char* ru) const { return QString::fromUtf8(uz_ ? uz : ru); }
    void ringUpProductOne()
    {
        test::typeDigits(screen.page, QStringLiteral("471001"));
        press(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return basket().size() == 1; }));
        test::drainEvents();
    }
    const Basket& basket() const { return screen.page->bloc().state().currentTab.basket; }
    PaymentPage* paymentOnTop() const
    {
        return qobject_cast<PaymentPage*>(AppNavigation::navigator().topRoute());
    }

    bool uz_ = QLatin1String(GetParam().language) == QLatin1String("uz");
    test::SellScreen screen {test::kScreens[0], 3, QString::fromLatin1(GetParam().language)};
};

TEST_P(KeyboardWalkTest, TabWalksEveryControlOfTheSaleInReadingOrderAndShiftTabWalksItBack)
{
    const Walk& expected = GetParam();
    ringUpProductOne();
    ASSERT_TRUE(screen.page->hasFocus());

    // Two rounds forward, then back over the first: the same stops in the other order.
    const QStringList sell = expected.sell;
    EXPECT_EQ(walk(static_cast<int>(sell.size())), sell);
    EXPECT_EQ(walk(static_cast<int>(sell.size())), sell);
    QStringList back;
    for (qsizetype i = sell.size() - 2; i >= 0; --i) {
        back << sell[i];
    }
    back << sell.last();
    EXPECT_EQ(walk(static_cast<int>(sell.size()), true), back);
    test::settleAnimations(screen.window.get());
    test::saveToGallery(screen.window->grab().toImage(),
        QStringLiteral("keyboard_focus_sell_%1").arg(QString::fromLatin1(expected.language)));

    // The menu opens with Space, and Tab walks its header and entries and only them.
    tabTo(sell[11]);
    press(Qt::Key_Space);
    AppDrawer* drawer = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        drawer = screen.window->findChild<AppDrawer*>();
        return drawer && drawer->isVisible();
    }));
    test::drainEvents();
    const QStringList entries = expected.drawer;
    EXPECT_EQ(walk(static_cast<int>(entries.size()) * 2), entries + entries);
    // Its close field shuts it with Space.
    tabTo(entries[1]);
    press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return screen.window->findChild<AppDrawer*>() == nullptr; }));
    test::drainEvents();

    // The payment screen opens with Space on the payment button.
    tabTo(sell[13]);
    press(Qt::Key_Space);
    PaymentPage* payment = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        payment = paymentOnTop();
        return payment && payment->hasFocus();
    }));
    test::drainEvents();
    const QStringList pay = expected.payment;
    EXPECT_EQ(walk(static_cast<int>(pay.size()) * 2), pay + pay);

    // With a payment that covers the sale, its row and "Yopish" join the walk where they stand.
    press(Qt::Key_2);
    press(Qt::Key_0);
    press(Qt::Key_0);
    press(Qt::Key_0);
    tabTo(QStringLiteral("Naqt"));
    press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return payment->bloc().state().payments.size() == 1; }));
    test::drainEvents();
    EXPECT_EQ(focusedName(), QStringLiteral("Naqt")); // the focus stays where it was
    // One round from "Naqt": "Karta", "Yopish", then from the top with the payment's row after
    // the back bar.
    const QString close = word("Yopish", "Закрыть");
    const QStringList round = walk(static_cast<int>(pay.size()) + 2);
    ASSERT_EQ(round.size(), pay.size() + 2);
    QStringList expectedRound = QStringList {QStringLiteral("Karta"), close} + pay.mid(0, 4);
    expectedRound << round[6];
    expectedRound += pay.mid(4, pay.size() - 5);
    EXPECT_EQ(round, expectedRound);
    EXPECT_TRUE(round[6].contains(QStringLiteral("Naqt"))) << round[6].toStdString();
    test::settleAnimations(screen.window.get());
    test::saveToGallery(screen.window->grab().toImage(),
        QStringLiteral("keyboard_focus_payment_%1").arg(QString::fromLatin1(expected.language)));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return AppNavigation::navigator().topRoute() == screen.page; }));
}

TEST_P(KeyboardWalkTest, ACashSaleIsFinishedWithTabSpaceAndDigitsAlone)
{
    ASSERT_TRUE(screen.page->hasFocus());
    // The category, then its first product, each pressed with Space on the grid.
    tabTo(QStringLiteral("Mevalar (3)"));
    press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return focusedName() == QStringLiteral("Olma x"); }));
    press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return basket().size() == 1; }));
    test::drainEvents();
    EXPECT_EQ(focusedName(), QStringLiteral("Olma x")); // still on the product
    // The next product through Tab: the grid's next cell.
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), QStringLiteral("Olma xx"));
    press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return basket().size() == 2; }));
    test::drainEvents();

    tabTo(word("Tolov (F5)", "Оплата (F5)"));
    press(Qt::Key_Space);
    PaymentPage* payment = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        payment = paymentOnTop();
        return payment && payment->hasFocus();
    }));
    test::drainEvents();
    // 1 000.01 + 1 000.02 paid with 2 500 in cash.
    tabTo(QStringLiteral("2"));
    press(Qt::Key_Space);
    press(Qt::Key_5);
    tabTo(QStringLiteral("0"));
    press(Qt::Key_Space);
    press(Qt::Key_Space);
    tabTo(QStringLiteral("Naqt"));
    press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return payment->bloc().state().getEnabledToComplete(); }));
    test::drainEvents();
    tabTo(word("Yopish", "Закрыть"));
    press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return NuskBoxes::getOrders().length() == 1; }, 20000));
    ASSERT_TRUE(
        waitUntil([&] { return AppNavigation::navigator().topRoute() == screen.page; }, 20000));

    const OrderModel order = *NuskBoxes::getOrders().get(NuskBoxes::getOrders().keys()[0].asInt());
    EXPECT_EQ(order.totalPrice, 200003);
    EXPECT_EQ(order.changeAmount, 250000 - 200003);
    ASSERT_EQ(order.payments.size(), 1u);
    EXPECT_EQ(order.payments[0].amount, 250000);
    EXPECT_EQ(order.payments[0].type, "cash");
    // Back on the sell screen the paid tab is gone and the keys reach the screen again.
    ASSERT_TRUE(waitUntil([&] { return basket().empty(); }));
    EXPECT_TRUE(screen.page->isAncestorOf(QApplication::focusWidget())
        || screen.page == QApplication::focusWidget());
}

INSTANTIATE_TEST_SUITE_P(Languages, KeyboardWalkTest, ::testing::ValuesIn(kWalks),
    [](const ::testing::TestParamInfo<Walk>& info) {
        return std::string(info.param.language) == "uz" ? "Uzbek" : "Russian";
    });

} // namespace
} // namespace zorv

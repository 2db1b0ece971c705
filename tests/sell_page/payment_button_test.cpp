// The payment button of the sell screen is the control the cashier keeps coming back to: it
// stays one accessible object while the reasons that stop payment come and go, while the
// language changes, and it still opens the payment screen by a tap and by F5.
#include "features/common/presentation/widgets/app_custom_tooltip.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/sell/presentation/bloc/sell_bloc.h"
#include "features/sell/presentation/widgets/calculation_part.h"

#include "sell_screen.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace zorv {
namespace {

using test::waitUntil;

// A mouse move straight to the widget: the window may reach past the test screen's edge, where
// a move through the platform is not delivered.
void hover(QWidget* widget, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

const QString kEmpty = QStringLiteral("Joriy savat bo'sh!");
const QString kNoPrice = QStringLiteral("Joriy savatda narxi belgilanmagan mahsulot mavjud!");

class PaymentButtonTest : public ::testing::Test {
protected:
    PaymentButtonTest()
    {
        // A stand-in for the payment screen: it counts its openings and goes back unpaid.
        PageRegistry::set(AppPage::payment, [this](const std::any&) -> QWidget* {
            ++paymentsOpened;
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("PaymentPage"));
            QTimer::singleShot(0, w, [w] { AppNavigation::popRoute(w, false); });
            return w;
        });
        ProductModel free = test::olma(9);
        free.name = "Suv";
        free.barcode = "55";
        ProductStoreModel s = free.productStore;
        s.price = 0;
        free.productStore = s;
        NuskBoxes::getProducts().put(store::Key(9), free);
        test::drainEvents();
    }

    SellPage* page() const { return screen.page; }
    CalculationPart* totals() const { return page()->calculation(); }
    std::size_t lines() const { return page()->bloc().state().currentTab.basket.size(); }
    bool onTop() const { return AppNavigation::navigator().topRoute() == page(); }
    void scan(const QString& digits)
    {
        test::typeDigits(page(), digits);
        QTest::keyClick(screen.keys(), Qt::Key_Return);
    }
    void ctrl(int key)
    {
        test::withControl(page(), false, [&] {
            QTest::keyClick(screen.keys(), static_cast<Qt::Key>(key), Qt::ControlModifier);
        });
    }
    void firstTab()
    {
        test::withControl(
            page(), false, [&] { test::typeDigit(page(), 1, false, Qt::ControlModifier); });
    }
    // The button answers as one control: the same widget, the same accessible object, a name
    // in the screen's language, and a description and a tooltip holding the reasons now.
    void expectTheSameButton(const QStringList& reasons, bool uz)
    {
        ASSERT_EQ(totals()->payButton(), button.data()) << "the button is the one built first";
        ASSERT_FALSE(button.isNull());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(QString::number(QAccessible::uniqueId(iface)), id)
            << "the accessible object lives on";
        EXPECT_EQ(iface->text(QAccessible::Name),
            uz ? QStringLiteral("Tolov (F5)") : QStringLiteral("Оплата (F5)"));
        EXPECT_FALSE(iface->state().invisible);
        const QString numbered = numberedLines(reasons);
        EXPECT_EQ(totals()->tooltipText(), numbered);
        EXPECT_EQ(iface->text(QAccessible::Description), numbered);
        if (reasons.isEmpty()) {
            EXPECT_EQ(totals()->tooltip(), nullptr);
        } else {
            ASSERT_NE(totals()->tooltip(), nullptr);
            EXPECT_EQ(totals()->tooltip()->objectName(), QStringLiteral("WarningTooltip"));
            EXPECT_TRUE(totals()->tooltip()->tooltipMessage().endsWith(numbered))
                << totals()->tooltip()->tooltipMessage().toStdString();
        }
        EXPECT_EQ(button->size(), QSize(150, 168));
    }
    // Hovering shows the bubble with the reasons, or nothing when there are none.
    void expectTheBubble(const QStringList& reasons)
    {
        hover(button, button->rect().center());
        if (reasons.isEmpty()) {
            test::drainEvents();
            EXPECT_EQ(totals()->tooltip(), nullptr);
            for (AppCustomTooltip* open : AppCustomTooltip::openedTooltips()) {
                EXPECT_NE(open->objectName(), QStringLiteral("WarningTooltip"));
            }
        } else {
            AppCustomTooltip* tip = totals()->tooltip();
            ASSERT_NE(tip, nullptr);
            ASSERT_TRUE(waitUntil([&] { return tip->bubble() != nullptr; }, 3000));
            EXPECT_TRUE(tip->bubble()->accessibleName().endsWith(numberedLines(reasons)));
        }
        hover(screen.window.get(), QPoint(5, 5));
    }

    test::SellScreen screen {test::kScreens[0], 4, QStringLiteral("uz")};
    int paymentsOpened = 0;
    QPointer<AppTap> button;
    QString id;
};

TEST_F(PaymentButtonTest, StaysOneObjectWhileItsReasonsAndTheLanguageChangeAndStillOpensPayment)
{
    button = totals()->payButton();
    ASSERT_NE(button, nullptr);
    id = QString::number(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(button)));
    const auto same = [&](const QStringList& reasons, bool uz = true) {
        SCOPED_TRACE(reasons.join(QLatin1Char('|')).toStdString());
        test::drainEvents();
        expectTheSameButton(reasons, uz);
        expectTheBubble(reasons);
    };
    // The accessible id as text, so a mismatch prints.
    const auto idNow = [&] {
        return QString::number(
            QAccessible::uniqueId(QAccessible::queryAccessibleInterface(button)));
    };
    same({kEmpty});

    // A line comes while the bubble is up: the bubble goes with the reason.
    hover(button, button->rect().center());
    ASSERT_TRUE(waitUntil([&] { return totals()->tooltip()->bubble() != nullptr; }, 3000));
    scan(QStringLiteral("471001"));
    ASSERT_TRUE(waitUntil([&] { return lines() == 1; }));
    test::drainEvents();
    for (AppCustomTooltip* open : AppCustomTooltip::openedTooltips()) {
        EXPECT_NE(open->objectName(), QStringLiteral("WarningTooltip"));
    }
    hover(screen.window.get(), QPoint(5, 5));
    same({});

    ctrl(Qt::Key_T); // a new, empty tab
    ASSERT_TRUE(waitUntil([&] { return lines() == 0 && !totals()->tooltipText().isEmpty(); }));
    same({kEmpty});
    scan(QStringLiteral("55")); // no price
    ASSERT_TRUE(waitUntil([&] { return lines() == 1; }));
    same({kNoPrice});
    scan(QStringLiteral("471002"));
    ASSERT_TRUE(waitUntil([&] { return lines() == 2; }));
    same({kNoPrice});

    for (const int language : {LanguageProvider::russian, LanguageProvider::uzbek}) {
        const bool uz = language == LanguageProvider::uzbek;
        SCOPED_TRACE(uz ? "uz" : "ru");
        LanguageProvider::instance()->changeLanguage(language);
        same({kNoPrice}, uz);
        EXPECT_EQ(idNow(), id);
        // The button with its warning, as the cashier sees it with the pointer on it.
        hover(button, button->rect().center());
        ASSERT_TRUE(waitUntil([&] { return totals()->tooltip()->bubble() != nullptr; }, 3000));
        test::settleAnimations(screen.window.get());
        test::saveToGallery(screen.window->grab().toImage(),
            QStringLiteral("sell_payment_button_warning_%1").arg(uz ? "uz" : "ru"));
        hover(screen.window.get(), QPoint(5, 5));

        firstTab();
        ASSERT_TRUE(waitUntil([&] { return totals()->tooltipText().isEmpty(); }));
        same({}, uz);
        test::settleAnimations(screen.window.get());
        test::saveToGallery(screen.window->grab().toImage(),
            QStringLiteral("sell_payment_button_ready_%1").arg(uz ? "uz" : "ru"));

        // F5, then a tap on the same button, each opens the payment screen once.
        const int opened = paymentsOpened;
        QTest::keyClick(screen.keys(), Qt::Key_F5);
        ASSERT_TRUE(waitUntil([&] { return paymentsOpened == opened + 1 && onTop(); }, 5000));
        test::drainEvents();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        ASSERT_TRUE(waitUntil([&] { return paymentsOpened == opened + 2 && onTop(); }, 5000));
        same({}, uz);

        test::withControl(
            page(), false, [&] { test::typeDigit(page(), 2, false, Qt::ControlModifier); });
        ASSERT_TRUE(waitUntil([&] { return !totals()->tooltipText().isEmpty(); }));
    }
    EXPECT_EQ(idNow(), id);
}

} // namespace
} // namespace zorv

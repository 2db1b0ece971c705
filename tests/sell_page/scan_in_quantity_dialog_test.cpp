// A barcode scanned while the quantity dialog is open is no quantity: the dialog keeps what it
// showed and the code is scanned on the sell screen, whose product opens its own quantity
// dialog over the first. Keys carry the platform's time stamps, as X11 gives them: a scanner's
// come a few milliseconds apart, a cashier's far more.
#include "app/navigation/app_navigation.h"
#include "features/sell/presentation/bloc/sell_bloc.h"
#include "features/sell/presentation/operation_on_product/operation_on_product_dialog.h"

#include "sell_screen.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

namespace zorv {
namespace {

using test::waitUntil;

ProductModel scannedProduct(std::int64_t id, std::string name, std::string barcode)
{
    ProductModel p = test::olma(static_cast<int>(id));
    p.name = std::move(name);
    p.barcode = std::move(barcode);
    p.productStore.stock = 1000;
    p.productStore.price = 500000;
    return p;
}

OperationOnProductDialog* topDialog()
{
    return qobject_cast<OperationOnProductDialog*>(AppNavigation::navigator().topRoute());
}

bool hasFocusIn(QWidget* w)
{
    QWidget* focused = QApplication::focusWidget();
    return focused && (focused == w || w->isAncestorOf(focused));
}

TEST(ScanInQuantityDialog, ACodeScannedOverTheDialogIsScannedOnTheSellScreenAndHandsStillType)
{
    const ProductModel tea = scannedProduct(101, "Choy Ahmad", "4780001000017");
    const ProductModel bread = scannedProduct(102, "Non", "4780001000024");
    for (const test::ScreenSize screen : test::kScreens) {
        for (const QString& language : {QStringLiteral("uz"), QStringLiteral("ru")}) {
            SCOPED_TRACE(screen.name().toStdString() + " " + language.toStdString());
            test::SellScreen sell(screen, 0, language);
            Pref::setBool(PrefKeys::askForCount, true);
            NuskBoxes::getProducts().put(store::Key(tea.id), tea);
            NuskBoxes::getProducts().put(store::Key(bread.id), bread);
            test::drainEvents();
            const auto line = [&](std::int64_t id) {
                const Number* q = sell.page->bloc().state().currentTab.basket.find(id);
                return q ? q->toDouble() : -1.0;
            };
            const auto stock = [](std::int64_t id) {
                return NuskBoxes::getProducts().get(store::Key(id))->productStore.stock;
            };

            // The tea is scanned: its quantity dialog opens at 0.
            quint64 at = test::typeCodeAt(sell.page, QString::fromStdString(tea.barcode), 1000, 4);
            QPointer<OperationOnProductDialog> teaDialog;
            ASSERT_TRUE(waitUntil([&] {
                teaDialog = topDialog();
                return teaDialog && hasFocusIn(teaDialog);
            }));
            ASSERT_EQ(teaDialog->state().totalCountStr, QStringLiteral("0"));

            // The bread's code comes before the tea is answered: the tea's dialog keeps 0, and
            // the bread is scanned as on the sell screen: its own dialog opens over the tea's.
            at = test::typeCodeAt(teaDialog, QString::fromStdString(bread.barcode), at + 2000, 4);
            QPointer<OperationOnProductDialog> breadDialog;
            ASSERT_TRUE(waitUntil([&] {
                breadDialog = topDialog();
                return breadDialog && breadDialog != teaDialog && hasFocusIn(breadDialog);
            }));
            ASSERT_FALSE(teaDialog.isNull()) << "the tea's dialog stays for its answer";
            EXPECT_EQ(teaDialog->state().totalCountStr, QStringLiteral("0"));
            EXPECT_FALSE(teaDialog->state().isToolTip) << "no stock hint left from the code";
            EXPECT_FALSE(teaDialog->hasAnswered());
            EXPECT_EQ(breadDialog->state().totalCountStr, QStringLiteral("0"));
            EXPECT_EQ(line(tea.id), -1.0);
            EXPECT_EQ(stock(tea.id), 1000) << "no line of the code's size";
            test::settleAnimations(sell.window.get());
            test::saveToGallery(sell.window->grab().toImage(),
                QStringLiteral("sell_scan_over_quantity_dialog_%1_%2")
                    .arg(language, screen.name()));

            // The cashier types 3 for the bread by hand, then 125 for the tea.
            test::typeDigitAt(breadDialog, 3, at + 3000);
            test::pressEnterAt(breadDialog, at + 3400);
            ASSERT_TRUE(waitUntil([&] { return line(bread.id) == 3; }));
            EXPECT_EQ(stock(bread.id), 997);
            ASSERT_TRUE(waitUntil([&] {
                return topDialog() == teaDialog && hasFocusIn(teaDialog);
            })) << "the tea's dialog takes the keys again";
            EXPECT_EQ(teaDialog->state().totalCountStr, QStringLiteral("0"));
            test::typeDigitAt(teaDialog, 1, at + 5000);
            test::typeDigitAt(teaDialog, 2, at + 5150);
            test::typeDigitAt(teaDialog, 5, at + 5300);
            test::pressEnterAt(teaDialog, at + 5500);
            ASSERT_TRUE(waitUntil([&] { return line(tea.id) == 125; }));
            EXPECT_EQ(stock(tea.id), 875);
            ASSERT_TRUE(
                waitUntil([&] { return AppNavigation::navigator().topRoute() == sell.page; }));
            EXPECT_EQ(line(bread.id), 3);
        }
    }
}

} // namespace
} // namespace zorv

// Every scrolled list of the sell screen comes to rest, whatever number of rows it holds, at
// both screen sizes: its scroll bar stops showing and hiding and the screen keeps answering
// keys. Driven through the real window, from start-up, with real keys.
#include "app/navigation/app_navigation.h"
#include "features/client/presentation/widgets/client_list.h"
#include "features/common/presentation/widgets/grid_view_widget.h"
#include "features/orders/presentation/orders_dialog.h"
#include "features/product_search/presentation/product_search_dialog.h"
#include "features/sell/presentation/bloc/sell_bloc.h"
#include "features/sell/presentation/widgets/order_list_view.h"

#include "list_rest.h"
#include "sell_screen.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListView>
#include <QTest>

namespace zorv {
namespace {

using test::waitUntil;

using test::olma;
using test::SellScreen;

constexpr int kPastAScreenful = 26;

std::vector<std::pair<test::ScreenSize, QString>> everyScreenAndLanguage()
{
    std::vector<std::pair<test::ScreenSize, QString>> all;
    for (const test::ScreenSize screen : test::kScreens) {
        for (const char* language : {"uz", "ru"}) {
            all.emplace_back(screen, QString::fromLatin1(language));
        }
    }
    return all;
}

// Ctrl+S, then one more x at a time: the search lists every count from 26 rows down to 0, then
// Backspace lists them again from 0 up. After each key the list comes to rest, and the field
// takes the next key.
TEST(ListsAtRest, TheProductSearchAtEveryMatchCountAndBothScreenSizes)
{
    for (const auto& [screen, language] : everyScreenAndLanguage()) {
        SCOPED_TRACE(screen.name().toStdString() + " " + language.toStdString());
        SellScreen sell(screen, kPastAScreenful, language);
        test::withControl(sell.page, false,
            [&] { QTest::keyClick(sell.keys(), Qt::Key_S, Qt::ControlModifier); });
        ProductSearchDialog* search = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                search = qobject_cast<ProductSearchDialog*>(AppNavigation::navigator().topRoute());
                return search && QApplication::focusWidget() == search->field();
            },
            5000));
        test::settleAnimations(sell.window.get());
        test::BarWatch watch(search->list());
        bool pictured = false;
        // Whether the list came to rest with `count` rows, the bar shown just when the rows with
        // the end space do not fit.
        const auto restsAt = [&](int count) {
            SCOPED_TRACE(count);
            const int changes = test::changesUntilRest(watch);
            EXPECT_GE(changes, 0) << "the list never comes to rest";
            EXPECT_LE(changes, 4) << "a few passes lay the list out";
            EXPECT_EQ(search->list()->model()->rowCount(), count);
            const int content = count * 56 - 4 + 40;
            const bool scrolls = count > 0 && content > search->list()->viewport()->height();
            EXPECT_EQ(search->list()->verticalScrollBar()->isVisible(), scrolls);
            if (scrolls && content - 40 <= search->list()->viewport()->height() && !pictured) {
                pictured = true; // the rows fit, their end space does not
                test::saveToGallery(sell.window->grab().toImage(),
                    QStringLiteral("sell_product_search_rows_fit_%1_%2")
                        .arg(language, screen.name()));
            }
            return changes >= 0;
        };
        QString typed = QStringLiteral("Olma ");
        QTest::keyClicks(search->field(), typed);
        bool rested = restsAt(kPastAScreenful);
        for (int k = 1; rested && k <= kPastAScreenful + 1; ++k) {
            QTest::keyClick(search->field(), Qt::Key_X);
            typed += QLatin1Char('x');
            ASSERT_EQ(search->field()->text(), typed) << "the field takes the key";
            rested = restsAt(std::max(0, kPastAScreenful - k + 1));
        }
        for (int k = kPastAScreenful; rested && k >= 0; --k) {
            QTest::keyClick(search->field(), Qt::Key_Backspace);
            typed.chop(1);
            ASSERT_EQ(search->field()->text(), typed) << "the field takes the key";
            rested = restsAt(k == 0 ? kPastAScreenful : kPastAScreenful - k + 1);
        }
        test::saveToGallery(sell.window->grab().toImage(),
            QStringLiteral("sell_product_search_all_rows_%1_%2").arg(language, screen.name()));
    }
}

// The catalogue grid with every number of products from none to past a screenful, and the
// basket with every number of lines: each comes to rest after every change, and the screen
// takes the keys of a scan after it.
TEST(ListsAtRest, TheCatalogueGridAndTheBasketAtEveryCountAndBothScreenSizes)
{
    constexpr int kGridPastAScreenful = 44;
    constexpr int kBasketPastAScreenful = 18;
    for (const auto& [screen, language] : everyScreenAndLanguage()) {
        SCOPED_TRACE(screen.name().toStdString() + " " + language.toStdString());
        SellScreen sell(screen, 0, language);
        const auto category = *NuskBoxes::getCategories().get(store::Key(1));
        GridViewWidget* grid = sell.page->grid();
        test::BarWatch gridWatch(grid);
        for (int count = 0; count <= kGridPastAScreenful; ++count) {
            SCOPED_TRACE(count);
            if (count > 0) {
                NuskBoxes::getProducts().put(store::Key(count), olma(count));
            }
            sell.page->bloc().add(SellCategoryPressedEvent {category});
            ASSERT_TRUE(waitUntil([&] { return grid->gridModel()->rowCount() == count; }));
            const int changes = test::changesUntilRest(gridWatch);
            ASSERT_GE(changes, 0) << "the grid never comes to rest";
            EXPECT_LE(changes, 4);
        }
        test::saveToGallery(sell.window->grab().toImage(),
            QStringLiteral("sell_grid_past_a_screenful_%1_%2").arg(language, screen.name()));

        test::BarWatch basketWatch(sell.page->orderList()->list());
        for (int count = 1; count <= kBasketPastAScreenful; ++count) {
            SCOPED_TRACE(count);
            sell.page->bloc().add(SellAddProductToCurrentTabEvent {olma(count), Number(1)});
            ASSERT_TRUE(
                waitUntil([&] { return sell.page->orderList()->model()->rowCount() == count; }));
            const int changes = test::changesUntilRest(basketWatch);
            ASSERT_GE(changes, 0) << "the basket never comes to rest";
            EXPECT_LE(changes, 4);
        }
        // The screen still takes keys: a scan adds one more of the first product.
        test::typeDigits(sell.page, QString::fromStdString(olma(1).barcode));
        QTest::keyClick(sell.keys(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] {
            const Number* q = sell.page->bloc().state().currentTab.basket.find(1);
            return q && q->toDouble() == 2;
        }));
        test::saveToGallery(sell.window->grab().toImage(),
            QStringLiteral("sell_basket_past_a_screenful_%1_%2").arg(language, screen.name()));
    }
}

// The checks window's list of sales, opened from the drawer over the sell screen with every
// number of stored sales from none to past a screenful, and the client search's list with every
// number of clients, at the height it takes on each screen: each comes to rest.
TEST(ListsAtRest, TheSalesAndTheClientListsAtEveryCountAndBothScreenSizes)
{
    constexpr int kSalesPastAScreenful = 16;
    constexpr int kClientsPastAScreenful = 16;
    for (const test::ScreenSize screen : test::kScreens) {
        SCOPED_TRACE(screen.name().toStdString());
        SellScreen sell(screen, 0, QStringLiteral("uz"));
        for (int count = 0; count <= kSalesPastAScreenful; ++count) {
            SCOPED_TRACE(count);
            if (count > 0) {
                OrderModel sale;
                sale.externalId = std::to_string(1000 + count);
                sale.status.value = "finished";
                sale.type.value = "sale";
                sale.createdAt = "2026-12-15 10:15:00";
                sale.parentId = -1;
                const std::int64_t key = NuskBoxes::getOrders().add(sale);
                NuskBoxes::getOrders().put(key, sale.copyWith({.nuskId = key}));
            }
            sell.page->bloc().add(SellDrawerItemPressedEvent {DrawerItemEnum::checks});
            OrdersDialog* orders = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                orders = qobject_cast<OrdersDialog*>(AppNavigation::navigator().topRoute());
                return orders != nullptr;
            }));
            ASSERT_TRUE(waitUntil([&] { return orders->list()->model()->rowCount() == count; }));
            test::BarWatch watch(orders->list());
            const int changes = test::changesUntilRest(watch);
            ASSERT_GE(changes, 0) << "the sales list never comes to rest";
            EXPECT_LE(changes, 4);
            if (count == kSalesPastAScreenful) {
                test::settleAnimations(sell.window.get());
                test::saveToGallery(sell.window->grab().toImage(),
                    QStringLiteral("orders_list_past_a_screenful_%1").arg(screen.name()));
            }
            AppNavigation::popRoute(orders);
            ASSERT_TRUE(
                waitUntil([&] { return AppNavigation::navigator().topRoute() == sell.page; }));
        }

        QWidget holder;
        holder.setFixedSize(screen.width / 2, screen.height * 6 / 10);
        auto* clients = new ClientListView(&holder);
        clients->setGeometry(holder.rect());
        holder.show();
        test::BarWatch watch(clients);
        std::vector<ClientModel> rows;
        for (int count = 0; count <= kClientsPastAScreenful; ++count) {
            SCOPED_TRACE(count);
            if (count > 0) {
                ClientModel client;
                client.id = count;
                client.name = "Mijoz " + std::to_string(count);
                rows.push_back(client);
            }
            clients->clientModel()->setRows(ClientRows(rows));
            const int changes = test::changesUntilRest(watch);
            ASSERT_GE(changes, 0) << "the client list never comes to rest";
            EXPECT_LE(changes, 4);
        }
    }
}

} // namespace
} // namespace zorv

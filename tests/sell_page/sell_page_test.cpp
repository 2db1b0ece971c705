// The sell screen in the real window, reached through start-up with a seeded data folder and
// driven by real key events and clicks: the barcode buffer, the tab keys with the left and
// right Control, payment, product search, the local catalogues, and pictures of the page.
#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "app/navigation/app_navigator.h"
#include "app/page_registry.h"
#include "app/startup/startup.h"
#include "features/common/presentation/widgets/app_custom_tooltip.h"
#include "features/common/presentation/widgets/app_dialog_top.h"
#include "features/common/presentation/widgets/buttons/app_add_new_button.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/confirmation_dialog/confirmation_dialog.h"
#include "features/common/presentation/widgets/grid_view_widget.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/custom_category/presentation/add_product_to_custom_category_page.h"
#include "features/custom_category/presentation/custom_categories_part.h"
#include "features/custom_category/presentation/custom_category_name_dialog.h"
#include "features/product_search/presentation/product_search_dialog.h"
#include "features/screens/presentation/feature_screens.h"
#include "features/sell/presentation/bloc/sell_bloc.h"
#include "features/sell/presentation/operation_on_product/operation_on_product_dialog.h"
#include "features/sell/presentation/pages/sell_app_bar_widget.h"
#include "features/sell/presentation/pages/sell_page.h"
#include "features/sell/presentation/widgets/calculation_part.h"
#include "features/sell/presentation/widgets/order_list_scroll_controller.h"
#include "features/sell/presentation/widgets/order_list_view.h"
#include "features/sell/presentation/widgets/tabs_part.h"
#include "l10n/app_localizations.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/platform/compiler_warnings.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include "key_input.h"
#include "sell_boxes_stage.h"
#include "shell/gallery.h"
#include "shell/held_element.h"
#include "shell/shell_test_support.h"
#include "shell/wait_until.h"
#include "support/faulty_box_files.h"
#include "support/temp_dir.h"

#include "utils/time/clock.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>

namespace zorv {
namespace {

using test::FixedDevice;

using test::waitUntil;

// Starts from the mock of the same id, so every field not set here keeps the mock's value. Prices
// are in hundredths of the shown sum: product 1 at 1250000 reads "12 500" in the totals.
ProductModel product(
    std::int64_t id, std::string name, std::string barcode, std::int64_t price, double stock)
{
    ProductModel p = ProductModel().getMock(id);
    p.id = id;
    p.name = std::move(name);
    p.barcode = std::move(barcode);
    // The store is copied, changed and assigned back whole, so its other fields stay those of the
    // mock.
    ProductStoreModel s = p.productStore;
    s.price = price;
    s.stock = stock;
    p.productStore = s;
    return p;
}

// Reads the stock as the products box holds it now, not as the basket shows it; the id must
// already have been put.
double stockOf(std::int64_t id)
{
    return NuskBoxes::getProducts().get(store::Key(id))->productStore.stock;
}

// The start-up wrapper routes to the access screen (or the sign-in page) 500 ms after its
// first frame, replacing every page: a test opens the sell screen only after that.
bool waitForTheStartupRoute()
{
    // The limit is 20 s. Until then it answers false while there is no navigator or no route yet,
    // then true once the top route is one of the two pages.
    return waitUntil(
        [] {
            // Both checks come before the top route's name is read, because before start-up's
            // first frame there may be no navigator and no route.
            if (!AppNavigation::hasNavigator()
                || AppNavigation::navigator().topRoute() == nullptr) {
                return false;
            }
            // The page is told by its object name alone, so either landing page ends the wait.
            const QString name = AppNavigation::navigator().topRoute()->objectName();
            return name == QLatin1String("AccessLevelPage") || name == QLatin1String("AuthPage");
        },
        20000);
}

// The barcode buffer's wait may still be suspended after the page went: a mark set on the same
// clock after a longer wait tells that it has run out, so nothing is left suspended.
void letTheBarcodeWaitRunOut()
{
    // The flag lives on this stack frame; the test reads it until the scheduled call sets it.
    bool waitsRunOut = false;
    // 600 ms on the same clock as the barcode buffer. Once this mark has run, a barcode wait
    // started earlier has run out too.
    Clock::current().schedule(std::chrono::milliseconds(600), [&] { waitsRunOut = true; });
    EXPECT_TRUE(waitUntil([&] { return waitsRunOut; }, 20000));
}

// Each test gets its own temporary home, a fixed device and a real start-up. It seeds five
// products and one category, then opens the sell screen through openSellPage.
class SellPageTest : public ::testing::Test {
protected:
    SellPageTest()
    {
        // The feature screens are registered before start-up, so the page registry can create the
        // sell page later.
        registerFeatureScreens();
        // The data folder lies under the test's own home. The device reads the same at every
        // start.
        window = startApplication(StartupOptions {home.path() / "data", &device});
        test::drainEvents();
        // With askForCount false a scan puts 1 in the basket at once, with no quantity dialog; the
        // tests below count on that.
        Pref::setBool(PrefKeys::authentication_bool, true);
        Pref::setBool(PrefKeys::askForCount, false);
        Pref::setBool(PrefKeys::isNegativeSold, false);
        Pref::setString(PrefKeys::current_cashier_name, "Dilnoza");
        // Barcodes 4601, 4602, 123, 55 and 56 for ids 1 to 5; "Suv" costs 0 for the payment-button
        // reason; the stocks are 5, 10, 50, 7 and 7.
        auto box = NuskBoxes::getProducts();
        box.put(store::Key(1), product(1, "Choy Ahmad", "4601", 1250000, 5));
        box.put(store::Key(2), product(2, "Choy ko'k", "4602", 990000, 10));
        box.put(store::Key(3), product(3, "Non", "123", 400000, 50));
        box.put(store::Key(4), product(4, "Suv", "55", 0, 7));
        box.put(store::Key(5), product(5, "Sut", "56", 800000, 7));
        // A category whose count is 2; the grid's accessible name shows it as "Ichimliklar (2)".
        NuskBoxes::getCategories().put(
            store::Key(1), CategoryModel(1, "Ichimliklar", nullptr, 2, {}));
        test::drainEvents();
    }
    // The window goes first, and the drain lets queued deletions run; only then is the barcode
    // wait let run out.
    ~SellPageTest() override
    {
        window.reset();
        test::drainEvents();
        letTheBarcodeWaitRunOut();
        setCurrentLocalizations(nullptr);
    }

    // The access screen hands over to the sell screen with every other page removed.
    SellPage* openSellPage()
    {
        // No page is pushed before start-up's own route has landed, since that route replaces
        // every page.
        EXPECT_TRUE(waitForTheStartupRoute());
        (void)AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::sell));
        // The page must also hold focus, because every key of the tests goes to its focus target.
        EXPECT_TRUE(waitUntil(
            [&] {
                sell_ = qobject_cast<SellPage*>(AppNavigation::navigator().topRoute());
                return sell_ && sell_->hasFocus();
            },
            20000));
        // EXPECT failures do not stop a test; throwing here keeps the helpers below from using a
        // null page.
        if (!sell_) {
            throw std::runtime_error("the sell screen did not open");
        }
        return sell_;
    }
    SellPage* page() const { return sell_; }
    bool onTop() const { return AppNavigation::navigator().topRoute() == sell_; }
    // Key clicks go to the widget that takes the page's keys, not to the page itself.
    QWidget* keys() const { return test::focusTarget(page()); }
    const SellState& state() const { return page()->bloc().state(); }
    // A snapshot of the current tab as (id, quantity) pairs in the basket's own order, comparable
    // with a literal vector.
    std::vector<std::pair<std::int64_t, double>> basket() const
    {
        std::vector<std::pair<std::int64_t, double>> lines;
        for (const auto& [id, q] : state().currentTab.basket) {
            lines.emplace_back(id, q.toDouble());
        }
        return lines;
    }
    // withControl holds the left or the right Control while the key is clicked with the Control
    // modifier and any extra ones.
    void ctrl(int key, bool right = false, Qt::KeyboardModifiers extra = Qt::NoModifier)
    {
        test::withControl(page(), right, [&] {
            QTest::keyClick(keys(), static_cast<Qt::Key>(key), Qt::ControlModifier | extra);
        });
    }
    // A main-row digit with Control held, so tab choice is tested apart from keypad digits.
    void ctrlDigit(int digit, bool right)
    {
        test::withControl(
            page(), right, [&] { test::typeDigit(page(), digit, false, Qt::ControlModifier); });
    }
    // Main-row digits then Return, as a scanner sends them; the first test shows that keypad
    // digits reach no buffer.
    void scan(const QString& digits)
    {
        test::typeDigits(page(), digits);
        QTest::keyClick(keys(), Qt::Key_Return);
    }

    test::TempDir home;
    FixedDevice device;
    std::unique_ptr<MainWindow> window;
    QPointer<SellPage> sell_;
};

// The keypad digits and keypad Enter must leave no tab behind; then the same code by the main row
// makes Tab 1 with one piece of product 1.
TEST_F(SellPageTest, MainRowDigitsAndEnterScanABarcodeIntoTabOneAndKeypadDigitsDoNothing)
{
    openSellPage();
    test::typeDigits(page(), QStringLiteral("4601"), /*keypad=*/true);
    QTest::keyClick(keys(), Qt::Key_Enter, Qt::KeypadModifier);
    test::drainEvents();
    EXPECT_TRUE(state().tabs.empty()) << "the keypad reaches no buffer";
    scan(QStringLiteral("4601"));
    ASSERT_TRUE(waitUntil([&] { return basket().size() == 1; }));
    EXPECT_EQ(basket(), (std::vector<std::pair<std::int64_t, double>> {{1, 1}}));
    EXPECT_EQ(TabsPart::labelOf(state().currentTab), QStringLiteral("Tab 1"));
    // The stock is awaited rather than read at once; it goes from 5 to 4 for the one piece
    // scanned.
    ASSERT_TRUE(waitUntil([] { return stockOf(1) == 4; }));
    EXPECT_EQ(page()->orderList()->model()->rowCount(), 1);
    // 1250000 hundredths read 12 500, with a blank grouping the thousands.
    EXPECT_EQ(page()->calculation()->totalText(), QStringLiteral("12 500"));
}

TEST_F(SellPageTest, SettingALineBeyondFourRowsScrollsTheListToThatLine)
{
    // A sixth product, so that the basket can reach six lines.
    NuskBoxes::getProducts().put(store::Key(6), product(6, "Qand", "57", 500000, 7));
    test::drainEvents();
    openSellPage();
    OrderListScrollController* scroll = page()->orderListScroll();
    // Each call adds the stored product with the given quantity through the bloc, without keys.
    const auto set = [&](std::int64_t id, Number quantity) {
        page()->bloc().add(SellAddProductToCurrentTabEvent {
            *NuskBoxes::getProducts().get(store::Key(id)), quantity});
    };
    for (int id = 1; id <= 4; ++id) {
        set(id, 1);
    }
    // Four rows fit in the list, so no scroll target is set.
    EXPECT_FALSE(scroll->lastTarget().has_value()) << "four rows: no scroll";
    set(5, 1);
    // The fifth line sits at row index 4: 4 × 69 = 276.
    EXPECT_EQ(scroll->lastTarget(), 4 * 69) << "a row with its margins is 69 high";
    set(6, 1);
    // The sixth line at index 5: 5 × 69 = 345.
    EXPECT_EQ(scroll->lastTarget(), 5 * 69);
    set(2, 7);
    // Product 2 already has its line at index 1, so the target is 69 and the list still has six
    // rows.
    EXPECT_EQ(scroll->lastTarget(), 1 * 69) << "an existing line keeps its place";
    EXPECT_EQ(page()->orderList()->model()->rowCount(), 6);
}

// An empty basket: F5 leaves the sell screen on top, and hovering the payment button shows the
// reason in its tooltip.
TEST_F(SellPageTest, F5WithAnEmptyBasketOpensNothingAndThePaymentButtonSaysWhy)
{
    openSellPage();
    QTest::keyClick(keys(), Qt::Key_F5);
    test::drainEvents();
    EXPECT_TRUE(onTop()) << "no payment screen";
    EXPECT_EQ(page()->calculation()->tooltipText(), QStringLiteral("1. Joriy savat bo'sh!"));
    AppCustomTooltip* tip = page()->calculation()->tooltip();
    ASSERT_NE(tip, nullptr);
    QTest::mouseMove(page()->calculation()->payButton());
    // The bubble is built only after the pointer rests on the button, so it is awaited for up to 3
    // s.
    EXPECT_TRUE(waitUntil([&] { return tip->bubble() != nullptr; }, 3000));
    EXPECT_TRUE(tip->tooltipMessage().contains(QStringLiteral("1. Joriy savat bo'sh!")));
    // The pointer leaves the button, so the next window does not open under it.
    QTest::mouseMove(window.get(), QPoint(0, 0));

    scan(QStringLiteral("55")); // a product priced 0
    ASSERT_TRUE(waitUntil([&] { return basket().size() == 1; }));
    // A line priced 0 also keeps the payment screen shut; the line's mark pulses instead.
    QTest::keyClick(keys(), Qt::Key_F5);
    ASSERT_TRUE(waitUntil([&] { return page()->orderList()->isPulsing(); }, 3000))
        << "the line's mark pulses";
    EXPECT_TRUE(onTop());
}

TEST_F(SellPageTest, TabKeysTakeTheLeftControlOnly)
{
    openSellPage();
    // Ctrl+T follows the first two scans only, so three tabs hold one line each and the third,
    // with "123", stays current.
    for (const char* code : {"4601", "4602", "123"}) {
        scan(QString::fromLatin1(code));
        ASSERT_TRUE(waitUntil([&] { return !basket().empty(); }));
        if (std::string(code) != "123") {
            ctrl(Qt::Key_T);
            ASSERT_TRUE(waitUntil([&] { return basket().empty(); }));
        }
    }
    ASSERT_EQ(state().tabs.size(), 3u);
    // The right Control: the tab stays the third, index 2.
    ctrlDigit(1, /*right=*/true);
    test::drainEvents();
    EXPECT_EQ(state().currentTab.id, state().tabs[2].id) << "right Ctrl+1 does nothing";
    // Nor does the digit join the barcode buffer: the third tab still has its one line.
    EXPECT_EQ(basket().size(), 1u) << "nor reaches the barcode buffer";
    ctrlDigit(1, /*right=*/false);
    // The left Control with 1 chooses the first tab.
    ASSERT_TRUE(waitUntil([&] { return state().currentTab.id == state().tabs[0].id; }));
    ctrl(Qt::Key_Tab);
    // Ctrl+Tab moves from the first tab to the second.
    ASSERT_TRUE(waitUntil([&] { return state().currentTab.id == state().tabs[1].id; }));
    ctrl(Qt::Key_T);
    // Ctrl+T now adds a fourth tab, which is empty.
    ASSERT_TRUE(waitUntil([&] { return state().tabs.size() == 4u; }));
    // Scanning into the fourth tab leaves all four tabs non-empty.
    scan(QStringLiteral("56"));
    ASSERT_TRUE(waitUntil([&] { return !basket().empty(); }));
    ctrl(Qt::Key_T);
    test::drainEvents();
    EXPECT_EQ(state().tabs.size(), 4u) << "Ctrl+T with four non-empty tabs adds nothing";
    EXPECT_FALSE(page()->appBar()->tabs()->addButton()->isVisible());
}

TEST_F(SellPageTest, CtrlSSearchesByNameAndArrowsWithEnterPutTheRowInTheBasket)
{
    openSellPage();
    ctrl(Qt::Key_S);
    ProductSearchDialog* search = nullptr;
    // The dialog counts as open only once its field holds the focus, so the typed letters reach
    // it.
    ASSERT_TRUE(waitUntil(
        [&] {
            search = qobject_cast<ProductSearchDialog*>(AppNavigation::navigator().topRoute());
            return search && QApplication::focusWidget() == search->field();
        },
        3000));
    QTest::keyClicks(search->field(), QStringLiteral("o"));
    EXPECT_EQ(search->list()->model()->rowCount(), 3) << "Choy Ahmad, Choy ko'k, Non";
    // Two Downs from the lit first row reach the third, "Non", id 3.
    QTest::keyClick(search->field(), Qt::Key_Down);
    QTest::keyClick(search->field(), Qt::Key_Down);
    QTest::keyClick(search->field(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return basket().size() == 1; }, 3000));
    EXPECT_EQ(basket()[0].first, 3) << "two rows below the lit first one";
    // One piece sold: the stock of 50 becomes 49.
    ASSERT_TRUE(waitUntil([] { return stockOf(3) == 49; }));
}

TEST_F(SellPageTest, PayingOneOfThreeTabsKeepsTheOthersAndCountsTheSale)
{
    // A stand-in for the payment screen: it stores the sale and closes with true.
    PageRegistry::set(AppPage::payment, [](const std::any&) -> QWidget* {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("PaymentPage"));
        // The pop is queued, so it runs after the factory has returned the widget and it has been
        // pushed.
        QTimer::singleShot(0, w, [w] {
            // One empty order, so that the count of sales rises by exactly one.
            NuskBoxes::getOrders().add(OrderModel {});
            AppNavigation::popRoute(w, true);
        });
        return w;
    });
    openSellPage();
    // Ctrl+T comes before every scan but the first; the first scan makes Tab 1 itself.
    for (const char* code : {"4601", "4602", "123"}) {
        if (!state().tabs.empty()) {
            ctrl(Qt::Key_T);
            ASSERT_TRUE(waitUntil([&] { return basket().empty(); }));
        }
        scan(QString::fromLatin1(code));
        ASSERT_TRUE(waitUntil([&] { return !basket().empty(); }));
    }
    // The ids are kept before payment, since the paid tab leaves the list.
    const std::vector<std::int64_t> ids
        = {state().tabs[0].id, state().tabs[1].id, state().tabs[2].id};
    // The left Control with 2 chooses the middle tab, whose line is product 2.
    ctrlDigit(2, false);
    ASSERT_TRUE(waitUntil([&] { return state().currentTab.id == ids[1]; }));
    // Taken after the scan: 10 less the one piece sold, 9.
    const double stockBefore = stockOf(2);
    const auto salesBefore = NuskBoxes::getOrders().length();
    QTest::keyClick(keys(), Qt::Key_F5);
    // The paid tab is awaited to go, for up to 5 s, before the order of those left is read.
    ASSERT_TRUE(waitUntil([&] { return state().tabs.size() == 2; }, 5000));
    EXPECT_EQ(state().tabs[0].id, ids[0]);
    EXPECT_EQ(state().tabs[1].id, ids[2]);
    EXPECT_EQ(state().currentTab.id, ids[2]) << "the last tab becomes current";
    // The stock already fell at the scan; payment must not take it again.
    EXPECT_EQ(stockOf(2), stockBefore) << "payment does not change the stock";
    EXPECT_EQ(NuskBoxes::getOrders().length(), salesBefore + 1);
}

TEST_F(SellPageTest, ALocalCatalogueIsCreatedFilledShownRenamedAndDeletedWhileShown)
{
    setCurrentLocalizations(nullptr);
    openSellPage();
    CustomCategoriesPart* strip = page()->customCategories();
    // A click at the add button's centre opens the name dialog over the sell screen.
    QTest::mouseClick(strip->addButton(), Qt::LeftButton, {}, strip->addButton()->rect().center());
    CustomCategoryNameDialog* name = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            name = qobject_cast<CustomCategoryNameDialog*>(AppNavigation::navigator().topRoute());
            return name && QApplication::focusWidget() == name->field();
        },
        3000));
    QTest::keyClicks(name->field(), QStringLiteral("Ichimlik"));
    QTest::keyClick(name->field(), Qt::Key_Return);
    // The new catalogue opens at once and, being empty, shows only its add cell.
    ASSERT_TRUE(waitUntil([&] { return state().status == SellStateStatus::customCategory; }, 3000));
    GridViewWidget* grid = page()->grid();
    ASSERT_EQ(grid->gridModel()->rowCount(), 1) << "an empty catalogue shows its add cell";

    // The picker opens on the press alone, so it is awaited before the button is released.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(0).center());
    AddProductToCustomCategoryPage* picker = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            picker = qobject_cast<AddProductToCustomCategoryPage*>(
                AppNavigation::navigator().topRoute());
            return picker != nullptr;
        },
        3000));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(0).center());
    GridViewWidget* all = picker->catalogueGrid();
    // The first cell is a category; its opening shows the five products.
    QTest::mouseClick(all->viewport(), Qt::LeftButton, {}, all->cellRect(0).center()); // a category
    ASSERT_TRUE(waitUntil([&] { return all->gridModel()->rowCount() == 5; }));
    // Row 2 then row 0; the catalogue's ids keep the order of the clicks, {3, 1}.
    for (int row : {2, 0}) {
        QTest::mouseClick(all->viewport(), Qt::LeftButton, {}, all->cellRect(row).center());
    }
    ASSERT_TRUE(waitUntil([&] {
        return picker->bloc().state().targetCategory.productIds == std::vector<std::int64_t> {3, 1};
    }));
    // Return hands the two products over; the grid then shows them and the add cell, three cells,
    // with the first picked, "Non", first.
    QTest::keyClick(picker, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return onTop() && grid->gridModel()->rowCount() == 3; }, 3000))
        << "the grid shows the catalogue's products and the add cell";
    EXPECT_EQ(grid->gridModel()->index(0).data().toString(), QStringLiteral("Non"));

    test::drainEvents();
    ASSERT_EQ(strip->buttons().size(), 1u);
    CustomCategoryButton* button = strip->buttons()[0];
    // A press held, not released, puts the button in edit mode, told by an edited id of 0 or more.
    QTest::mousePress(button->tap(), Qt::LeftButton, {}, button->rect().center());
    ASSERT_TRUE(waitUntil([&] { return strip->editedId() >= 0; }, 3000));
    ASSERT_TRUE(waitUntil(
        [&] { return strip->buttons().size() == 1 && strip->buttons()[0]->isEditMode(); }));
    // The rename button exists only in edit mode, which is why that mode is awaited first.
    QTest::mouseClick(strip->buttons()[0]->renameButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] {
            name = qobject_cast<CustomCategoryNameDialog*>(AppNavigation::navigator().topRoute());
            return name != nullptr;
        },
        3000));
    QTest::keyClicks(name->field(), QStringLiteral("Suvlar"));
    QTest::keyClick(name->field(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil(
        [&] {
            return strip->buttons().size() == 1
                && strip->buttons()[0]->text() == QStringLiteral("Suvlar");
        },
        3000));

    // Delete, then confirm, while the catalogue is still shown in the grid.
    QTest::mouseClick(strip->buttons()[0]->deleteButton(), Qt::LeftButton);
    ConfirmationDialog* confirm = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            confirm = qobject_cast<ConfirmationDialog*>(AppNavigation::navigator().topRoute());
            return confirm != nullptr;
        },
        3000));
    QTest::mouseClick(confirm->confirmButton()->tap(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return state().status == SellStateStatus::category; }, 3000))
        << "deleting the catalogue shown sends the grid home";
    EXPECT_TRUE(NuskBoxes::getCustomCategories().isEmpty());
    // Deleting a catalogue leaves the products it listed in the box: still five.
    EXPECT_EQ(NuskBoxes::getProducts().length(), 5u);
}

TEST_F(SellPageTest, ClearDataAsksFirstAndIsRefusedWhileAShiftIsOpen)
{
    openSellPage();
    // The button is found by its object name at each press, as the app bar holds it.
    const auto press = [&] {
        QWidget* button = page()->appBar()->button(QStringLiteral("clearData"));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    };
    // With a shift open, the press only shows a message and clears nothing.
    Pref::setBool(PrefKeys::shift_opened, true);
    press();
    AppInfoDialog* info = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            info = qobject_cast<AppInfoDialog*>(AppNavigation::navigator().topRoute());
            return info != nullptr;
        },
        3000));
    QTest::mouseClick(info->okButton()->tap(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return onTop(); }, 3000));
    EXPECT_EQ(NuskBoxes::getProducts().length(), 5u) << "nothing is cleared";

    // With the shift closed, it asks first; confirming clears the data and leaves the sign-in page
    // as the only page.
    Pref::setBool(PrefKeys::shift_opened, false);
    press();
    ConfirmationDialog* confirm = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            confirm = qobject_cast<ConfirmationDialog*>(AppNavigation::navigator().topRoute());
            return confirm != nullptr;
        },
        3000));
    QTest::mouseClick(confirm->confirmButton()->tap(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] {
            return AppNavigation::navigator().pages().size() == 1
                && AppNavigation::navigator().topRoute()->objectName()
                == QStringLiteral("AuthPage");
        },
        3000));
    // The products box is emptied along with the rest.
    EXPECT_TRUE(NuskBoxes::getProducts().isEmpty());
}

// The accessibility interface Qt gives the widget; press checks it for null.
QAccessibleInterface* of(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// An ASSERT here leaves only this helper; the test goes on after it, and a later wait then fails.
void press(QAccessibleInterface* iface)
{
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(iface->actionInterface(), nullptr);
    ASSERT_TRUE(
        iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
        << iface->text(QAccessible::Name).toStdString();
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// A cashier who only hears the screen and presses through the accessibility layer: a category
// of the grid, a product, the basket row, the quantity dialog's field, in each language.
TEST_F(SellPageTest, ThroughTheAccessibilityLayerTheGridAndTheBasketSellAsTapsDo)
{
    openSellPage();
    // The same product is pressed once in each language, so its line holds 1 in the first round
    // and 2 in the second.
    int sold = 0;
    for (int language : {LanguageProvider::uzbek, LanguageProvider::russian}) {
        const bool uz = language == LanguageProvider::uzbek;
        SCOPED_TRACE(uz ? "uz" : "ru");
        LanguageProvider::instance()->changeLanguage(language);
        page()->bloc().add(SellAllPressedEvent {});
        // "All" shows the categories: here the only one seeded.
        ASSERT_TRUE(waitUntil([&] { return page()->grid()->gridModel()->rowCount() == 1; }));

        QAccessibleInterface* grid = of(page()->grid());
        ASSERT_EQ(grid->role(), QAccessible::List);
        ASSERT_EQ(grid->childCount(), 1);
        QAccessibleInterface* category = grid->child(0);
        EXPECT_EQ(category->role(), QAccessible::ListItem);
        EXPECT_EQ(category->text(QAccessible::Name), QStringLiteral("Ichimliklar (2)"));
        press(category);
        ASSERT_TRUE(waitUntil([&] { return state().status == SellStateStatus::product; }))
            << "the category opened";
        // The category opens on its products, all five of the seeded box.
        ASSERT_TRUE(waitUntil([&] { return grid->childCount() == 5; }));

        // The row is looked up by product id, not taken at a fixed index.
        QAccessibleInterface* tea = grid->child(page()->grid()->gridModel()->rowOfProduct(1));
        EXPECT_EQ(tea->text(QAccessible::Name), QStringLiteral("Choy Ahmad"));
        press(tea);
        ++sold;
        ASSERT_TRUE(waitUntil([&] { return basket() == decltype(basket()) {{1, double(sold)}}; }));
        EXPECT_EQ(stockOf(1), 5.0 - sold) << "the stock follows at once, as for a tap";

        QAccessibleInterface* basketList = of(page()->orderList()->list());
        ASSERT_TRUE(waitUntil([&] { return basketList->childCount() == 1; }));
        QAccessibleInterface* row = basketList->child(0);
        EXPECT_EQ(row->role(), QAccessible::ListItem);
        EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("Choy Ahmad"));
        const QString q = QString::number(sold);
        // 1250000 × 2 = 2500000 hundredths read 25 000.
        const QString sum = sold == 1 ? QStringLiteral("12 500") : QStringLiteral("25 000");
        EXPECT_EQ(row->text(QAccessible::Description),
            uz ? QStringLiteral("№ 1; Narxi: 12 500; Miqdor: %1; Chegirma: 0; Summa: %2")
                     .arg(q, sum)
               : QStringLiteral("№ 1; Цена: 12 500; Кол-во: %1; Скидка: 0; Сумма: %2").arg(q, sum));
        // Pressing the row through the layer opens the quantity dialog, as a tap on it does.
        press(row);
        OperationOnProductDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            dialog = qobject_cast<OperationOnProductDialog*>(AppNavigation::navigator().topRoute());
            return dialog != nullptr;
        })) << "the row's press opens the quantity dialog";

        QAccessibleInterface* total = of(dialog->totalField());
        EXPECT_EQ(total->role(), QAccessible::EditableText);
        EXPECT_EQ(total->text(QAccessible::Name),
            uz ? QStringLiteral("Barchasi") : QStringLiteral("Все"));
        ASSERT_NE(total->textInterface(), nullptr);
        EXPECT_EQ(total->textInterface()->text(0, total->textInterface()->characterCount()), q);
        EXPECT_EQ(total->valueInterface(), nullptr) << "no value that a press could raise";
        const auto labels = total->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.first().first->text(QAccessible::Name),
            uz ? QStringLiteral("Barchasi:") : QStringLiteral("Все:"));
        press(total);
        // The field holds one digit, "1" or "2", so one Backspace leaves "0".
        QTest::keyClick(test::focusTarget(dialog), Qt::Key_Backspace);
        ASSERT_TRUE(
            waitUntil([&] { return dialog->state().totalCountStr == QStringLiteral("0"); }));
        EXPECT_EQ(total->textInterface()->text(0, 10), QStringLiteral("0"))
            << "the text follows the keys";
        // One typed digit replaces the "0": the field reads "1".
        test::typeDigit(dialog, 1);
        ASSERT_TRUE(
            waitUntil([&] { return dialog->state().totalCountStr == QStringLiteral("1"); }));
        EXPECT_EQ(total->text(QAccessible::Value), QStringLiteral("1"));

        QAccessibleInterface* close
            = of(dialog->top()->findChild<QWidget*>(QStringLiteral("dialogCloseButton")));
        EXPECT_EQ(close->text(QAccessible::Name),
            uz ? QStringLiteral("Oynani yopish") : QStringLiteral("Закрыть окно"));
        // Closing the dialog this way gives no answer, so the line keeps its quantity.
        press(close);
        ASSERT_TRUE(waitUntil([&] { return onTop(); }));
        EXPECT_EQ(basket(), (decltype(basket()) {{1, double(sold)}})) << "closed without an answer";
    }
}

TEST_F(SellPageTest, TheAppBarsButtonsAreNamedByWhatTheyDoAndFollowALanguageChange)
{
    openSellPage();
    // Each button's object name with its expected name in Uzbek and in Russian.
    const struct {
        const char* objectName;
        QString uz;
        QString ru;
    } buttons[] = {
        {"clearData", "Kesh xotirani tozalash", "Очистить кэш-память"},
        {"clientSearch", "Mijozni izlash", "Поиск клиента"},
        {"search_byProductName", "Nomi bo'yicha qidirish", "Поиск по названию"},
        {"search_byBarcode", "Shtrix kod bo'yicha qidirish", "Поиск по штрих-коду"},
        {"search_bySKU", "Artikul bo'yicha qidirish", "Поиск по артикулу"},
        {"accessLevel", "Kirish darajalari", "Уровни доступа"},
        {"menu", "Menyu", "Меню"},
    };
    for (int language : {LanguageProvider::uzbek, LanguageProvider::russian}) {
        const bool uz = language == LanguageProvider::uzbek;
        LanguageProvider::instance()->changeLanguage(language);
        test::drainEvents();
        for (const auto& b : buttons) {
            SCOPED_TRACE(b.objectName);
            QAccessibleInterface* button
                = of(page()->appBar()->button(QString::fromLatin1(b.objectName)));
            EXPECT_EQ(button->role(), QAccessible::PushButton);
            EXPECT_EQ(button->text(QAccessible::Name), uz ? b.uz : b.ru);
        }
        // An empty basket, so the payment button's description gives that reason.
        QAccessibleInterface* pay = of(page()->calculation()->payButton());
        EXPECT_EQ(pay->text(QAccessible::Description), QStringLiteral("1. Joriy savat bo'sh!"))
            << "the reasons alone, without the picture's mark";
    }
    // The menu button opens the drawer, as a tap does.
    press(of(page()->appBar()->button(QStringLiteral("menu"))));
    // The drawer opens as a route over the sell screen, so the page is no longer on top.
    EXPECT_TRUE(waitUntil([&] { return !onTop(); }));
}

// Every element of the sell screen, by its object (an item of a list by its list and row), with
// the name the accessibility layer gives it now.
std::map<std::pair<const QObject*, int>, QString> namesOnScreen(QWidget* root)
{
    // Elements with an object are keyed (object, -1); those without one are keyed by the element
    // above them and their index.
    std::map<std::pair<const QObject*, int>, QString> names;
    std::function<void(QAccessibleInterface*, const QObject*)> visit
        = [&](QAccessibleInterface* iface, const QObject* owner) {
              // An invisible element and all below it are skipped, so hidden widgets add no names.
              if (!iface || iface->state().invisible) {
                  return;
              }
              const QString name = iface->text(QAccessible::Name);
              for (int i = 0; i < iface->childCount(); ++i) {
                  QAccessibleInterface* child = iface->child(i);
                  if (!child) {
                      continue;
                  }
                  const QObject* object = child->object();
                  if (object) {
                      const QString n = child->text(QAccessible::Name);
                      if (!n.isEmpty()) {
                          // An element met again overwrites its name; only non-empty names are
                          // kept.
                          names[{object, -1}] = n;
                      }
                      // Only elements with an object are walked into; those without one count as
                      // leaves.
                      visit(child, object);
                  } else {
                      const QString n = child->text(QAccessible::Name);
                      if (!n.isEmpty()) {
                          names[{owner, i}] = n;
                      }
                  }
              }
              (void)name;
          };
    visit(of(root), root);
    return names;
}

// A name that reads the same in both languages holds nothing but the records' own texts, the
// screen's texts that are the same in both, figures and signs.
bool languageFree(QString name, const QStringList& recordTexts)
{
    // Record texts go first, then the fixed texts; any letter left means the name has language in
    // it. "Choy Ahmad 12 500" leaves " 12 500": no letter, true.
    for (const QString& text : recordTexts) {
        name.replace(text, QString());
    }
    // The logo and the texts that read the same in both languages.
    for (const char* same : {"Zorv", "Ндс", "Onlayn", "Oflayn", "Tab"}) {
        name.remove(QString::fromUtf8(same));
    }
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.isLetter(); });
}

// The language changes on the open sell screen, with an empty basket and with a line in it:
// every element's name follows, the payment button's too.
TEST_F(SellPageTest, EveryNameOnTheSellScreenFollowsAChangeOfLanguage)
{
    openSellPage();
    const QStringList recordTexts = {QStringLiteral("Choy Ahmad"), QStringLiteral("Choy ko'k"),
        QStringLiteral("Non"), QStringLiteral("Suv"), QStringLiteral("Sut"),
        QStringLiteral("Ichimliklar"), QStringLiteral("Dilnoza")};
    QAccessibleInterface* pay = nullptr;
    // One round with an empty basket, one with a line, so the names of the basket row are compared
    // too.
    for (const bool withALine : {false, true}) {
        SCOPED_TRACE(withALine ? "a line in the basket" : "an empty basket");
        if (withALine) {
            scan(QStringLiteral("4601"));
            ASSERT_TRUE(waitUntil([&] { return basket().size() == 1; }));
        }
        // Every round starts from Uzbek, the names then taken as the first snapshot.
        LanguageProvider::instance()->changeLanguage(LanguageProvider::uzbek);
        test::drainEvents();
        auto before = namesOnScreen(window.get());
        // Each change is compared with the snapshot of the language before it: Uzbek to Russian,
        // back, and again.
        for (const int language :
            {LanguageProvider::russian, LanguageProvider::uzbek, LanguageProvider::russian}) {
            LanguageProvider::instance()->changeLanguage(language);
            test::drainEvents();
            const bool uz = language == LanguageProvider::uzbek;
            pay = of(page()->calculation()->payButton());
            ASSERT_NE(pay, nullptr);
            EXPECT_EQ(pay->text(QAccessible::Name),
                uz ? QStringLiteral("Tolov (F5)") : QStringLiteral("Оплата (F5)"));
            auto after = namesOnScreen(window.get());
            int compared = 0;
            for (const auto& [element, name] : after) {
                const auto old = before.find(element);
                // Elements present in only one snapshot cannot be compared and are passed over.
                if (old == before.end()) {
                    continue;
                }
                ++compared;
                // A name left unchanged by the change must hold no word of either language.
                if (old->second == name) {
                    EXPECT_TRUE(languageFree(name, recordTexts))
                        << "stays \"" << name.toStdString() << "\" in "
                        << (uz ? "Uzbek" : "Russian") << " ("
                        << (element.first ? element.first->metaObject()->className() : "?") << " "
                        << (element.first ? element.first->objectName().toStdString() : "") << ")";
                }
            }
            // Over 20 compared elements shows the walk reached the screen, not an empty tree.
            EXPECT_GT(compared, 20) << "the walk reached the screen's elements";
            // The new names become the base for the next change.
            before = std::move(after);
        }
    }
}

TEST_F(SellPageTest, TheGridsScrollHandleIsDrawnAtTheTopWhileTheFirstRowsShow)
{
    // Thirty more products, ids 10 to 39; with the five seeded the category's grid shows 35 cells,
    // enough for a scroll bar.
    for (std::int64_t id = 10; id < 40; ++id) {
        ZORV_GCC12_FALSE_COPY_WARNINGS_OFF
        NuskBoxes::getProducts().put(store::Key(id),
            product(id, "Mahsulot " + std::to_string(id), "9" + std::to_string(id), 100000, 5));
        ZORV_GCC12_FALSE_COPY_WARNINGS_ON
    }
    openSellPage();
    page()->bloc().add(SellCategoryPressedEvent {*NuskBoxes::getCategories().get(store::Key(1))});
    ASSERT_TRUE(waitUntil([&] { return page()->grid()->gridModel()->rowCount() == 35; }));
    test::drainEvents();
    QScrollBar* bar = page()->grid()->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_EQ(bar->value(), 0);
    // The option is filled from the bar itself, so the style places the handle as it does when it
    // draws the bar.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    const QRect handle = bar->style()->subControlRect(
        QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    ASSERT_LT(handle.bottom(), bar->height() - 1) << "the handle leaves room below it";
    // The darker part of the bar is what the eye takes for the handle: it must be the handle.
    const QImage shot = bar->grab().toImage();
    // Lightness is read down the bar's middle column of the grabbed picture.
    const auto lightness
        = [&](int y) { return test::pixelAt(shot, QPointF(bar->width() / 2.0, y)).lightness(); };
    // The handle's centre must be darker than the midpoint of the track below it.
    EXPECT_LT(lightness(handle.center().y()), lightness((handle.bottom() + bar->height()) / 2));
    window->resize(1280, 1024); // a till's screen, for the pictures
    for (int language : {LanguageProvider::uzbek, LanguageProvider::russian}) {
        LanguageProvider::instance()->changeLanguage(language);
        test::settleAnimations(window.get());
        test::drainEvents();
        test::saveToGallery(window->grab().toImage(),
            QStringLiteral("sell_grid_first_rows_%1")
                .arg(language == LanguageProvider::uzbek ? QStringLiteral("uz")
                                                         : QStringLiteral("ru")));
    }
}

// With the products box refusing its writes, a scanned product stays out of the basket and its
// stock as it was: the cashier reads why over the sell screen, in its language, and once the
// disk takes writes again the same scan sells as usual.
TEST(SellPageStockFailure, AScanWhoseStockIsNotStoredLeavesTheBasketAndSaysWhy)
{
    // The faulty files live for the whole test; each write is refused only while failWrite says
    // so.
    test::FaultyBoxFiles faulty; // the boxes open on files that fail on demand
    test::TempDir home;
    FixedDevice device;
    registerFeatureScreens();
    auto window = startApplication(StartupOptions {home.path() / "data", &device});
    test::drainEvents();
    ASSERT_TRUE(waitForTheStartupRoute());
    // The first of the screen sizes, so the message's picture is taken at a known size.
    window->setFixedSize(test::kScreens[0].width, test::kScreens[0].height);
    Pref::setBool(PrefKeys::askForCount, false);
    Pref::setBool(PrefKeys::isNegativeSold, false);
    NuskBoxes::getProducts().put(store::Key(1), product(1, "Choy Ahmad", "4601", 1250000, 5));
    (void)AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::sell));
    SellPage* page = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        page = qobject_cast<SellPage*>(AppNavigation::navigator().topRoute());
        return page != nullptr && page->hasFocus();
    }));
    const auto scan = [&] {
        test::typeDigits(page, QStringLiteral("4601"));
        QTest::keyClick(test::focusTarget(page), Qt::Key_Return);
    };
    // An absent line counts as 0, so the first round's scan takes it from 0 to 1.
    const auto line = [&]() -> double {
        const Number* q = page->bloc().state().currentTab.basket.find(1);
        return q ? q->toDouble() : 0;
    };
    for (int language : {LanguageProvider::uzbek, LanguageProvider::russian}) {
        const bool uz = language == LanguageProvider::uzbek;
        SCOPED_TRACE(uz ? "uz" : "ru");
        LanguageProvider::instance()->changeLanguage(language);
        // Read again each round: 5 in the first and 4 in the second, after the first round's sale.
        const double stock = stockOf(1);
        const double before = line();
        // Writes fail only for files of the products box; the other boxes still take theirs.
        faulty.files->failWrite = [](const std::filesystem::path& file, auto) {
            return test::FaultyBoxFiles::ofBox(file, "products");
        };
        scan();
        AppInfoDialog* message = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            message = qobject_cast<AppInfoDialog*>(AppNavigation::navigator().topRoute());
            return message != nullptr;
        }));
        QStringList texts;
        for (auto* text : message->findChildren<AppBaseText*>()) {
            texts << text->text();
        }
        EXPECT_TRUE(texts.contains(uz
                ? QStringLiteral("Mahsulot qoldig'i saqlanmadi, savat o'zgarmadi: ma'lumotlarni "
                                 "diskka yozib bo'lmadi. Qayta urinib ko'ring; xato takrorlansa, "
                                 "dasturni qayta ishga tushiring.")
                : QStringLiteral("Остаток товара не сохранён, корзина не изменилась: не удалось "
                                 "записать данные на диск. Попробуйте снова; если ошибка "
                                 "повторится, перезапустите программу.")))
            << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(stockOf(1), stock);
        EXPECT_EQ(line(), before);
        test::settleAnimations(window.get());
        test::saveToGallery(window->grab().toImage(),
            QStringLiteral("sell_page_stock_not_saved_%1").arg(uz ? "uz" : "ru"));

        // Return on the message closes it and hands the keys back to the sell screen.
        QTest::keyClick(test::focusTarget(message), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return AppNavigation::navigator().topRoute() == page; }));
        // An empty function: no write is refused from here on.
        faulty.files->failWrite = {};
        scan();
        // The same code now sells: one more piece in the line and one less in stock.
        ASSERT_TRUE(waitUntil([&] { return line() == before + 1; }));
        EXPECT_EQ(stockOf(1), stock - 1);
    }
    // Torn down in the fixture's order: window, queued events, then the barcode wait.
    window.reset();
    test::drainEvents();
    letTheBarcodeWaitRunOut();
}

TEST(SellPageGallery, BothLanguagesAndBothWindowSizes)
{
    const AppLocalizationsUz uz;
    const AppLocalizationsRu ru;
    for (const test::ScreenSize screen : test::kScreens) {
        // The pictures name language 1 "uz" and 0 "ru".
        for (int language : {1, 0}) {
            // Each round has its own home and start-up, so every picture starts from a fresh data
            // folder.
            test::TempDir home;
            FixedDevice device;
            registerFeatureScreens();
            auto window = startApplication(StartupOptions {home.path() / "data", &device});
            test::drainEvents();
            ASSERT_TRUE(waitForTheStartupRoute());
            LanguageProvider::instance()->changeLanguage(language);
            window->setFixedSize(screen.width, screen.height);
            auto box = NuskBoxes::getProducts();
            box.put(store::Key(1), product(1, "Choy Ahmad 100 g", "4601", 1250000, 5));
            box.put(store::Key(2), product(2, "Non", "123", 400000, 50));
            // Priced 0, the third line carries the warning whose tooltip is shot below.
            box.put(store::Key(3), product(3, "Suv 1.5 l", "55", 0, 7));
            NuskBoxes::getCategories().put(
                store::Key(1), CategoryModel(1, "Ichimliklar", nullptr, 2, {}));
            (void)AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::sell));
            SellPage* page = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] {
                    page = qobject_cast<SellPage*>(AppNavigation::navigator().topRoute());
                    return page != nullptr && page->hasFocus();
                },
                5000));
            // Three scans make three rows, one per product.
            for (const char* code : {"4601", "123", "55"}) {
                test::typeDigits(page, QString::fromLatin1(code));
                QTest::keyClick(test::focusTarget(page), Qt::Key_Return);
            }
            ASSERT_TRUE(
                waitUntil([&] { return page->orderList()->model()->rowCount() == 3; }, 3000));
            page->bloc().add(
                SellCategoryPressedEvent {*NuskBoxes::getCategories().get(store::Key(1))});
            ASSERT_TRUE(
                waitUntil([&] { return page->grid()->gridModel()->rowCount() == 3; }, 3000));
            test::settleAnimations(window.get());
            test::drainEvents();
            const QString lang = language == 1 ? QStringLiteral("uz") : QStringLiteral("ru");
            test::saveToGallery(window->grab().toImage(),
                QStringLiteral("sell_page_%1_%2").arg(lang, screen.name()));
            // The row without a price: its warning's tooltip, then its name's.
            for (const bool warning : {true, false}) {
                OrderListView* list = page->orderList();
                // Row 2 is "Suv 1.5 l", the line without a price.
                AppCustomTooltip* tip = warning ? list->warningTooltip(2) : list->nameTooltip(2);
                ASSERT_NE(tip, nullptr);
                QTest::mouseMove(
                    window->windowHandle(), tip->mapTo(window.get(), tip->rect().center()));
                ASSERT_TRUE(waitUntil(
                    [&] { return tip->status() == AppCustomTooltip::Status::completed; }, 5000));
                EXPECT_TRUE(tip->tooltipMessage().contains(warning
                        ? QStringLiteral("1. Mahsulotga narx belgilanmagan!")
                        : QStringLiteral("Suv 1.5 l")));
                test::saveToGallery(window->grab().toImage(),
                    QStringLiteral("sell_page_%1_tooltip_%2_%3")
                        .arg(warning ? QStringLiteral("warning") : QStringLiteral("name"), lang,
                            screen.name()));
                // The pointer leaves to the window's right edge, so the next tooltip opens on its
                // own.
                QTest::mouseMove(
                    window->windowHandle(), QPoint(screen.width - 5, screen.height / 2));
                test::drainEvents();
            }
            // A grid cell's name in its NameTooltip.
            AppCustomTooltip* cellName = nullptr;
            // The grid builds its cell tooltips later than its rows, so the first one is awaited.
            ASSERT_TRUE(waitUntil([&] {
                cellName = page->grid()->nameTooltip(0);
                return cellName != nullptr;
            }));
            EXPECT_EQ(cellName->tooltipMessage(), QStringLiteral("Choy Ahmad 100 g"));
            QTest::mouseMove(
                window->windowHandle(), cellName->mapTo(window.get(), cellName->rect().center()));
            ASSERT_TRUE(waitUntil(
                [&] { return cellName->status() == AppCustomTooltip::Status::completed; }, 5000));
            test::saveToGallery(window->grab().toImage(),
                QStringLiteral("sell_page_tooltip_grid_%1_%2").arg(lang, screen.name()));
            QTest::mouseMove(window->windowHandle(), QPoint(screen.width - 5, screen.height / 2));
            test::drainEvents();
            // The window goes before the next round starts its own.
            window.reset();
            test::drainEvents();
            letTheBarcodeWaitRunOut();
        }
    }
    (void)uz;
    (void)ru;
}

// A screen reader holds the element the cashier is on: the tab buttons stay the same objects,
// with the same interfaces, while a tab is chosen through the layer, another is added, one is
// closed and the language changes; the chosen one says so, and each still chooses its tab.
TEST_F(SellPageTest, TheTabButtonsStayTheSameObjectsWhileTabsAreChosenAddedAndClosed)
{
    openSellPage();
    TabsPart* tabs = page()->appBar()->tabs();
    scan(QStringLiteral("4601"));
    ASSERT_TRUE(waitUntil([&] { return !basket().empty(); }));
    ctrl(Qt::Key_T);
    ASSERT_TRUE(waitUntil([&] { return state().tabs.size() == 2u; }));
    // A second line keeps the second tab when the first is chosen.
    scan(QStringLiteral("4602")); // a tab left empty goes when another is chosen
    ASSERT_TRUE(waitUntil([&] { return !basket().empty(); }));
    ASSERT_EQ(tabs->tabButtons().size(), 2u);
    // Both buttons are held as a screen reader holds them, then checked after each change.
    const test::HeldElement first = test::holdElement(tabs->tabButtons()[0], "the first tab");
    const test::HeldElement second = test::holdElement(tabs->tabButtons()[1], "the second tab");
    // Read from the interface of the held object, so it tells whether that same button is marked
    // chosen.
    const auto chosen = [](const test::HeldElement& h) {
        return QAccessible::queryAccessibleInterface(h.object)->state().selected;
    };
    EXPECT_TRUE(chosen(second));
    test::pressThroughTheLayer(first.object);
    ASSERT_TRUE(waitUntil([&] { return state().currentTab.id == state().tabs[0].id; }));
    test::drainEvents();
    test::expectStillHeld(first, "after the first tab was chosen");
    test::expectStillHeld(second, "after the first tab was chosen");
    EXPECT_TRUE(chosen(first));
    EXPECT_FALSE(chosen(second));

    // The tab's own label, "Tab 1", stays as it is in Russian; only the close button's words
    // change.
    LanguageProvider::instance()->changeLanguage(LanguageProvider::russian);
    test::drainEvents();
    test::expectStillHeld(first, "after a change of language");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page()->appBar()->tabs()->closeButtons()[0])
                  ->text(QAccessible::Name),
        QStringLiteral("Закрыть: Tab 1"));
    // A third, empty tab is added while the two held buttons must stay.
    ctrl(Qt::Key_T);
    ASSERT_TRUE(waitUntil([&] { return state().tabs.size() == 3u; }));
    test::drainEvents();
    test::expectStillHeld(first, "after a tab was added");
    test::expectStillHeld(second, "after a tab was added");

    // The empty third tab goes as the second is chosen: the two buttons stay.
    test::pressThroughTheLayer(second.object);
    // The second tab is current again and the empty third tab is gone.
    ASSERT_TRUE(waitUntil([&] { return state().currentTab.id == state().tabs[1].id; }));
    test::drainEvents();
    test::expectStillHeld(first, "after the empty tab went");
    test::expectStillHeld(second, "after the empty tab went");
    EXPECT_TRUE(chosen(second));
    window->resize(1280, 1024); // a till's screen, for the pictures
    test::drainEvents();
    test::expectStillHeld(second, "at a till's size");
    test::saveToGallery(window->grab().toImage(), QStringLiteral("sell_tabs_kept_ru"));
    LanguageProvider::instance()->changeLanguage(LanguageProvider::uzbek);
    test::drainEvents();
    test::saveToGallery(window->grab().toImage(), QStringLiteral("sell_tabs_kept_uz"));
}

} // namespace
} // namespace zorv

// The sell controller's hand-offs through the page registry: payment and the paid tab, the
// client search, reopening an order with its stock, product search, sync and the drawer.
#include "app/api/api_provider.h"
#include "features/client/domain/client_search_args.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/buttons/yes_no_buttons.h"
#include "features/common/presentation/widgets/feed_back_dialog/feed_back_dialog_widget.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/yes_no_dialog/yes_no_dialog.h"
#include "features/payment/domain/payment_page_args.h"
#include "features/sell/domain/basket_reader.h"

#include "sell_stage.h"

#include <QTest>

namespace zorv {
namespace {

using namespace std::chrono_literals;
using test::makeProduct;

class SellHandOffs : public test::SellStage {
protected:
    void SetUp() override
    {
        Pref::setBool(PrefKeys::isNegativeSold, true);
        Pref::setBool(PrefKeys::askForCount, false);
        // Registered in SetUp, so every test's payment hand-off goes through this factory.
        // paymentArgs holds only the latest opening's arguments, and paymentsOpened counts how
        // many openings there were.
        PageRegistry::set(AppPage::payment, [this](const std::any& args) -> QWidget* {
            paymentArgs = std::any_cast<PaymentPageArgs>(args);
            ++paymentsOpened;
            return new PlaceholderPage(QStringLiteral("PaymentPage"));
        });
    }

    // A tab per basket, the last one current.
    void openTabs(const std::vector<std::vector<std::int64_t>>& baskets)
    {
        // Each inner list opens one tab and presses its products into it, so the last list's tab
        // ends current. Advancing the clock by 1ms first keeps the tabs' ids apart; the paid-tab
        // test reads an id back as the payment's startedAtMs.
        for (const auto& basket : baskets) {
            clock.advance(1ms);
            bloc->add(SellAddTabEvent {});
            for (std::int64_t id : basket) {
                bloc->add(SellProductPressedEvent {stored(id)});
            }
        }
    }
    // Pops the payment placeholder with paid as its route result. It waits for the root and drains
    // events, so the controller's reaction to the result has landed before the caller asserts.
    void pay(bool paid)
    {
        ASSERT_TRUE(waitForTop(QStringLiteral("PaymentPage")));
        AppNavigation::pop(paid);
        ASSERT_TRUE(waitForTop(QStringLiteral("Root")));
        test::drainEvents();
    }

    std::optional<PaymentPageArgs> paymentArgs;
    int paymentsOpened = 0;
};

// Product 1 is stored with a price of 0, so the second attempt at payment hits the missing-price
// warning rather than the empty-basket one.
TEST_F(SellHandOffs, PaymentIsRefusedForAnEmptyBasketOrAMissingPrice)
{
    put(makeProduct(1, 5, 0));
    makeBloc();
    bloc->add(SellGoToPaymentPageEvent {});
    // A refused payment only flags the basket for animation and opens nothing, as the final check
    // of paymentsOpened confirms.
    EXPECT_TRUE(state().toAnimateBucket);
    EXPECT_EQ(BasketReader::canGoToPayment(state()),
        std::vector {WarningTypeGoToPaymentButton::noProductInCurrentBucket});
    EXPECT_EQ(warningText(BasketReader::canGoToPayment(state())[0]), "Joriy savat bo'sh!");

    // Clearing toAnimateBucket here is what lets the second refusal be seen setting it again.
    bloc->add(SellChooseEvent {.toAnimateBucket = false, .lastAddedProductId = -1});
    bloc->add(SellProductPressedEvent {stored(1)});
    bloc->add(SellGoToPaymentPageEvent {});
    EXPECT_TRUE(state().toAnimateBucket);
    EXPECT_EQ(BasketReader::canGoToPayment(state()),
        std::vector {WarningTypeGoToPaymentButton::currentBucketContainsNoPriceProduct});
    EXPECT_EQ(BasketReader::getProductWarnings(1),
        std::vector {WarningTypeProductEnum::priceUnAvailable});
    // Product 404 was never stored, so it is reported as unavailable rather than unpriced.
    EXPECT_EQ(BasketReader::getProductWarnings(404),
        std::vector {WarningTypeProductEnum::unAvailableInStore});
    test::drainEvents();
    EXPECT_EQ(paymentsOpened, 0);
}

// With stock 5, the tabs {1}, {2}, {1, 2} leave product 1 at 3 and product 2 at 3 before any
// payment. The middle tab, holding one unit of product 2, is chosen to pay.
TEST_F(SellHandOffs, APaidTabIsDroppedAndTheOthersStay)
{
    put(makeProduct(1, 5, 120000));
    put(makeProduct(2, 5, 2999));
    makeBloc();
    openTabs({{1}, {2}, {1, 2}});
    bloc->add(SellChooseTabEvent {state().tabs[1]});
    const TabModel paying = state().currentTab;
    bloc->add(SellGoToPaymentPageEvent {});
    ASSERT_TRUE(paymentArgs.has_value());
    // The payment is tied to the tab by its id, passed as startedAtMs.
    EXPECT_EQ(paymentArgs->startedAtMs, paying.id);
    ASSERT_EQ(paymentArgs->products.size(), 1u);
    EXPECT_EQ(paymentArgs->products[0].first, stored(2));
    EXPECT_EQ(paymentArgs->products[0].second, Number(1));
    pay(true);
    // Tab numbers are not renumbered: dropping tab 2 leaves numbers 1 and 3, and the last
    // remaining tab becomes current.
    ASSERT_EQ(state().tabs.size(), 2u);
    EXPECT_EQ(state().tabs[0].number, 1);
    EXPECT_EQ(state().tabs[1].number, 3);
    EXPECT_EQ(state().currentTab, state().tabs[1]) << "the last one current";
    // The stock was taken when the products were picked, so paying changes neither count.
    EXPECT_EQ(stockOf(1), 3) << "payment leaves the stock";
    EXPECT_EQ(stockOf(2), 3);

    // The current tab is now the one numbered 3. An unpaid return leaves both tabs, and the next
    // two payments clear them.
    bloc->add(SellGoToPaymentPageEvent {});
    pay(false);
    EXPECT_EQ(state().tabs.size(), 2u) << "closed without paying: unchanged";
    bloc->add(SellChooseTabEvent {state().tabs[0]});
    bloc->add(SellGoToPaymentPageEvent {});
    pay(true);
    bloc->add(SellGoToPaymentPageEvent {});
    pay(true);
    EXPECT_TRUE(state().tabs.empty());
    // With every tab paid, tabSign drops back to 0 and the current tab is the empty one.
    EXPECT_EQ(state().tabSign, 0);
    EXPECT_EQ(state().currentTab, TabModel::empty());
}

// Two tabs each hold one unit of product 1, and the second is current when payment opens.
TEST_F(SellHandOffs, ThePaidTabIsTheOneThatWentToPaymentAndF5RepeatedIsIgnored)
{
    put(makeProduct(1, 5));
    makeBloc();
    openTabs({{1}, {1}});
    const std::int64_t paid = state().currentTab.id;
    bloc->add(SellGoToPaymentPageEvent {});
    // A second payment request while the page is open must not open another, which paymentsOpened
    // == 1 confirms below.
    bloc->add(SellGoToPaymentPageEvent {});
    EXPECT_TRUE(bloc->isPaymentOpen());
    // The strip moves while the payment screen is open.
    bloc->add(SellSwitchTabsEvent {.index = 0});
    // The current tab has moved away, yet the paid result still drops the tab that went to
    // payment.
    ASSERT_NE(state().currentTab.id, paid);
    pay(true);
    EXPECT_EQ(paymentsOpened, 1);
    ASSERT_EQ(state().tabs.size(), 1u);
    EXPECT_NE(state().tabs[0].id, paid);
    EXPECT_FALSE(bloc->isPaymentOpen());
}

// The client search dialog is a fixed-size plain widget, so waitForTop can find it by its object
// name. search keeps the arguments, and through them the onClientChosen callback.
TEST_F(SellHandOffs, AClientGoesOnTheCurrentTabOrOpensOne)
{
    std::optional<ClientSearchArgs> search;
    PageRegistry::set(AppPage::clientSearchDialog, [&](const std::any& args) -> QWidget* {
        search = std::any_cast<ClientSearchArgs>(args);
        auto* dialog = new QWidget;
        dialog->setObjectName(QStringLiteral("ClientSearchDialog"));
        dialog->setFixedSize(100, 100);
        return dialog;
    });
    const ClientModel alisher = ClientModel::empty().getMock(7);
    const ClientModel bobur = ClientModel::empty().getMock(8);
    put(makeProduct(1, 5));
    makeBloc();

    // With no tab open, choosing a client opens one carrying that client.
    bloc->add(SellSearchClientEvent {});
    ASSERT_TRUE(waitForTop(QStringLiteral("ClientSearchDialog")));
    search->onClientChosen(alisher);
    ASSERT_TRUE(waitForTop(QStringLiteral("Root")));
    ASSERT_EQ(state().tabs.size(), 1u);
    EXPECT_EQ(state().currentTab.client, alisher);

    // Once the tab has a line, a second client replaces the first on that same tab. No new tab
    // opens, and the line of 1 stays.
    bloc->add(SellProductPressedEvent {stored(1)});
    bloc->add(SellSearchClientEvent {});
    ASSERT_TRUE(waitForTop(QStringLiteral("ClientSearchDialog")));
    search->onClientChosen(bobur);
    ASSERT_TRUE(waitForTop(QStringLiteral("Root")));
    ASSERT_EQ(state().tabs.size(), 1u);
    EXPECT_EQ(state().currentTab.client, bobur);
    EXPECT_EQ(state().tabs[0], state().currentTab);
    EXPECT_EQ(line(1), Number(1));
}

// A fake API backend. get records the path it was asked for and answers success with the set
// client under data.client. post and patch return a default reply.
class ClientReply final : public ApiBackend {
public:
    std::string asked;
    Json client;
    QCoro::Task<ResponseModel> get(std::string path) override
    {
        asked = path;
        ResponseModel reply = ResponseModel::successReply();
        reply.data["client"] = client;
        co_return reply;
    }
    QCoro::Task<ResponseModel> post(std::string, Json) override { co_return {}; }
    QCoro::Task<ResponseModel> patch(std::string, Json) override { co_return {}; }
};

// Every item is priced 1000 and named after its id. Repeated ids are kept as separate items, which
// lets a test check that the reopening step merges them.
OrderModel orderOf(
    std::optional<std::int64_t> clientId, std::vector<std::pair<std::int64_t, Number>> items)
{
    OrderModel order;
    order.clientId = clientId;
    for (const auto& [id, quantity] : items) {
        OrderItemModel item;
        item.productId = id;
        item.productName = "Product name " + std::to_string(id);
        item.price = 1000;
        item.quantity = quantity;
        order.items.push_back(item);
    }
    return order;
}

// The current tab already holds one unit of product 1 when the order is reopened. The order's two
// lines of product 1 (2 + 1) and one line of an unstored product 404 exercise merging and keeping.
TEST_F(SellHandOffs, AReopenedOrderTakesItsStockInANewTabWithItsClient)
{
    ClientReply backend;
    backend.client = {{"id", 42}, {"name", "Dilnoza"}};
    ScopedApiBackend scoped(backend);
    put(makeProduct(1, 10));
    put(makeProduct(2, 10));
    makeBloc();
    openTabs({{1}});

    bloc->add(SellEditOrderEvent {orderOf(42, {{1, 2}, {2, Number(1.5)}, {1, 1}, {404, 1}})});
    // Reopening waits on the client fetch, so the check waits for the second tab rather than
    // asserting at once.
    ASSERT_TRUE(test::waitUntil([&] { return state().tabs.size() == 2; }));
    EXPECT_EQ(backend.asked, "/clients/42");
    ASSERT_TRUE(state().currentTab.client.has_value());
    EXPECT_EQ(state().currentTab.client->name, "Dilnoza");
    EXPECT_EQ(line(1), Number(3)) << "both lines of the product in one";
    EXPECT_EQ(line(2), Number(1.5));
    EXPECT_EQ(line(404), Number(1)) << "kept, though no longer stored";
    EXPECT_EQ(stockOf(1), 6) << "10 - 1 in the first tab - 3 reopened";
    // Product 2 goes from 10 to 8.5 after the 1.5 reopened.
    EXPECT_EQ(stockOf(2), 8.5);

    // Closing the reopened tab gives back what it took, no more.
    bloc->add(SellTabCancelEvent {state().currentTab});
    ASSERT_TRUE(test::waitUntil([&] { return top<YesNoDialog>() != nullptr; }));
    QWidget* yes = top<YesNoDialog>()->buttons()->yesButton()->tap();
    QTest::mouseClick(yes, Qt::LeftButton, {}, yes->rect().center());
    ASSERT_TRUE(waitForRoutes(1));
    // Closing the reopened tab gives back its 3, so product 1 returns to 9 (the first tab still
    // holds one), and product 2 returns to 10.
    EXPECT_EQ(stockOf(1), 9);
    EXPECT_EQ(stockOf(2), 10);
}

// Four tabs each take one unit of product 1, leaving its stock at 6, and the current basket is not
// empty.
TEST_F(SellHandOffs, NoOrderIsMergedIntoAnotherCustomersBasket)
{
    put(makeProduct(1, 10));
    makeBloc();
    openTabs({{1}, {1}, {1}, {1}});
    const SellState before = state();
    bloc->add(SellEditOrderEvent {orderOf(std::nullopt, {{1, 5}})});
    ASSERT_TRUE(test::waitUntil([&] { return top<AppInfoDialog>() != nullptr; }));
    // The refused order leaves the state and the stock exactly as they were, with only a message
    // shown.
    EXPECT_EQ(state(), before);
    EXPECT_EQ(stockOf(1), 6);
    QTest::keyClick(top<AppInfoDialog>(), Qt::Key_Return);
    ASSERT_TRUE(waitForRoutes(1));

    // With the current basket empty the items go into it, without a client.
    bloc->add(SellRemoveProductEvent {stored(1)});
    bloc->add(SellEditOrderEvent {orderOf(std::nullopt, {{1, 5}})});
    test::drainEvents();
    // The order goes into the existing, now-empty tab instead of opening a fifth.
    EXPECT_EQ(state().tabs.size(), 4u);
    EXPECT_EQ(line(1), Number(5));
    EXPECT_EQ(stockOf(1), 1);
}

// Both dialogs are placeholders. searched keeps the search type passed in, and syncs keeps every
// sync type requested, in order.
TEST_F(SellHandOffs, ProductSearchPicksItsProductAndSyncSendsTheGridHome)
{
    put(makeProduct(1, 5));
    std::optional<SearchTypeEnum> searched;
    PageRegistry::set(AppPage::productSearchDialog, [&](const std::any& args) -> QWidget* {
        searched = std::any_cast<SearchTypeEnum>(args);
        return new PlaceholderPage(QStringLiteral("ProductSearchDialog"));
    });
    std::vector<SyncType> syncs;
    PageRegistry::set(AppPage::syncDialog, [&](const std::any& args) -> QWidget* {
        syncs.push_back(std::any_cast<SyncType>(args));
        return new PlaceholderPage(QStringLiteral("SyncDialog"));
    });
    CategoryModel drinks;
    drinks.id = 4;
    drinks.name = "Drinks";
    makeBloc();

    bloc->add(SellProductSearchEvent {SearchTypeEnum::bySKU});
    ASSERT_TRUE(waitForTop(QStringLiteral("ProductSearchDialog")));
    EXPECT_EQ(searched, SearchTypeEnum::bySKU);
    // Popping the search dialog with a product adds one unit of it, taking stock from 5 to 4.
    AppNavigation::pop(stored(1));
    ASSERT_TRUE(test::waitUntil([&] { return line(1).has_value(); }));
    EXPECT_EQ(stockOf(1), 4);

    // home says whether the grid should return to the category level after the sync dialog closes
    // with result. The partial sync closed with no result returns home; the full sync closed with
    // true and the drawer's update entry stay in the category.
    const struct {
        SellBloc::Event event;
        RouteResult result;
        bool home;
    } cases[] = {
        {SellSyncEvent {SyncType::partially}, {}, true},
        {SellSyncEvent {SyncType::full}, true, false},
        {SellDrawerItemPressedEvent {DrawerItemEnum::update}, {}, false},
    };
    for (const auto& c : cases) {
        // Each case first enters the Drinks category, so a return home shows up as an empty
        // category path.
        bloc->add(SellCategoryPressedEvent {drinks});
        ASSERT_EQ(state().status, SellStateStatus::product);
        bloc->add(c.event);
        ASSERT_TRUE(waitForTop(QStringLiteral("SyncDialog")));
        AppNavigation::pop(c.result);
        ASSERT_TRUE(waitForTop(QStringLiteral("Root")));
        test::drainEvents();
        EXPECT_EQ(state().status, c.home ? SellStateStatus::category : SellStateStatus::product);
        EXPECT_EQ(state().categoryPath.empty(), c.home);
    }
    // The drawer's update entry asks for a full sync.
    EXPECT_EQ(syncs, (std::vector {SyncType::partially, SyncType::full, SyncType::full}));
}

TEST_F(SellHandOffs, DrawerEntriesOpenTheirScreens)
{
    // The about dialog factory gets a name and shows it in the object name, which is how the case
    // list expects "AboutAppDialog Zorv".
    makeBloc({.aboutDialog = [](const QString& name) {
        auto* about = new QWidget;
        about->setObjectName(QStringLiteral("AboutAppDialog ") + name);
        about->setFixedSize(100, 100);
        return about;
    }});
    bloc->add(SellDrawerItemPressedEvent {DrawerItemEnum::notifications});
    test::drainEvents();
    // The notifications entry pushes no screen: the only route is still the root.
    EXPECT_EQ(stage.navigator().routeCount(), 1);

    const struct {
        DrawerItemEnum item;
        const char* shown;
    } cases[] = {
        {DrawerItemEnum::settings, "SettingsDialog"},
        {DrawerItemEnum::finance, "FinancePage"},
        {DrawerItemEnum::checks, "OrdersDialog"},
        {DrawerItemEnum::about, "AboutAppDialog Zorv"},
    };
    // Each entry must put its screen on top, and popping it must leave only the root.
    for (const auto& c : cases) {
        bloc->add(SellDrawerItemPressedEvent {c.item});
        ASSERT_TRUE(waitForTop(QString::fromLatin1(c.shown))) << c.shown;
        AppNavigation::pop();
        ASSERT_TRUE(waitForRoutes(1));
    }
    bloc->add(SellDrawerItemPressedEvent {DrawerItemEnum::feedback});
    ASSERT_TRUE(test::waitUntil([&] { return top<FeedBackDialogWidget>() != nullptr; }));
    AppNavigation::pop();
    ASSERT_TRUE(waitForRoutes(1));
}

TEST_F(SellHandOffs, TheOrdersDialogsOrderIsReopened)
{
    put(makeProduct(1, 10));
    makeBloc();
    bloc->add(SellDrawerItemPressedEvent {DrawerItemEnum::checks});
    ASSERT_TRUE(waitForTop(QStringLiteral("OrdersDialog")));
    // Popping the orders dialog with an order reopens it into the sell screen. With no tab yet, it
    // takes 2 units, stock goes from 10 to 8, and there is no client since the order has none.
    AppNavigation::pop(orderOf(std::nullopt, {{1, 2}}));
    ASSERT_TRUE(test::waitUntil([&] { return line(1).has_value(); }));
    EXPECT_EQ(line(1), Number(2));
    EXPECT_EQ(stockOf(1), 8);
    EXPECT_FALSE(state().currentTab.client.has_value());
}

TEST_F(SellHandOffs, APaymentEndingAfterTheScreenClosedChangesNothing)
{
    put(makeProduct(1, 5));
    makeBloc();
    openTabs({{1}});
    bloc->add(SellGoToPaymentPageEvent {});
    ASSERT_TRUE(waitForTop(QStringLiteral("PaymentPage")));
    const SellState before = state();
    // The controller is closed while payment is still open, so the later paid result must not drop
    // the tab or report an error.
    bloc->close();
    AppNavigation::pop(true);
    ASSERT_TRUE(waitForTop(QStringLiteral("Root")));
    test::drainEvents();
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(errors.texts.empty());
}

} // namespace
} // namespace zorv

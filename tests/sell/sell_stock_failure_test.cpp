// A stock write that fails: whatever the cashier did (a pick from the grid, by barcode or by
// search, the quantity dialog's answer, a reopened order, closing a tab), the basket changes
// only with its stock, the cashier is told why in the screen's language, and the same action
// works once the writes go through again.
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/buttons/yes_no_buttons.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/common/presentation/widgets/yes_no_dialog/yes_no_dialog.h"
#include "l10n/app_localizations.h"

#include "sell_stage.h"
#include "shell/languages.h"
#include "shell/shell_test_support.h"
#include "support/faulty_box_files.h"

#include <QTest>

namespace zorv {
namespace {

using namespace std::chrono_literals;
using test::makeProduct;

using test::kRu;
using test::kUz;

using test::kCauseRu;
using test::kCauseUz;

// Which message prefix the cashier must see: a basket change, a tab close or an order reopen whose
// stock could not be stored.
enum class Told { basketUnchanged, tabNotClosed, orderNotReopened };

// Returns the expected prefix in Uzbek when uz is set and in Russian otherwise. The test appends
// the failure's cause text to it before looking for it among the message's texts. The final empty
// return is reached only for a value outside the three enumerators.
QString toldText(Told told, bool uz)
{
    switch (told) {
    case Told::basketUnchanged:
        return uz ? QStringLiteral("Mahsulot qoldig'i saqlanmadi, savat o'zgarmadi: ")
                  : QStringLiteral("Остаток товара не сохранён, корзина не изменилась: ");
    case Told::tabNotClosed:
        return uz ? QStringLiteral("Tab yopilmadi: ") : QStringLiteral("Вкладка не закрыта: ");
    case Told::orderNotReopened:
        return uz ? QStringLiteral("Buyurtma ochilmadi: ") : QStringLiteral("Заказ не открыт: ");
    }
    return {};
}

TabModel tabWith(Basket basket)
{
    TabModel t;
    t.id = 1001;
    t.number = 1;
    t.basket = std::move(basket);
    return t;
}

// An order of one item priced 1000. The items of several such orders can be joined into one order,
// as the partial-reopen test does.
OrderModel orderOfOne(std::int64_t productId, Number quantity)
{
    OrderModel order;
    OrderItemModel item;
    item.productId = productId;
    item.productName = "Product name";
    item.price = 1000;
    item.quantity = quantity;
    order.items.push_back(item);
    return order;
}

class SellStockFailure : public test::SellStage {
protected:
    // Every test starts with isNegativeSold off. TearDown clears the screen's language so the next
    // test does not start with the one set last.
    void SetUp() override { Pref::setBool(PrefKeys::isNegativeSold, false); }
    void TearDown() override { setCurrentLocalizations(nullptr); }

    // The yes/no dialog answers no key: the delete button is pressed as a cashier taps it.
    void pressDelete()
    {
        ASSERT_TRUE(test::waitUntil([&] { return top<YesNoDialog>() != nullptr; }));
        QWidget* yes = top<YesNoDialog>()->buttons()->yesButton()->tap();
        QTest::mouseClick(yes, Qt::LeftButton, {}, yes->rect().center());
    }

    // The texts of the message on top (its message and its button's), none without one.
    std::optional<QStringList> message() { return test::textsIn(top<AppInfoDialog>()); }
    // Feeds the barcode one character per event, with 20 ms of stage time between them, and then
    // the "enter" event that ends the code, as a scanner would type it.
    void scan(const char* code)
    {
        for (const char* c = code; *c; ++c) {
            bloc->add(SellBarCodeScannedEvent {QString(QLatin1Char(*c))});
            advance(20ms);
        }
        bloc->add(SellBarCodeScannedEvent {QStringLiteral("enter")});
    }
    void answerQuantity(const std::function<void(OperationOnProductDialogArgs&)>& answer)
    {
        // The dialog is answered through the args the spy captured from the bloc, not through its
        // widgets, so onSubmit and onDelete reach the bloc as the dialog's own answer would.
        ASSERT_TRUE(waitForTop(QStringLiteral("QuantityDialog")));
        answer(*dialog.args);
    }

    // Its factory is handed to makeBloc, and that is how answerQuantity gets the args of the
    // dialog the bloc opened.
    test::QuantityDialogSpy dialog;
};

TEST_F(SellStockFailure, TheBasketChangesOnlyWithItsStockAndTheCashierIsToldWhy)
{
    const SellState noTab;
    SellState lineOfFour;
    lineOfFour.currentTab = tabWith({{1, 4}});
    lineOfFour.tabs = {lineOfFour.currentTab};
    lineOfFour.tabSign = 1;

    // Each case runs twice per language: first with every products-box write failing, then with
    // writes going through. stock is product 1's stored stock at the start, and stockAfter and
    // lineAfter are what the second run must leave. For example, setting a line of 4 to 7 takes 3
    // more from a stock of 6, which leaves 3, and deleting that line gives the 4 back, which
    // leaves 10.
    struct Case {
        const char* name;
        bool askForCount;
        SellState start;
        double stock; // of product 1 at the start
        std::function<void()> act;
        Told told;
        double stockAfter; // once the writes go through
        std::optional<Number> lineAfter;
    };
    const std::vector<Case> cases = {
        {"a pick from the grid", false, noTab, 10,
            [this] { bloc->add(SellProductPressedEvent {stored(1)}); }, Told::basketUnchanged, 9,
            Number(1)},
        {"a barcode", false, noTab, 10, [this] { scan("4601"); }, Told::basketUnchanged, 9,
            Number(1)},
        {"the product search", false, noTab, 10,
            [this] {
                bloc->add(SellProductSearchEvent {SearchTypeEnum::byProductName});
                ASSERT_TRUE(waitForTop(QStringLiteral("ProductSearchDialog")));
                AppNavigation::pop(stored(1));
            },
            Told::basketUnchanged, 9, Number(1)},
        {"the quantity dialog of a pick", true, noTab, 10,
            [this] {
                bloc->add(SellProductPressedEvent {stored(1)});
                answerQuantity([](auto& args) { args.onSubmit(3); });
            },
            Told::basketUnchanged, 7, Number(3)},
        {"the quantity dialog setting a line of 4 to 7", true, lineOfFour, 6,
            [this] {
                bloc->add(SellOrderedProductPressedEvent {stored(1)});
                answerQuantity([](auto& args) { args.onSubmit(7); });
            },
            Told::basketUnchanged, 3, Number(7)},
        {"the quantity dialog's Delete on a line of 4", true, lineOfFour, 6,
            [this] {
                bloc->add(SellOrderedProductPressedEvent {stored(1)});
                answerQuantity([](auto& args) { args.onDelete(); });
            },
            Told::basketUnchanged, 10, std::nullopt},
        {"a reopened order", false, noTab, 10,
            [this] { bloc->add(SellEditOrderEvent {orderOfOne(1, 2)}); }, Told::orderNotReopened, 8,
            Number(2)},
        {"closing a tab", false, lineOfFour, 6,
            [this] {
                bloc->add(SellTabCancelEvent {state().currentTab});
                pressDelete();
            },
            Told::tabNotClosed, 10, std::nullopt},
    };
    // The search dialog is a named placeholder page. The search case only needs to wait for it and
    // pop it with product 1 as its pick.
    PageRegistry::set(AppPage::productSearchDialog, [](const std::any&) -> QWidget* {
        return new PlaceholderPage(QStringLiteral("ProductSearchDialog"));
    });
    // Writes under the stage's data directory go through these files, whose failWrite decides for
    // each file whether a write fails.
    test::FaultyBoxFiles faulty(dir_ / "data");
    for (const AppLocalizations* language :
        {static_cast<const AppLocalizations*>(&kUz), static_cast<const AppLocalizations*>(&kRu)}) {
        const bool uz = language == &kUz;
        setCurrentLocalizations(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (uz ? ", uz" : ", ru"));
            // Cleared first so that the put below, which resets product 1's stock for this case,
            // is itself stored.
            faulty.files->failWrite = {};
            Pref::setBool(PrefKeys::askForCount, c.askForCount);
            put(makeProduct(1, c.stock, 100000, "4601"));
            // Each case gets a fresh bloc built from its restored state and using the spy's
            // quantity dialog. before is the state that every failed action must leave unchanged.
            makeBloc({.restored = c.start, .quantityDialog = dialog.factory()});
            const SellState before = state();

            // From here on, every write to the products box fails and no other write does.
            faulty.files->failWrite = [](const std::filesystem::path& file, auto) {
                return test::FaultyBoxFiles::ofBox(file, "products");
            };
            c.act();
            ASSERT_TRUE(test::waitUntil([&] { return message().has_value(); }));
            EXPECT_TRUE(message()->contains(
                toldText(c.told, uz) + QString::fromUtf8(uz ? kCauseUz : kCauseRu)))
                << message()->join(QLatin1Char('|')).toStdString();
            // Stock and tabs are compared only after the message has appeared, so the failed write
            // is known to have left both as they were.
            EXPECT_EQ(stockOf(1), c.stock);
            EXPECT_EQ(state(), before) << "the tabs and their baskets are as they were";

            // The message goes with its button and the same action then goes through.
            QTest::keyClick(top<AppInfoDialog>(), Qt::Key_Return);
            // Return closes the message. One route left means only the root page remains before
            // the retry.
            ASSERT_TRUE(waitForRoutes(1));
            faulty.files->failWrite = {};
            c.act();
            // The wait is on the stock rather than the basket, because the stock write is what the
            // first run could not do.
            ASSERT_TRUE(test::waitUntil([&] { return stockOf(1) == c.stockAfter; }));
            test::drainEvents();
            EXPECT_EQ(line(1), c.lineAfter);
            EXPECT_EQ(topName(), QStringLiteral("Root")) << "nothing left open";
            EXPECT_TRUE(errors.texts.empty());
            bloc->close();
            advance(1s); // the barcode waits run out
        }
    }
}

// A reopened order whose second line cannot take its stock keeps the first, whose stock was
// taken, and says the order is open in part; closing the tab then gives back just that.
TEST_F(SellStockFailure, AReopenedOrderStopsAtTheFirstLineWhoseStockWasNotStored)
{
    setCurrentLocalizations(&kUz);
    Pref::setBool(PrefKeys::askForCount, false);
    put(makeProduct(1, 10));
    put(makeProduct(2, 10));
    makeBloc();
    test::FaultyBoxFiles faulty(dir_ / "data");
    // Only writes to the products box are counted, since the && skips the increment for other
    // files. The first product write (product 1's stock, 10 → 8) succeeds, and the second (product
    // 2's) and every later one fails.
    int productWrites = 0;
    faulty.files->failWrite = [&](const std::filesystem::path& file, auto) {
        return test::FaultyBoxFiles::ofBox(file, "products") && ++productWrites >= 2;
    };
    OrderModel order = orderOfOne(1, 2);
    order.items.push_back(orderOfOne(2, 3).items[0]);
    bloc->add(SellEditOrderEvent {order});
    ASSERT_TRUE(test::waitUntil([&] { return message().has_value(); }));
    EXPECT_TRUE(message()->contains(
        QStringLiteral("Buyurtma to'liq ochilmadi: ") + QString::fromUtf8(kCauseUz)))
        << message()->join(QLatin1Char('|')).toStdString();
    // One tab holding only the first line, with product 2's stock untouched at 10.
    ASSERT_EQ(state().tabs.size(), 1u);
    EXPECT_EQ(state().currentTab.basket, (Basket {{1, 2}}));
    EXPECT_EQ(stockOf(1), 8);
    EXPECT_EQ(stockOf(2), 10);
    QTest::keyClick(top<AppInfoDialog>(), Qt::Key_Return);
    ASSERT_TRUE(waitForRoutes(1));

    // With writes going through, closing the tab gives back only product 1's 2, bringing it back
    // to 10. Product 2's stock never left the store, so it stays 10.
    faulty.files->failWrite = {};
    bloc->add(SellTabCancelEvent {state().currentTab});
    pressDelete();
    ASSERT_TRUE(waitForRoutes(1));
    EXPECT_TRUE(state().tabs.empty());
    EXPECT_EQ(stockOf(1), 10);
    EXPECT_EQ(stockOf(2), 10);
}

} // namespace
} // namespace zorv

// Adding products to the basket with the stock taken at once: presses, the quantity dialog's
// answers, availability, exact stock in thousandths, and the order list's scroll.
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "l10n/app_localizations.h"

#include "sell_stage.h"

#include <QTest>

namespace zorv {
namespace {

using namespace std::chrono_literals;
using test::makeProduct;

using test::QuantityDialogSpy;

// Adds one through double, for example 4.5 gives 5.5. It supplies a different second answer and
// grows a line by exactly one unit.
Number plus1(const Number& n)
{
    return Number(n.toDouble() + 1.0);
}

// Negative selling is off and there is no quantity prompt, so each press adds one unit only when a
// whole unit is in stock.
class SellProducts : public test::SellStage {
protected:
    void SetUp() override
    {
        Pref::setBool(PrefKeys::isNegativeSold, false);
        Pref::setBool(PrefKeys::askForCount, false);
    }
    void press(const ProductModel& product) { bloc->add(SellProductPressedEvent {product}); }
};

// A restored tabSign of 2 makes the first tab number 3, and three presses take the stock from 5 to
// 2.
TEST_F(SellProducts, EachPressAddsOneAndTakesItOffTheStock)
{
    const auto product = put(makeProduct(1, 5));
    SellState numbered;
    numbered.tabSign = 2;
    makeBloc({.restored = numbered});
    for (int i = 0; i < 3; ++i) {
        press(stored(1));
    }
    ASSERT_EQ(state().tabs.size(), 1u) << "the first press opens a tab";
    EXPECT_EQ(state().currentTab.number, 3) << "numbered tabSign + 1";
    EXPECT_EQ(line(1), Number(3));
    EXPECT_TRUE(line(1)->isInteger());
    EXPECT_EQ(stockOf(1), 2);
    // flagA is cleared once the product's stock has been written back. The later checks read a set
    // flagA as a product left unwritten.
    EXPECT_FALSE(stored(1).productStore.flagA);
    EXPECT_EQ(state().lastAddedProductId, 1);
    EXPECT_EQ(state().tabs[0], state().currentTab);
    (void)product;
}

// after is the stock expected once the press is taken. It is compared rounded to thousandths, and
// not at all for NaN.
TEST_F(SellProducts, AvailabilityFollowsStockAndNegativeSelling)
{
    const struct {
        bool negative;
        double stock;
        bool added;
        double after;
    } cases[] = {
        {false, 0.5, false, 0.5},
        {false, 0.9995, true, 0}, // 1.000 in thousandths counts as one
        {false, 1, true, 0},
        {true, 0, true, -1},
        {false, std::numeric_limits<double>::quiet_NaN(), true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stock);
        Pref::setBool(PrefKeys::isNegativeSold, c.negative);
        put(makeProduct(1, c.stock));
        makeBloc();
        press(stored(1));
        EXPECT_EQ(line(1).has_value(), c.added);
        if (!c.added) {
            ASSERT_TRUE(test::waitUntil([&] { return top<AppInfoDialog>() != nullptr; }));
            EXPECT_TRUE(stored(1).productStore.flagA) << "a refused product is not written";
            QTest::keyClick(top<AppInfoDialog>(), Qt::Key_Return);
            ASSERT_TRUE(waitForRoutes(1));
        } else if (!std::isnan(c.stock)) {
            EXPECT_EQ(stockOf(1), std::round((c.after) * 1000) / 1000);
        }
        bloc->close();
    }
}

// A stock that is not a number never blocks a press, and neither sales nor returns turn it into a
// number, yet it is still written back.
TEST_F(SellProducts, AStockThatIsNotANumberStaysOneThroughSalesAndReturns)
{
    put(makeProduct(1, std::numeric_limits<double>::quiet_NaN()));
    makeBloc();
    for (int i = 0; i < 3; ++i) {
        press(stored(1));
    }
    EXPECT_EQ(line(1), Number(3)) << "every press is taken";
    test::drainEvents();
    EXPECT_EQ(top<AppInfoDialog>(), nullptr) << "no out-of-stock message";
    EXPECT_TRUE(std::isnan(stockOf(1))) << stockOf(1);
    bloc->add(SellUpdateStockEvent {.productId = 1, .amount = Number(1.5), .increase = true});
    EXPECT_TRUE(std::isnan(stockOf(1))) << stockOf(1);
    EXPECT_FALSE(stored(1).productStore.flagA) << "the stock was written";
}

TEST_F(SellProducts, TheOutOfStockMessageSpeaksTheScreensLanguage)
{
    put(makeProduct(1, 0));
    const AppLocalizationsRu russian;
    // The texts callback picks the language, so the out-of-stock message must come out in Russian.
    makeBloc({.texts = [&]() -> const AppLocalizations* { return &russian; }});
    press(stored(1));
    ASSERT_TRUE(test::waitUntil([&] { return top<AppInfoDialog>() != nullptr; }));
    bool found = false;
    for (auto* text : top<AppInfoDialog>()->findChildren<AppBaseText*>()) {
        found = found || text->text() == QStringLiteral("Этот товара нет на складе");
    }
    EXPECT_TRUE(found);
}

// Runs the same fixture with askForCount on, so a press opens the quantity dialog instead of
// adding a unit.
class SellQuantityDialog : public SellProducts {
protected:
    void SetUp() override
    {
        SellProducts::SetUp();
        Pref::setBool(PrefKeys::askForCount, true);
    }
    QuantityDialogSpy dialog;

    // Waits first for the spy's count to rise past before, so a dialog left from an earlier step
    // is not taken for this one.
    void openFor(const ProductModel& product)
    {
        const int before = dialog.opened;
        press(product);
        ASSERT_TRUE(test::waitUntil([&] { return dialog.opened > before && top<QWidget>(); }));
        ASSERT_TRUE(test::waitUntil([&] { return topName() == QStringLiteral("QuantityDialog"); }));
    }
    // The dialog has closed once only the root route is left.
    void closed() { ASSERT_TRUE(waitForRoutes(1)); }
};

// The stock starts at 10, and each answer moves it by the difference from the line. 5 takes 5; 3
// gives 2 back (7); 4.5 takes 1.5 (5.5); 0 gives back all 4.5 (10).
TEST_F(SellQuantityDialog, SubmitMovesTheStockByTheDifference)
{
    put(makeProduct(1, 10, 1250000, "", ""));
    makeBloc({.quantityDialog = dialog.factory()});

    const struct {
        Number submitted;
        Number line;
        double stock;
    } steps[] = {
        {5, 5, 5}, // first submit opens a tab and takes 5
        {3, 3, 7}, // 5 to 3 gives 2 back
        {Number(4.5), Number(4.5), 5.5},
        {Number(4.5), Number(4.5), 5.5}, // the same value only closes the dialog
        {0, 0, 10}, // 0 returns everything and keeps the line
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.submitted.toDouble());
        openFor(stored(1));
        const Number q = line(1).value_or(Number(0));
        EXPECT_EQ(dialog.args->quantity, q);
        // The dialog offers the stock plus the current line as its limit, for example 5 + 5 = 10
        // on the second step.
        EXPECT_EQ(dialog.args->stock, stockOf(1) + q.toDouble()) << "the stock plus the line";
        EXPECT_STREQ(dialog.args->deleteLabel.uz, line(1) ? "O'chirish" : "Bekor qilish");
        dialog.args->onSubmit(step.submitted);
        // Only the first answer counts; the second must change neither the line nor the stock.
        dialog.args->onSubmit(plus1(step.submitted)); // a second answer does nothing
        closed();
        EXPECT_EQ(line(1), step.line);
        EXPECT_EQ(stockOf(1), step.stock);
    }
    EXPECT_EQ(state().tabs.size(), 1u);
}

TEST_F(SellQuantityDialog, DeleteReturnsTheLineAndCancelWithoutALineWritesNothing)
{
    put(makeProduct(1, 10));
    put(makeProduct(2, 10));
    makeBloc({.quantityDialog = dialog.factory()});
    openFor(stored(1));
    dialog.args->onSubmit(4);
    closed();
    ASSERT_EQ(stockOf(1), 6);

    // Pressing the basket row opens the dialog with the stock plus the line, 6 + 4 = 10.
    bloc->add(SellOrderedProductPressedEvent {stored(1)});
    ASSERT_TRUE(test::waitUntil([&] { return topName() == QStringLiteral("QuantityDialog"); }));
    EXPECT_STREQ(dialog.args->deleteLabel.uz, "O'chirish");
    EXPECT_EQ(dialog.args->stock, 10);
    dialog.args->onDelete();
    // A second delete must not give the 4 back twice.
    dialog.args->onDelete();
    closed();
    EXPECT_FALSE(line(1).has_value());
    EXPECT_EQ(stockOf(1), 10);

    openFor(stored(2));
    EXPECT_STREQ(dialog.args->deleteLabel.uz, "Bekor qilish");
    dialog.args->onDelete();
    closed();
    EXPECT_FALSE(line(2).has_value());
    // Cancelling a product that has no line leaves it without one, and its flagA is expected set
    // afterwards.
    EXPECT_TRUE(stored(2).productStore.flagA) << "\"Bekor qilish\" rewrote the product";
}

// Taking 0.4 from 1.4 must give exactly 1.0, or the next whole-unit press would be refused.
TEST_F(SellQuantityDialog, StockStaysExactInThousandths)
{
    put(makeProduct(1, 1.4));
    makeBloc({.quantityDialog = dialog.factory()});
    openFor(stored(1));
    dialog.args->onSubmit(0.4);
    closed();
    EXPECT_EQ(stockOf(1), 1.0) << "not 0.9999999999999999";

    Pref::setBool(PrefKeys::askForCount, false);
    press(stored(1));
    // The line grows from 0.4 by one to 1.4, and the stock goes to 0.
    EXPECT_EQ(line(1), Number(1.4)) << "a further whole unit is still allowed";
    EXPECT_EQ(stockOf(1), 0);
}

TEST_F(SellQuantityDialog, AnAnswerAfterTheScreenClosedDoesNothing)
{
    put(makeProduct(1, 10));
    makeBloc({.quantityDialog = dialog.factory()});
    openFor(stored(1));
    bloc->close();
    // The controller is already closed, so this answer must leave the stock at 10 and report no
    // error.
    dialog.args->onSubmit(3);
    closed();
    EXPECT_EQ(stockOf(1), 10);
    EXPECT_TRUE(errors.texts.empty());
}

// The quantity dialog of a basket row whose line is gone, or goes or grows while the dialog is
// open: its answer acts on the line as it stands, so the stock and the line always add up to
// what there was (10), and nothing is read through a line that is no longer there.
TEST_F(SellQuantityDialog, AnAnswerActsOnTheLineAsItStandsWhenTheAnswerComes)
{
    // row opens the dialog from a line of 4 on the basket row. rowWithoutLine presses a row whose
    // product has no line, and grid presses the product itself with no line. Meanwhile, the line
    // is either taken away with its 4 returned, or grown by one, before the answer comes.
    enum class Opened { row, rowWithoutLine, grid };
    enum class Meanwhile { nothing, lineGoes, lineGrows };
    struct Case {
        const char* name;
        Opened opened;
        Meanwhile meanwhile;
        std::optional<Number> submitted; // none: the delete (or cancel) button
        std::optional<Number> line;
    };
    const std::vector<Case> cases = {
        {"a row pressed after its line went, 2 saved", Opened::rowWithoutLine, Meanwhile::nothing,
            Number(2), Number(2)},
        {"a row pressed after its line went, deleted", Opened::rowWithoutLine, Meanwhile::nothing,
            std::nullopt, std::nullopt},
        {"the line goes, the quantity saved unchanged", Opened::row, Meanwhile::lineGoes, Number(4),
            std::nullopt},
        {"the line goes, 7 saved", Opened::row, Meanwhile::lineGoes, Number(7), Number(7)},
        {"the line goes, deleted", Opened::row, Meanwhile::lineGoes, std::nullopt, std::nullopt},
        {"the line grows, the quantity saved unchanged", Opened::row, Meanwhile::lineGrows,
            Number(4), Number(5)},
        {"the line grows, 7 saved", Opened::row, Meanwhile::lineGrows, Number(7), Number(7)},
        {"the line grows, deleted", Opened::row, Meanwhile::lineGrows, std::nullopt, std::nullopt},
        {"picked without a line, one added meanwhile, cancelled", Opened::grid,
            Meanwhile::lineGrows, std::nullopt, Number(1)},
        {"picked without a line, one added meanwhile, 3 saved", Opened::grid, Meanwhile::lineGrows,
            Number(3), Number(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(makeProduct(1, 10));
        put(makeProduct(2, 10));
        makeBloc({.quantityDialog = dialog.factory()});
        // Moves the stock by the change and then sets the line, so stock plus line stays 10. For
        // example, 0 to 4 takes 4, leaving 6.
        const auto setLine = [&](std::int64_t id, Number from, Number to) {
            const double change = to.toDouble() - from.toDouble();
            bloc->add(SellUpdateStockEvent {id, Number(std::abs(change)), change < 0});
            bloc->add(SellAddProductToCurrentTabEvent {stored(id), to});
        };
        // Product 2's line checks that the answer touches only product 1's line.
        setLine(2, 0, 1); // a tab with another line
        if (c.opened == Opened::row) {
            setLine(1, 0, 4);
        }
        // q is the quantity the dialog was opened with: 4 for row, 0 otherwise.
        const Number q = line(1).value_or(Number(0));
        const int before = dialog.opened;
        if (c.opened == Opened::grid) {
            press(stored(1));
        } else {
            bloc->add(SellOrderedProductPressedEvent {stored(1)});
        }
        ASSERT_TRUE(test::waitUntil([&] { return dialog.opened > before; }));
        EXPECT_EQ(dialog.args->quantity, q);
        EXPECT_TRUE(errors.texts.empty());
        switch (c.meanwhile) {
        case Meanwhile::nothing:
            break;
        case Meanwhile::lineGoes:
            // Gives back the line's q units before removing it, keeping the total at 10.
            bloc->add(SellUpdateStockEvent {1, q, true});
            bloc->add(SellRemoveProductEvent {stored(1)});
            break;
        case Meanwhile::lineGrows:
            setLine(1, q, plus1(q));
            break;
        }
        // Submitting the opened quantity leaves the line as it now stands. After it went, it stays
        // gone; after it grew from 4 to 5, it stays 5.
        if (c.submitted) {
            dialog.args->onSubmit(*c.submitted);
        } else {
            dialog.args->onDelete();
        }
        closed();
        EXPECT_EQ(line(1), c.line);
        EXPECT_EQ(stockOf(1) + line(1).value_or(Number(0)).toDouble(), 10)
            << "stock and line add up to what there was";
        EXPECT_EQ(line(2), Number(1)) << "the other line stays";
        EXPECT_TRUE(errors.texts.empty());
        bloc->close();
    }
}

// Each set of a line bumps lineToShow.serial by one and names its product, even when the product
// already had a line.
TEST_F(SellProducts, EachLineSetCuesThePageToShowThatLine)
{
    for (int id = 1; id <= 3; ++id) {
        put(makeProduct(id, 10));
    }
    makeBloc();
    EXPECT_EQ(state().lineToShow.serial, 0u) << "nothing to show before the first line";
    const struct {
        std::int64_t productId;
        Number quantity;
    } sets[] = {{1, 1}, {2, 1}, {1, 5}, {3, Number(2.5)}};
    std::uint64_t serial = 0;
    for (const auto& set : sets) {
        bloc->add(SellAddProductToCurrentTabEvent {stored(set.productId), set.quantity});
        EXPECT_EQ(state().lineToShow.serial, ++serial);
        EXPECT_EQ(state().lineToShow.productId, set.productId);
    }
    // Setting product 1 again replaces its line with 5 rather than adding to it.
    EXPECT_EQ(*state().currentTab.basket.find(1), Number(5));
    // Equality ignores lineToShow: a state with the cue reset still equals the live one.
    SellState withoutCue = state();
    withoutCue.lineToShow = LineToShow {};
    EXPECT_EQ(withoutCue, state()) << "the cue is no part of what the state is";
}

TEST_F(SellProducts, RemovingALineLeavesTheStock)
{
    put(makeProduct(1, 5));
    makeBloc();
    press(stored(1));
    // Removing a line gives no stock back, so the stock stays at 4.
    bloc->add(SellRemoveProductEvent {stored(1)});
    EXPECT_FALSE(line(1).has_value());
    EXPECT_EQ(state().tabs[0].basket.size(), 0u);
    EXPECT_EQ(stockOf(1), 4);

    put(makeProduct(2, 5));
    // Changing the stock of a product that is not stored must not create it. A change of 0.0001 is
    // below a thousandth, and product 2's flagA is expected still set after it.
    bloc->add(SellUpdateStockEvent {.productId = 404, .amount = 1, .increase = true});
    bloc->add(SellUpdateStockEvent {.productId = 2, .amount = 0.0001, .increase = true});
    EXPECT_TRUE(stored(2).productStore.flagA) << "a change of nothing rewrote the product";
    EXPECT_FALSE(NuskBoxes::getProducts().containsKey(404));
    EXPECT_TRUE(errors.texts.empty());
}

} // namespace
} // namespace zorv

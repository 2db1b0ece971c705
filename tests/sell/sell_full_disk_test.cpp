// The disk fills right after a selling step's stock writes: the baskets' save, the stock given
// back and every later write are refused until space is freed and the till started again.
// Whatever the step (a pick, a reopened sale, a line raised, lowered or taken away, a tab closed,
// the current one or another), the cashier reads that the last changes are only on the screen,
// the screen keeps them with their stock, and the start finds the stock plus the units held in
// the baskets it restores as they were before the step, the baskets as they were last stored.
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/yes_no_buttons.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/yes_no_dialog/yes_no_dialog.h"
#include "features/sell/data/models/sell_state_nusk_model.h"
#include "features/sell/domain/saved_sell_state.h"
#include "l10n/app_localizations.h"
#include "storage/nusk/basket_stock.h"

#include "sell_stage.h"
#include "shell/languages.h"
#include "shell/shell_test_support.h"
#include "support/faulty_box_files.h"

#include <QTest>

#include <map>

namespace zorv {
namespace {

using test::makeProduct;

TabModel tabOf(std::int64_t id, Basket basket)
{
    return TabModel {.id = id, .number = id, .basket = std::move(basket), .client = std::nullopt};
}

SellState stateOf(std::vector<TabModel> tabs, std::size_t current)
{
    SellState state;
    state.currentTab = tabs.at(current);
    state.tabs = std::move(tabs);
    state.tabSign = static_cast<std::int64_t>(state.tabs.size());
    return state;
}

// Per product, the units held in the state's tabs.
std::map<std::int64_t, double> heldIn(const SellState& state)
{
    std::map<std::int64_t, double> held;
    for (const TabModel& tab : state.tabs) {
        const TabModel& shown = tab.id == state.currentTab.id ? state.currentTab : tab;
        for (const auto& [id, quantity] : shown.basket) {
            held[id] += quantity.toDouble();
        }
    }
    return held;
}

class SellFullDisk : public test::SellStage {
protected:
    void SetUp() override
    {
        Pref::setBool(PrefKeys::isNegativeSold, false);
        Pref::setBool(PrefKeys::askForCount, false);
        setCurrentLocalizations(&test::kUz);
    }
    void TearDown() override { setCurrentLocalizations(nullptr); }

    std::optional<QStringList> message() { return test::textsIn(top<AppInfoDialog>()); }
    void pressDelete()
    {
        ASSERT_TRUE(test::waitUntil([&] { return top<YesNoDialog>() != nullptr; }));
        QWidget* yes = top<YesNoDialog>()->buttons()->yesButton()->tap();
        QTest::mouseClick(yes, Qt::LeftButton, {}, yes->rect().center());
    }
    void answerQuantity(const std::function<void(OperationOnProductDialogArgs&)>& answer)
    {
        ASSERT_TRUE(waitForTop(QStringLiteral("QuantityDialog")));
        answer(*dialog.args);
    }

    test::QuantityDialogSpy dialog;
};

TEST_F(SellFullDisk, TheStartGivesBackWhatBasketsNeverStoredTook)
{
    const SellState empty;
    const SellState lineOfTwo = stateOf({tabOf(1, {{1, 2}})}, 0);
    const SellState lineOfFive = stateOf({tabOf(1, {{1, 5}})}, 0);
    const SellState lineOfThree = stateOf({tabOf(1, {{1, 3}})}, 0);
    const SellState twoPlusOne = stateOf({tabOf(1, {{1, 2}, {2, 1}})}, 0);
    const SellState twoPlusOneBehind = stateOf({tabOf(1, {{1, 2}, {2, 1}}), tabOf(2, {{2, 1}})}, 1);
    struct Case {
        const char* name;
        bool askForCount;
        SellState start;
        std::function<void()> act;
        std::map<std::int64_t, double> stockAfter; // on the screen's side, the step done
    };
    OrderModel sold;
    OrderItemModel item;
    item.productId = 1;
    item.productName = "Product name 1";
    item.price = 1000;
    item.quantity = 2;
    sold.items.push_back(item);
    const std::vector<Case> cases = {
        {"a pick into an empty till", false, empty,
            [this] { bloc->add(SellProductPressedEvent {stored(1)}); }, {{1, 19}, {2, 20}}},
        {"a sold order reopened", false, empty, [&] { bloc->add(SellEditOrderEvent {sold}); },
            {{1, 18}, {2, 20}}},
        {"a line raised from 2 to 5", true, lineOfTwo,
            [this] {
                bloc->add(SellOrderedProductPressedEvent {stored(1)});
                answerQuantity([](auto& args) { args.onSubmit(5); });
            },
            {{1, 15}, {2, 20}}},
        {"a line lowered from 5 to 2", true, lineOfFive,
            [this] {
                bloc->add(SellOrderedProductPressedEvent {stored(1)});
                answerQuantity([](auto& args) { args.onSubmit(2); });
            },
            {{1, 18}, {2, 20}}},
        {"a line of 3 taken away", true, lineOfThree,
            [this] {
                bloc->add(SellOrderedProductPressedEvent {stored(1)});
                answerQuantity([](auto& args) { args.onDelete(); });
            },
            {{1, 20}, {2, 20}}},
        {"the current tab of 2+1 closed", false, twoPlusOne,
            [this] {
                bloc->add(SellTabCancelEvent {state().currentTab});
                pressDelete();
            },
            {{1, 20}, {2, 20}}},
        {"a tab of 2+1 closed that is not the current one", false, twoPlusOneBehind,
            [this] {
                bloc->add(SellTabCancelEvent {state().tabs.front()});
                pressDelete();
            },
            {{1, 20}, {2, 19}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pref::setBool(PrefKeys::askForCount, c.askForCount);
        // The start's baskets stored with the stock they took from 20 each.
        const std::map<std::int64_t, double> held = heldIn(c.start);
        for (std::int64_t id : {1, 2}) {
            put(makeProduct(id, 20 - (held.contains(id) ? held.at(id) : 0)));
        }
        NuskBoxes::getSellState().put(0, SellStateNuskModel::fromState(c.start));
        {
            test::FaultyBoxFiles faulty(dir_ / "data");
            faulty.files->failWith = std::errc::no_space_on_device;
            // The disk fills at the first write after the step's stock writes.
            bool stockWritten = false;
            bool full = false;
            faulty.files->failWrite = [&](const std::filesystem::path& file, auto) {
                if (test::FaultyBoxFiles::ofBox(file, "products")) {
                    stockWritten = !full;
                    return full;
                }
                full = full || (stockWritten && test::FaultyBoxFiles::ofBox(file, "sell_state"));
                return full;
            };
            makeBloc({.restored = SavedSellState::restored(), .quantityDialog = dialog.factory()});
            c.act();
            ASSERT_TRUE(test::waitUntil([&] { return message().has_value(); }));
            EXPECT_TRUE(message()
                            ->join(QLatin1Char('|'))
                            .contains(QStringLiteral("Savatlar saqlanmadi: oxirgi o'zgarishlar "
                                                     "hozircha faqat ekranda, saqlanmasdan "
                                                     "kassa yopilsa, ular bekor qilinadi: ")))
                << message()->join(QLatin1Char('|')).toStdString();
            const std::map<std::int64_t, double> shown = heldIn(state());
            for (std::int64_t id : {1, 2}) {
                EXPECT_EQ(stockOf(id), c.stockAfter.at(id)) << "product " << id;
                EXPECT_EQ(stockOf(id) + (shown.contains(id) ? shown.at(id) : 0), 20)
                    << "the screen keeps the step with its stock, product " << id;
            }
            QTest::keyClick(top<AppInfoDialog>(), Qt::Key_Return);
            ASSERT_TRUE(waitForRoutes(1));
            bloc->close(); // the till stops with the disk still full
            test::drainEvents();
            errors.texts.clear();
            faulty.files->failWrite = {};
        }
        // Space freed, the till started again.
        store::Nusk().close();
        nusk::nuskOpen(dir_ / "data");
        BasketStock::settle();
        const std::optional<SellState> restored = SavedSellState::restored();
        ASSERT_TRUE(restored.has_value());
        EXPECT_EQ(restored->tabs, c.start.tabs) << "the baskets as last stored";
        for (std::int64_t id : {1, 2}) {
            const std::map<std::int64_t, double> kept = heldIn(*restored);
            EXPECT_EQ(stockOf(id) + (kept.contains(id) ? kept.at(id) : 0), 20) << "product " << id;
        }
        NuskBoxes::getSellState().clear();
    }
}

} // namespace
} // namespace zorv

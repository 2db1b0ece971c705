// The saved sell screen's write refused after a stock write was stored: the stock goes back,
// the baskets are as the last stored save holds them, the cashier is told why, and a restart
// finds the stock and the baskets agreeing. The lock button stays on the sell screen and tells.
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/sell/data/models/sell_state_nusk_model.h"
#include "features/sell/domain/saved_sell_state.h"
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

QString basketsNotSavedText(bool uz)
{
    return uz ? QStringLiteral("Savatlar saqlanmadi, oxirgi o'zgarishlar bekor qilindi: ")
            + QString::fromUtf8(kCauseUz)
              : QStringLiteral("Корзины не сохранены, последние изменения отменены: ")
            + QString::fromUtf8(kCauseRu);
}

QString nothingUndoneText(bool uz)
{
    return uz ? QStringLiteral("Savatlar saqlanmadi: ") + QString::fromUtf8(kCauseUz)
              : QStringLiteral("Корзины не сохранены: ") + QString::fromUtf8(kCauseRu);
}

class SellStateFailure : public test::SellStage {
protected:
    void SetUp() override
    {
        Pref::setBool(PrefKeys::isNegativeSold, false);
        Pref::setBool(PrefKeys::askForCount, false);
        PageRegistry::set(AppPage::accessLevel, [](const std::any&) -> QWidget* {
            return new PlaceholderPage(QStringLiteral("AccessLevelPage"));
        });
    }
    void TearDown() override { setCurrentLocalizations(nullptr); }

    std::optional<QStringList> message() { return test::textsIn(top<AppInfoDialog>()); }
    void scan(const char* code)
    {
        for (const char* c = code; *c; ++c) {
            bloc->add(SellBarCodeScannedEvent {QString(QLatin1Char(*c))});
            advance(20ms);
        }
        bloc->add(SellBarCodeScannedEvent {QStringLiteral("enter")});
    }
    // Units of the product in the stored stock and the stored baskets, as a restart finds them.
    double storedUnits(std::int64_t productId)
    {
        double units = stockOf(productId);
        if (const auto saved = SavedSellState::restored()) {
            for (const TabModel& tab : saved->tabs) {
                if (const Number* q = tab.basket.find(productId)) {
                    units += q->toDouble();
                }
            }
        }
        return units;
    }
};

TEST_F(SellStateFailure, AScanWhoseBasketsCannotBeSavedGivesItsStockBackAndSaysWhy)
{
    test::FaultyBoxFiles faulty(dir_ / "data");
    for (const AppLocalizations* language :
        {static_cast<const AppLocalizations*>(&kUz), static_cast<const AppLocalizations*>(&kRu)}) {
        const bool uz = language == &kUz;
        SCOPED_TRACE(uz ? "uz" : "ru");
        setCurrentLocalizations(language);
        faulty.files->failWrite = {};
        put(makeProduct(1, 10, 100000, "4601"));
        NuskBoxes::getSellState().clear();
        makeBloc();
        scan("4601");
        ASSERT_TRUE(test::waitUntil([&] { return line(1) == Number(1); }));
        test::drainEvents();
        EXPECT_EQ(storedUnits(1), 10) << "the line is saved with its stock";

        // The next scan's note and stock are stored, its basket's save refused.
        faulty.files->failWrite = [written = 0](const std::filesystem::path& file, auto) mutable {
            return test::FaultyBoxFiles::ofBox(file, "sell_state") && ++written > 1;
        };
        scan("4601");
        ASSERT_TRUE(test::waitUntil([&] { return message().has_value(); }));
        EXPECT_TRUE(message()->contains(basketsNotSavedText(uz)))
            << message()->join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(stockOf(1), 9) << "the stock of the scan went back";
        EXPECT_EQ(line(1), Number(1)) << "the basket is as saved";
        EXPECT_EQ(storedUnits(1), 10);

        // Stopped now and started again: the stock and the baskets still agree.
        bloc->close();
        test::drainEvents();
        makeBloc({.restored = SavedSellState::restored()});
        EXPECT_EQ(line(1), Number(1));
        EXPECT_EQ(storedUnits(1), 10);

        // The disk mended, the same scan goes through once. The restarted screen may have
        // told its own refused save too: every message is acknowledged.
        faulty.files->failWrite = {};
        test::drainEvents();
        while (auto* told = top<AppInfoDialog>()) {
            QTest::keyClick(told, Qt::Key_Return);
            test::drainEvents();
            ASSERT_NE(top<AppInfoDialog>(), told);
        }
        ASSERT_TRUE(waitForRoutes(1));
        scan("4601");
        ASSERT_TRUE(test::waitUntil([&] { return line(1) == Number(2); }));
        test::drainEvents();
        EXPECT_EQ(stockOf(1), 8);
        EXPECT_EQ(storedUnits(1), 10);
        bloc->close();
        advance(1s);
    }
}

TEST_F(SellStateFailure, TheLockButtonWhoseBasketsCannotBeSavedStaysAndSaysWhy)
{
    test::FaultyBoxFiles faulty(dir_ / "data");
    for (const AppLocalizations* language :
        {static_cast<const AppLocalizations*>(&kUz), static_cast<const AppLocalizations*>(&kRu)}) {
        const bool uz = language == &kUz;
        SCOPED_TRACE(uz ? "uz" : "ru");
        setCurrentLocalizations(language);
        faulty.files->failWrite = {};
        put(makeProduct(1, 10));
        makeBloc();
        bloc->add(SellProductPressedEvent {stored(1)});
        test::drainEvents();
        ASSERT_EQ(line(1), Number(1));

        faulty.files->failWrite = [](const std::filesystem::path& file, auto) {
            return test::FaultyBoxFiles::ofBox(file, "sell_state");
        };
        bloc->add(SellGoToAccessLevelEvent {});
        ASSERT_TRUE(test::waitUntil([&] { return message().has_value(); }));
        // The baskets were stored before the lock: nothing is undone, and none is said to be.
        EXPECT_TRUE(message()->contains(nothingUndoneText(uz)))
            << message()->join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(message()->join(QLatin1Char('|')).contains(basketsNotSavedText(uz)));
        EXPECT_FALSE(bloc->isClosed()) << "the sell screen stays";
        EXPECT_EQ(line(1), Number(1));
        EXPECT_EQ(stockOf(1), 9);

        QTest::keyClick(top<AppInfoDialog>(), Qt::Key_Return);
        ASSERT_TRUE(waitForRoutes(1));
        faulty.files->failWrite = {};
        bloc->add(SellGoToAccessLevelEvent {});
        ASSERT_TRUE(waitForTop(QStringLiteral("AccessLevelPage")));
        EXPECT_TRUE(bloc->isClosed());
        EXPECT_EQ(SavedSellState::restored()->currentTab.basket, (Basket {{1, 1}}));
        NuskBoxes::getSellState().clear();
        // Back to a page named as the stage's first one, as the next language's run expects.
        auto* root = new PlaceholderPage(QStringLiteral("Root"));
        root->setObjectName(QStringLiteral("Root"));
        (void)AppNavigation::pushAndRemoveUntil(root);
        test::drainEvents();
    }
}

} // namespace
} // namespace zorv

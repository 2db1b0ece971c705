// With a Russian keyboard layout alone the sell screen's letter shortcuts still work: each
// Ctrl combination is pressed as X11 gives it on that layout (the Cyrillic letter, with the key
// code of the Latin letter's place), with the left Control key; the right one still does
// nothing.
#include "app/navigation/app_navigation.h"
#include "features/product_search/presentation/product_search_dialog.h"
#include "features/sell/presentation/bloc/sell_bloc.h"
#include "features/sync/domain/sync_type.h"

#include "sell_screen.h"

#include <gtest/gtest.h>

#include <QTest>

#include <any>
#include <optional>

namespace zorv {
namespace {

using test::waitUntil;

QString topName()
{
    QWidget* top = AppNavigation::navigator().topRoute();
    return top ? top->objectName() : QString();
}

TEST(CyrillicLayout, EveryLetterShortcutOfTheSellScreenWorksOnARussianLayout)
{
    for (const QString& language : {QStringLiteral("uz"), QStringLiteral("ru")}) {
        SCOPED_TRACE(language.toStdString());
        test::SellScreen sell(test::kScreens[0], 2, language);
        // The sync dialog is a stand-in that keeps the kind of sync asked for.
        std::optional<SyncType> sync;
        PageRegistry::set(AppPage::syncDialog, [&](const std::any& type) -> QWidget* {
            sync = std::any_cast<SyncType>(type);
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("SyncDialog"));
            return w;
        });
        const auto ctrl = [&](test::CyrillicLetter letter, bool right = false,
                              Qt::KeyboardModifiers extra = Qt::NoModifier) {
            test::withControl(sell.page, right,
                [&] { test::pressLetter(sell.page, letter, Qt::ControlModifier | extra); });
        };
        const auto closeTop = [&](const QString& name) {
            ASSERT_TRUE(waitUntil([&] { return topName() == name; }, 5000)) << name.toStdString();
            AppNavigation::popRoute(AppNavigation::navigator().topRoute());
            ASSERT_TRUE(waitUntil(
                [&] {
                    return AppNavigation::navigator().topRoute() == sell.page
                        && sell.page->hasFocus();
                },
                5000));
        };
        const SellState& state = sell.page->bloc().state();

        test::typeDigits(sell.page, QString::fromStdString(test::olma(1).barcode));
        QTest::keyClick(sell.keys(), Qt::Key_Return);
        ASSERT_TRUE(
            waitUntil([&] { return state.tabs.size() == 1 && !state.currentTab.basket.empty(); }));
        ctrl(test::kCyrillicT, /*right=*/true);
        test::drainEvents();
        EXPECT_EQ(state.tabs.size(), 1u) << "the right Control with T does nothing";
        ctrl(test::kCyrillicT);
        ASSERT_TRUE(waitUntil([&] { return state.tabs.size() == 2; })) << "Ctrl+T adds a tab";

        ctrl(test::kCyrillicS);
        ASSERT_TRUE(
            waitUntil([&] { return topName() == QLatin1String("ProductSearchDialog"); }, 5000))
            << "Ctrl+S searches";
        test::settleAnimations(sell.window.get());
        test::saveToGallery(
            sell.window->grab().toImage(), QStringLiteral("sell_cyrillic_ctrl_s_%1").arg(language));
        closeTop(QStringLiteral("ProductSearchDialog"));

        ctrl(test::kCyrillicF);
        closeTop(QStringLiteral("ClientSearchDialog")); // Ctrl+F looks for a client

        ctrl(test::kCyrillicR);
        closeTop(QStringLiteral("SyncDialog"));
        EXPECT_EQ(sync, SyncType::partially) << "Ctrl+R";
        sync.reset();
        ctrl(test::kCyrillicShiftR, false, Qt::ShiftModifier);
        closeTop(QStringLiteral("SyncDialog"));
        EXPECT_EQ(sync, SyncType::full) << "Ctrl+Shift+R";
    }
}

} // namespace
} // namespace zorv

// The X and Z reports over the stored orders, in the real window.
#include "access_stage.h"

#include "app/navigation/app_navigation.h"
#include "features/access_level/domain/access_pin.h"
#include "features/access_level/presentation/access_level_page.h"
#include "features/access_level/presentation/widgets/access_level.h"
#include "features/common/presentation/widgets/app_bar_icon_button.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/drawer/app_drawer.h"
#include "features/common/presentation/widgets/drawer/drawer_top.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/report/presentation/bloc/report_bloc.h"
#include "features/report/presentation/report_page.h"
#include "features/report/presentation/widgets/shift_content.h"

#include "shell/gallery.h"

#include <QMouseEvent>

namespace zorv {
namespace {

using test::drainEvents;
using test::orderOf;

class ReportTest : public test::AccessStage {
protected:
    // The report page reached through the menu and the PIN pad with a shift open.
    ReportPage* openReport(AccessLevelEnum level, int language, const std::function<void()>& seed)
    {
        start(language, [&] {
            Pref::setBool(PrefKeys::shift_opened, true);
            seed();
        });
        click(top<AccessLevelPage>()->view()->findChild<AccessLevel*>()->button(level));
        type(QString::fromStdString(accessPin()));
        settle();
        EXPECT_EQ(pageNames(), QStringList {"ReportPage"});
        return top<ReportPage>();
    }
    static QStringList values(ReportPage* page)
    {
        QStringList shown;
        for (int row = 1; row <= 17; ++row) {
            shown << page->content()->row(row)->value();
        }
        return shown;
    }
    static void seedShift()
    {
        auto orders = NuskBoxes::getOrders();
        orders.clear();
        orders.add(orderOf(1000000, {{"cash", 300000}, {"card", 700000}}));
        orders.add(orderOf(50050, {{"cash", 60000}}, true, /*change=*/9950));
        orders.add(orderOf(250000, {{"cashback", 50000}, {"card", 200000}}, /*uploaded=*/false));
        orders.add(orderOf(100000, {{"cash", 40000}, {"cash", 60000}}));
        Pref::setInt(PrefKeys::currentShiftStartedAmount, 150050);
        Pref::setString(PrefKeys::currentShiftOpenedByWhom, "Employee name ");
    }
};

TEST_F(ReportTest, TheFiguresTotalTheStoredOrdersInWholeUnits)
{
    auto* page = openReport(AccessLevelEnum::x, LanguageProvider::uzbek, seedShift);
    ASSERT_NE(page, nullptr);
    const auto& s = page->bloc().state();
    // Cash 3 000 + 600 + 1 000; change 99.50 cut to 99; every payment of a kind counts.
    EXPECT_EQ(s.cashAmount, 4600);
    EXPECT_EQ(s.cardAmount, 9000);
    EXPECT_EQ(s.cashbackAmount, 500);
    EXPECT_EQ(s.changeAmount, 99);
    EXPECT_EQ(s.totalAmount, 14000); // 10 000 + 500.50 + 2 500 + 1 000, cut once
    EXPECT_EQ(s.startedAmount, 1500);

    EXPECT_EQ(
        page->content()->row(1)->label(), QStringLiteral("Tomonidan ochilgan: Employee name "));
    EXPECT_EQ(page->content()->row(11)->label(), QStringLiteral("Savdolar"));
    EXPECT_EQ(values(page),
        (QStringList {"", "", "1 500", "4 600", "99", "0", "0", "0", "6 001", "", "14 000", "99",
            "0", "4 600", "9 000", "500", "0"}));
}

TEST_F(ReportTest, XAndZShowTheSameFiguresAndAnEmptyShiftShowsZeros)
{
    QStringList shown[2];
    const AccessLevelEnum levels[2] = {AccessLevelEnum::x, AccessLevelEnum::z};
    for (int i = 0; i < 2; ++i) {
        auto* page = openReport(levels[i], LanguageProvider::russian, seedShift);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->content()->row(11)->label(), QStringLiteral("Продажи"));
        shown[i] = values(page);
        stop();
    }
    EXPECT_EQ(shown[0], shown[1]);

    // After a close: no orders, no opener; only the label of the opener row shows.
    auto* page = openReport(AccessLevelEnum::z, LanguageProvider::uzbek, [] {
        NuskBoxes::getOrders().clear();
        Pref::setString(PrefKeys::currentShiftOpenedByWhom, "");
        Pref::setInt(PrefKeys::currentShiftStartedAmount, 0);
    });
    EXPECT_EQ(page->content()->row(1)->label(), QStringLiteral("Tomonidan ochilgan: "));
    EXPECT_EQ(values(page),
        (QStringList {
            "", "", "0", "0", "0", "0", "0", "0", "0", "", "0", "0", "0", "0", "0", "0", "0"}));
}

TEST_F(ReportTest, TheFiguresAreTakenOnceWhenThePageOpens)
{
    auto* page = openReport(AccessLevelEnum::x, LanguageProvider::uzbek, seedShift);
    NuskBoxes::getOrders().add(orderOf(990000, {{"cash", 990000}}));
    drainEvents();
    EXPECT_EQ(page->content()->row(11)->value(), QStringLiteral("14 000"));
}

TEST_F(ReportTest, TheReportLeadsToTheCloseShiftPageAndBackToTheAccessScreen)
{
    auto* page = openReport(AccessLevelEnum::z, LanguageProvider::uzbek, seedShift);
    EXPECT_EQ(page->closeShiftButton()->params().label, QStringLiteral("SMENANI YOPISH"));
    EXPECT_EQ(page->cashButton()->params().label, QStringLiteral("NAQD PULNI BOSHQARISH"));
    click(page->cashButton()->tap());
    EXPECT_EQ(pageNames(), QStringList {"ReportPage"}) << "managing cash does nothing";

    click(page->closeShiftButton()->tap());
    settle();
    EXPECT_EQ(pageNames(), (QStringList {"ReportPage", "CloseShiftPage"}));
    ASSERT_TRUE(AppNavigation::pop());
    settle();

    click(page->printerButton());
    EXPECT_EQ(pageNames(), QStringList {"ReportPage"}) << "the printer button does nothing";

    // The back button and the lock both show the access screen alone, in its menu.
    EXPECT_EQ(page->backToButton()->focusPolicy(), Qt::NoFocus) << "Tab passes over it";
    click(page->lockButton());
    settle();
    EXPECT_EQ(pageNames(), QStringList {"AccessLevelPage"});
    click(top<AccessLevelPage>()->view()->findChild<AccessLevel*>()->button(AccessLevelEnum::x));
    type(QString::fromStdString(accessPin()));
    settle();
    click(top<ReportPage>()->backToButton());
    settle();
    EXPECT_EQ(pageNames(), QStringList {"AccessLevelPage"});
    EXPECT_NE(top<AccessLevelPage>()->view()->findChild<AccessLevel*>(), nullptr);
}

TEST_F(ReportTest, ADragFromTheRightEdgeBringsTheEndDrawerWithNoEntries)
{
    for (int language : {LanguageProvider::uzbek, LanguageProvider::russian}) {
        auto* page = openReport(AccessLevelEnum::x, language, seedShift);
        QWidget* edge = page->drawerEdge();
        ASSERT_NE(edge, nullptr);
        EXPECT_EQ(edge->geometry().right(), page->width() - 1) << "along the page's right edge";
        EXPECT_EQ(edge->height(), page->height());
        const QPoint from(edge->width() / 2, edge->height() / 2);
        QTest::mousePress(edge, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(from - QPoint(60, 0)),
            edge->mapToGlobal(QPointF(from - QPoint(60, 0))), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(edge, &move);
        QTest::mouseRelease(edge, Qt::LeftButton, {}, from - QPoint(60, 0));
        settle();
        clock.advance(std::chrono::milliseconds(300));
        settle();
        auto* drawer = top<AppDrawer>();
        ASSERT_NE(drawer, nullptr) << pageNames().join(',').toStdString();
        EXPECT_TRUE(drawer->tiles().empty());
        EXPECT_TRUE(drawer->top()->isVisible());
        EXPECT_TRUE(drawer->footer()->isVisible());
        EXPECT_GT(drawer->mapTo(window.get(), QPoint(0, 0)).x(), window->width() / 2)
            << "at the end";
        test::saveToGallery(window->grab().toImage(),
            QStringLiteral("report_end_drawer_%1")
                .arg(language == LanguageProvider::uzbek ? "uz" : "ru"));
        ASSERT_TRUE(AppNavigation::pop());
        settle();
        stop();
    }
}

} // namespace
} // namespace zorv

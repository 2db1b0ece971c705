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

#include <random>

namespace zorv {
namespace {

using test::drainEvents;
using test::orderOf;

// Every test reaches the report through the real access screen: the menu, then the PIN pad, with a
// shift marked open.
class ReportTest : public test::AccessStage {
protected:
    // The report page reached through the menu and the PIN pad with a shift open.
    ReportPage* openReport(AccessLevelEnum level, int language, const std::function<void()>& seed)
    {
        // The seed runs inside start, before the relaunch, so the report reads the seeded orders
        // and preferences back from the box files. With shift_opened set, the accepted PIN pushes
        // ReportPage instead of showing the starting-cash keypad.
        start(language, [&] {
            Pref::setBool(PrefKeys::shift_opened, true);
            seed();
        });
        click(top<AccessLevelPage>()->view()->findChild<AccessLevel*>()->button(level));
        type(QString::fromStdString(accessPin()));
        settle();
        // This is an EXPECT rather than an ASSERT, so the pointer is still returned, possibly
        // null, and callers check it themselves.
        EXPECT_EQ(pageNames(), QStringList {"ReportPage"});
        return top<ReportPage>();
    }
    static QStringList values(ReportPage* page)
    {
        QStringList shown;
        // Reads the value text of rows 1 through 17, so list index i holds row i + 1.
        for (int row = 1; row <= 17; ++row) {
            shown << page->content()->row(row)->value();
        }
        return shown;
    }
    static void seedShift()
    {
        auto orders = NuskBoxes::getOrders();
        // Orders left in the folder by earlier starts are cleared so they do not count.
        orders.clear();
        // In hundredths: 10 000 paid as 3 000 cash and 7 000 card.
        orders.add(orderOf(1000000, {{"cash", 300000}, {"card", 700000}}));
        // 500.50 paid with 600 cash, giving 99.50 change.
        orders.add(orderOf(50050, {{"cash", 60000}}, true, /*change=*/9950));
        // 2 500 paid as 500 cashback and 2 000 card, not uploaded.
        orders.add(orderOf(250000, {{"cashback", 50000}, {"card", 200000}}, /*uploaded=*/false));
        // 1 000 paid in two cash payments. The starting cash is 1 500.50.
        orders.add(orderOf(100000, {{"cash", 40000}, {"cash", 60000}}));
        Pref::setInt(PrefKeys::currentShiftStartedAmount, 150050);
        Pref::setString(PrefKeys::currentShiftOpenedByWhom, "Employee name ");
    }
};

TEST_F(ReportTest, TheFiguresTotalTheStoredOrdersToTheHundredth)
{
    auto* page = openReport(AccessLevelEnum::x, LanguageProvider::uzbek, seedShift);
    ASSERT_NE(page, nullptr);
    const auto& s = page->bloc().state();
    // Cash 3 000 + 600 + 1 000; change 99.50; every payment of a kind counts.
    EXPECT_EQ(s.cashAmount, 460000);
    EXPECT_EQ(s.cardAmount, 900000);
    EXPECT_EQ(s.cashbackAmount, 50000);
    EXPECT_EQ(s.changeAmount, 9950);
    EXPECT_EQ(s.totalAmount, 1400050); // 10 000 + 500.50 + 2 500 + 1 000
    EXPECT_EQ(s.startedAmount, 150050);

    EXPECT_EQ(
        page->content()->row(1)->label(), QStringLiteral("Tomonidan ochilgan: Employee name "));
    EXPECT_EQ(page->content()->row(11)->label(), QStringLiteral("Savdolar"));
    // 1 500.50 + 4 600 - 99.50 = 6 001 in the drawer; 14 000.50 of sales.
    EXPECT_EQ(values(page),
        (QStringList {"", "", "1 500.50", "4 600", "99.50", "0", "0", "0", "6 001", "", "14 000.50",
            "99.50", "0", "4 600", "9 000", "500", "0"}));
}

// Amounts in hundredths as read back from a row: "12 345.06" gives 1234506, "-0.05" gives -5.
std::int64_t hundredthsShown(const QString& text)
{
    QString digits = text;
    // "6 001" loses its space and reads as 600100.
    digits.remove(QLatin1Char(' '));
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative) {
        digits.remove(0, 1);
    }
    const QStringList parts = digits.split(QLatin1Char('.'));
    EXPECT_LE(parts.size(), 2) << text.toStdString();
    // When there are decimals there must be exactly two. "1.5" would otherwise read as 105.
    EXPECT_TRUE(parts.size() == 1 || parts[1].size() == 2) << text.toStdString();
    const std::int64_t value = parts[0].toLongLong() * 100 + parts.value(1, "0").toLongLong();
    return negative ? -value : value;
}

// Sales of weighed goods, each paid in cash, by card or by cashback with the cash part giving
// change: the figures the report shows add up as a cashier adds them, the drawer's cash to the
// starting cash plus the cash taken less the change, and the sales to what was paid less the
// change, on every run of a fixed seed.
TEST_F(ReportTest, TheRowsOfFractionalSalesAddUpToTheTotalsAsShown)
{
    // The fixed seed draws the same amounts on every run. Even runs use X in Uzbek and odd runs
    // use Z in Russian.
    std::mt19937 random(20260512);
    const auto amount = [&](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    for (int run = 0; run < 6; ++run) {
        SCOPED_TRACE(run);
        std::int64_t sales = 0;
        std::int64_t cash = 0;
        std::int64_t change = 0;
        // The sums are filled in by the seed lambda while start runs it, so they are ready by the
        // time the rows are checked.
        const std::int64_t started = amount(0, 5000000);
        const auto seed = [&] {
            auto orders = NuskBoxes::getOrders();
            orders.clear();
            const int count = static_cast<int>(amount(3, 12));
            for (int i = 0; i < count; ++i) {
                const std::int64_t total = amount(1, 3000000); // to the tiyin: 308.64 and such
                // About one order in three has a card part. About one in four has a cashback part
                // taken from what is left. The rest is due in cash.
                const std::int64_t card = amount(0, 2) == 0 ? amount(0, total) : 0;
                const std::int64_t cashback = amount(0, 3) == 0 ? amount(0, total - card) : 0;
                const std::int64_t due = total - card - cashback;
                // When cash is due, half the time it is paid exactly, and otherwise 0.01 to 999.99
                // extra is given. The change, given - due, is therefore never negative.
                const std::int64_t given = due == 0 ? 0 : due + amount(0, 1) * amount(1, 99999);
                std::vector<std::pair<std::string, std::int64_t>> payments;
                // Zero payments are left out, so an order paid fully by card has no cash entry.
                if (given > 0) {
                    payments.push_back({"cash", given});
                }
                if (card > 0) {
                    payments.push_back({"card", card});
                }
                if (cashback > 0) {
                    payments.push_back({"cashback", cashback});
                }
                orders.add(orderOf(total, payments, true, given - due));
                sales += total;
                cash += given;
                change += given - due;
            }
            Pref::setInt(PrefKeys::currentShiftStartedAmount, started);
        };
        auto* page = openReport(run % 2 ? AccessLevelEnum::z : AccessLevelEnum::x,
            run % 2 ? LanguageProvider::russian : LanguageProvider::uzbek, seed);
        ASSERT_NE(page, nullptr);
        const auto shown
            = [&](int row) { return hundredthsShown(page->content()->row(row)->value()); };
        EXPECT_EQ(shown(3), started);
        EXPECT_EQ(shown(4), cash);
        EXPECT_EQ(shown(5), change);
        EXPECT_EQ(shown(11), sales);
        EXPECT_EQ(shown(9), shown(3) + shown(4) - shown(5)) << "the cash the drawer should hold";
        // Sales equal the cash, card and cashback payments less the change. For seedShift: 4 600 +
        // 9 000 + 500 - 99.50 = 14 000.50.
        EXPECT_EQ(shown(11), shown(14) + shown(15) + shown(16) - shown(12)) << "the sales";
        EXPECT_EQ(shown(12), shown(5));
        // Only the first two runs are saved to the gallery, one per language.
        if (run < 2) {
            test::saveToGallery(window->grab().toImage(),
                QStringLiteral("report_fractional_%1")
                    .arg(run % 2 ? QStringLiteral("ru") : QStringLiteral("uz")));
        }
        // Stops before the next run starts again on the same folder. The seed clears the orders
        // each time.
        stop();
    }
}

TEST_F(ReportTest, XAndZShowTheSameFiguresAndAnEmptyShiftShowsZeros)
{
    QStringList shown[2];
    const AccessLevelEnum levels[2] = {AccessLevelEnum::x, AccessLevelEnum::z};
    // X and Z are each opened from a fresh start on the same seed, in Russian.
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
    // This order is added after the page opened. The sales row must still show the 14 000.50 of
    // seedShift.
    NuskBoxes::getOrders().add(orderOf(990000, {{"cash", 990000}}));
    drainEvents();
    EXPECT_EQ(page->content()->row(11)->value(), QStringLiteral("14 000.50"));
}

TEST_F(ReportTest, TheReportLeadsToTheCloseShiftPageAndBackToTheAccessScreen)
{
    auto* page = openReport(AccessLevelEnum::z, LanguageProvider::uzbek, seedShift);
    EXPECT_EQ(page->closeShiftButton()->params().label, QStringLiteral("SMENANI YOPISH"));
    EXPECT_EQ(page->cashButton()->params().label, QStringLiteral("NAQD PULNI BOSHQARISH"));
    // Clicking the cash button must leave the page stack unchanged.
    click(page->cashButton()->tap());
    EXPECT_EQ(pageNames(), QStringList {"ReportPage"}) << "managing cash does nothing";

    // Close shift pushes CloseShiftPage above the report, and pop removes it again.
    click(page->closeShiftButton()->tap());
    settle();
    EXPECT_EQ(pageNames(), (QStringList {"ReportPage", "CloseShiftPage"}));
    ASSERT_TRUE(AppNavigation::pop());
    settle();

    click(page->printerButton());
    EXPECT_EQ(pageNames(), QStringList {"ReportPage"}) << "the printer button does nothing";

    // The back button and the lock both show the access screen alone, in its menu.
    EXPECT_EQ(page->backToButton()->focusPolicy(), Qt::NoFocus) << "Tab passes over it";
    // The lock replaces the whole stack with the access screen.
    click(page->lockButton());
    settle();
    EXPECT_EQ(pageNames(), QStringList {"AccessLevelPage"});
    // The report is reached again through X and the PIN, so that its back button can be checked
    // too.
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
        // Qt's geometry is inclusive, so right() equal to width - 1 puts the strip at the page's
        // right edge.
        EXPECT_EQ(edge->geometry().right(), page->width() - 1) << "along the page's right edge";
        EXPECT_EQ(edge->height(), page->height());
        const QPoint from(edge->width() / 2, edge->height() / 2);
        QTest::mousePress(edge, Qt::LeftButton, {}, from);
        // A press in the middle, a move 60 px to the left with the left button held, then a
        // release there: a drag toward the inside. The move event is built by hand so that the
        // held button is set in it.
        QMouseEvent move(QEvent::MouseMove, QPointF(from - QPoint(60, 0)),
            edge->mapToGlobal(QPointF(from - QPoint(60, 0))), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(edge, &move);
        QTest::mouseRelease(edge, Qt::LeftButton, {}, from - QPoint(60, 0));
        settle();
        // The program clock is advanced 300 ms before looking for the drawer.
        clock.advance(std::chrono::milliseconds(300));
        settle();
        auto* drawer = top<AppDrawer>();
        ASSERT_NE(drawer, nullptr) << pageNames().join(',').toStdString();
        EXPECT_TRUE(drawer->tiles().empty());
        EXPECT_TRUE(drawer->top()->isVisible());
        EXPECT_TRUE(drawer->footer()->isVisible());
        // The drawer's left edge lies in the right half of the window.
        EXPECT_GT(drawer->mapTo(window.get(), QPoint(0, 0)).x(), window->width() / 2)
            << "at the end";
        test::saveToGallery(window->grab().toImage(),
            QStringLiteral("report_end_drawer_%1")
                .arg(language == LanguageProvider::uzbek ? "uz" : "ru"));
        // Pop closes the drawer, and stop ends this window before the next language.
        ASSERT_TRUE(AppNavigation::pop());
        settle();
        stop();
    }
}

} // namespace
} // namespace zorv

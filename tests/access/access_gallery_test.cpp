// Pictures of the access screen's views, the shift keypads and a report, in both languages,
// taken of the real window for a person to look at (<build>/gallery/access_*.png).
#include "access_stage.h"

#include "features/access_level/domain/access_pin.h"
#include "features/access_level/presentation/access_level_page.h"
#include "features/access_level/presentation/widgets/access_blocked_widget.h"
#include "features/access_level/presentation/widgets/access_level.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/report/presentation/report_page.h"
#include "features/shift/presentation/close_shift_page.h"
#include "features/shift/presentation/widgets/open_shift_level.h"

#include "shell/gallery.h"

using namespace std::chrono_literals;

namespace zorv {
namespace {

// shoot settles the page and its animations, drains events twice and saves the window's grab as
// access_<what>_<language>.
class AccessGalleryTest : public test::AccessStage {
protected:
    void shoot(const QString& what, const QString& language)
    {
        settle();
        test::settleAnimations(window.get());
        // Events are drained twice before the grab, so events posted while the first drain runs
        // are handled as well.
        drainEventsTwice();
        test::saveToGallery(
            window->grab().toImage(), QStringLiteral("access_%1_%2").arg(what, language));
    }
    void drainEventsTwice()
    {
        test::drainEvents();
        test::drainEvents();
    }
    // Looks for the menu under the view of the top AccessLevelPage.
    AccessLevel* menu() const { return top<AccessLevelPage>()->view()->findChild<AccessLevel*>(); }
};

TEST_F(AccessGalleryTest, EveryViewInBothLanguages)
{
    const std::pair<int, QString> languages[]
        = {{LanguageProvider::uzbek, "uz"}, {LanguageProvider::russian, "ru"}};
    // The wrong PIN is 1111 unless that is the right one, then 2222, so it is never accepted.
    const QString wrong = QString::fromStdString(accessPin()) == QStringLiteral("1111")
        ? QStringLiteral("2222")
        : QStringLiteral("1111");
    for (const auto& [language, name] : languages) {
        // The setup fills the order boxes with two orders, marks no shift open and stores who
        // opened the shift and its starting amount, giving the report and close-shift pictures
        // figures to show.
        start(language, [] {
            auto orders = NuskBoxes::getOrders();
            orders.clear();
            orders.add(test::orderOf(1000000, {{"cash", 300000}, {"card", 700000}}));
            orders.add(test::orderOf(250000, {{"cash", 300000}}, true, 50000));
            Pref::setBool(PrefKeys::shift_opened, false);
            Pref::setString(PrefKeys::currentShiftOpenedByWhom, "Employee name ");
            Pref::setInt(PrefKeys::currentShiftStartedAmount, 150000);
        });
        ASSERT_NE(menu(), nullptr);
        shoot("menu", name);

        click(menu()->button(AccessLevelEnum::sell));
        // Two digits give a part-filled pad for the picture; the two backspaces below empty it
        // before the wrong PINs.
        type(QStringLiteral("70"));
        shoot("pin_pad", name);
        press(Qt::Key_Backspace);
        press(Qt::Key_Backspace);
        // Four wrong PINs in a row bring the lock-out overlay.
        for (int i = 0; i < 4; ++i) {
            type(wrong);
        }
        ASSERT_NE(top<AccessLevelPage>()->blockedOverlay(), nullptr);
        // The lock-out is photographed three seconds in; advancing by the whole lock-out time then
        // ends it.
        clock.advance(3s);
        shoot("lock_out", name);
        clock.advance(std::chrono::seconds(kLockOutSeconds));
        test::drainEvents();

        click(menu()->button(AccessLevelEnum::sell));
        type(QString::fromStdString(accessPin()));
        // 500 ms on the manual clock after the right PIN is expected to bring the starting-cash
        // keypad, where 150000 is typed.
        clock.advance(500ms);
        type(QStringLiteral("150000"));
        shoot("open_shift", name);

        // The shift flag is set and the X report pushed directly, rather than opening the shift
        // through the keypad.
        Pref::setBool(PrefKeys::shift_opened, true);
        spawn(AppNavigation::pushAndRemoveUntil(
            PageRegistry::create(AppPage::report, ReportType::xReport)));
        settle();
        shoot("x_report", name);

        click(top<ReportPage>()->closeShiftButton()->tap());
        settle();
        auto* close = top<CloseShiftPage>();
        ASSERT_NE(close, nullptr);
        type(QStringLiteral("2"));
        // The three digits 2, 5 and 0 are typed 300 ms apart on the manual clock.
        clock.advance(300ms);
        type(QStringLiteral("5"));
        clock.advance(300ms);
        type(QStringLiteral("0"));
        shoot("close_shift", name);
        // An order not uploaded is added before close is pressed; the picture taken after the
        // press is named close_shift_refused.
        NuskBoxes::getOrders().add(test::orderOf(1000, {{"cash", 1000}}, /*uploaded=*/false));
        click(close->closeButton()->tap());
        shoot("close_shift_refused", name);

        // stop ends this language's run before the next one starts a new window.
        stop();
    }
}

} // namespace
} // namespace zorv

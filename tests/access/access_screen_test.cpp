// The access screen in the real window: the level menu, the PIN pad with its wrong-PIN count
// and lock-out, and where an accepted PIN leads.
#include "access_stage.h"

#include "app/navigation/app_navigation.h"
#include "features/access_level/domain/access_pin.h"
#include "features/access_level/presentation/access_level_page.h"
#include "features/access_level/presentation/widgets/access_blocked_widget.h"
#include "features/access_level/presentation/widgets/access_level.h"
#include "features/access_level/presentation/widgets/oclock_widget.h"
#include "features/access_level/presentation/widgets/pin_code_level.h"
#include "features/common/presentation/widgets/access_keyboard.h"
#include "features/common/presentation/widgets/app_copyright_widget.h"
#include "features/common/presentation/widgets/buttons/app_black_button.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/shift/presentation/widgets/open_shift_level.h"
#include "l10n/app_localizations.h"

#include "shell/gallery.h"

#include <QPointer>

using namespace std::chrono_literals;

namespace zorv {
namespace {

using test::drainEvents;

// A PIN that is not the access PIN, whatever the build sets.
QString wrongPin()
{
    // Returns "2222" only when the access PIN is "1111", and "1111" otherwise, so the result never
    // equals accessPin(). Both candidates are four digits, so they fill the pad.
    return QString::fromStdString(accessPin()) == QStringLiteral("1111") ? QStringLiteral("2222")
                                                                         : QStringLiteral("1111");
}
// The PIN is typed one character at a time through type(), which maps each character to Qt::Key_0
// plus its digit, so it must consist of digits only.
QString rightPin()
{
    return QString::fromStdString(accessPin());
}

// Each test starts the real window through AccessStage::start. The helpers below look at whatever
// page is on top of the navigator when they are called, so what they return changes as the screen
// navigates.
class AccessScreenTest : public test::AccessStage {
protected:
    // Null once the top route is no longer an AccessLevelPage, for instance after an accepted PIN
    // pushes the sell or report page.
    AccessLevelPage* page() const { return top<AccessLevelPage>(); }
    template <class V> V* view() const
    {
        // Returns the first widget of type V under the page's current view. It is null both when
        // the page is gone and when that step is not shown, which is how the tests tell the menu,
        // the pad and the keypad apart.
        return page() ? page()->view()->findChild<V*>() : nullptr;
    }
    // Clicks the level's menu button and requires the PIN pad to have replaced the menu. An ASSERT
    // inside a void helper returns only from the helper, so the calling test goes on after a
    // failure here.
    void choose(AccessLevelEnum level)
    {
        auto* menu = view<AccessLevel>();
        ASSERT_NE(menu, nullptr) << "the menu is not shown";
        click(menu->button(level));
        ASSERT_NE(view<PinCodeLevel>(), nullptr);
    }
    void back()
    {
        // The back button is hidden in the menu and during a lock-out, so it must be visible
        // before it is clicked.
        ASSERT_TRUE(page()->backButton()->isVisible());
        click(page()->backButton()->button());
    }
    // Each of the four slots shows '*' for a typed digit and '-' for an empty one, so two typed
    // digits read "**--".
    QString marks() const { return view<PinCodeLevel>()->display()->marks(); }
};

TEST_F(AccessScreenTest, TheMenuListsTheLevelsWithTheClockAndTheDate)
{
    clock.advance(15h); // 2024-03-06 00:07:02 local
    start(LanguageProvider::uzbek);
    auto* menu = view<AccessLevel>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->button(AccessLevelEnum::sell)->label(), QStringLiteral("Sotuv"));
    EXPECT_EQ(menu->button(AccessLevelEnum::x)->label(), QStringLiteral("X - xisobot"));
    EXPECT_EQ(menu->button(AccessLevelEnum::z)->label(), QStringLiteral("Z - xisobot"));
    EXPECT_EQ(menu->button(AccessLevelEnum::settings)->label(), QStringLiteral("Sozlamalar"));
    EXPECT_FALSE(page()->backButton()->isVisible());
    EXPECT_TRUE(page()->footer()->isVisible());

    // The date and the time are captured first so that later reads can be compared against them.
    const QString date = menu->shownDate();
    const QString time = menu->clock()->shownTime();
    EXPECT_EQ(date, QStringLiteral("6.3.2024"));
    clock.advance(1s);
    // After one second the time label must have changed. After a further 24 hours the date label
    // still holds the captured value, so only the clock widget is refreshed by the tick.
    EXPECT_NE(menu->clock()->shownTime(), time) << "the clock ticks every second";
    clock.advance(24h);
    EXPECT_EQ(menu->shownDate(), date) << "the ticking does not redraw the date";
}

// The first two digits of each wrong PIN are typed on the main row and the last two on the numeric
// pad, so both kinds of key feed the same pad.
TEST_F(AccessScreenTest, WrongPinsClearThePadAndTheRightOneLeadsToTheStartingCashKeypad)
{
    start(LanguageProvider::uzbek);
    choose(AccessLevelEnum::sell);
    EXPECT_TRUE(page()->backButton()->isVisible());
    // Three wrong PINs stay under the lock-out, which the fourth triggers (see the lock-out test).
    for (int i = 0; i < 3; ++i) {
        type(wrongPin().left(2));
        EXPECT_EQ(marks(), QStringLiteral("**--"));
        type(wrongPin().right(2), /*keypad=*/true);
        // The pad empties as soon as the fourth digit of a wrong PIN is in, and it stays on
        // screen.
        EXPECT_EQ(marks(), QStringLiteral("----")) << "wrong PIN " << i + 1;
        EXPECT_TRUE(view<PinCodeLevel>()->showsKeys());
    }
    // No seeded cashier has id -5, so getting that default back means the key has not been
    // written.
    EXPECT_EQ(Pref::getInt(PrefKeys::current_cashier_id, -5), -5) << "nothing written yet";

    // With no shift open, the accepted PIN keeps AccessLevelPage on top and swaps the pad for the
    // starting-cash keypad instead of pushing a page. It stores cashier id 0 and the name checked
    // below.
    type(rightPin());
    auto* keypad = view<OpenShiftLevel>();
    ASSERT_NE(keypad, nullptr) << "no shift is open: the starting-cash keypad comes first";
    EXPECT_FALSE(page()->footer()->isVisible());
    EXPECT_TRUE(page()->backButton()->isVisible());
    EXPECT_EQ(Pref::getInt(PrefKeys::current_cashier_id, -5), 0);
    EXPECT_EQ(Pref::getString(PrefKeys::current_cashier_name, ""), "Employee name ");
    EXPECT_EQ(pageNames(), QStringList {"AccessLevelPage"});

    // Going back from the keypad returns to the menu, and the footer shows again.
    back();
    EXPECT_NE(view<AccessLevel>(), nullptr);
    EXPECT_TRUE(page()->footer()->isVisible());
}

TEST_F(AccessScreenTest, KeysThatChangeNothing)
{
    start(LanguageProvider::russian);
    choose(AccessLevelEnum::sell);
    // On an empty pad, Backspace and the card key change nothing.
    press(Qt::Key_Backspace);
    click(view<PinCodeLevel>()->keyboard()->key(kCardKey));
    EXPECT_EQ(marks(), QStringLiteral("----"));
    type(QStringLiteral("12"));
    click(view<PinCodeLevel>()->keyboard()->key(kCardKey));
    // The period is sent both from the main row and with the keypad modifier, since the two arrive
    // as different key events. Neither adds a mark.
    press(Qt::Key_Period);
    press(Qt::Key_Period, Qt::KeypadModifier);
    press(Qt::Key_Enter, Qt::KeypadModifier);
    press(Qt::Key_Tab);
    EXPECT_EQ(marks(), QStringLiteral("**--"));
    EXPECT_EQ(QApplication::focusWidget(), view<PinCodeLevel>()->display())
        << "Tab keeps the focus on the marks";
    // Backspace removes only the last digit, turning "**--" into "*---". The erase key then
    // removes the digit that is left.
    press(Qt::Key_Backspace);
    EXPECT_EQ(marks(), QStringLiteral("*---"));
    click(view<PinCodeLevel>()->keyboard()->key(kEraseKey));
    EXPECT_EQ(marks(), QStringLiteral("----"));
    // An on-screen digit key counts the same as a typed one.
    click(view<PinCodeLevel>()->keyboard()->key(QStringLiteral("7")));
    EXPECT_EQ(marks(), QStringLiteral("*---"));
}

TEST_F(AccessScreenTest, TheFourthWrongPinLocksOutForTheFullTimeWithNoWayBack)
{
    start(LanguageProvider::uzbek);
    choose(AccessLevelEnum::x);
    // Four wrong PINs in a row start the lock-out.
    for (int i = 0; i < 4; ++i) {
        type(wrongPin());
    }
    auto* overlay = page()->blockedOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(view<PinCodeLevel>(), nullptr) << "the pad goes with the lock-out";
    // The countdown starts at the full lock-out time.
    EXPECT_EQ(overlay->shownText(), QStringLiteral("Kutish vaqti: 00:30 sek"));
    EXPECT_FALSE(page()->backButton()->isVisible()) << "the lock-out cannot be skipped";
    // A change of the language changes the line at once, not at the next second.
    LanguageProvider::instance()->changeLanguage(LanguageProvider::russian);
    settle();
    EXPECT_EQ(overlay->shownText(), QStringLiteral("Время ожидания: 00:30 сек"));
    LanguageProvider::instance()->changeLanguage(LanguageProvider::uzbek);
    settle();
    // With no pad on screen, the right PIN typed during the lock-out must not sign anyone in.
    type(rightPin());
    EXPECT_EQ(Pref::getInt(PrefKeys::current_cashier_id, -5), -5) << "no pad takes keys now";

    // Each second the same overlay, not a new one, shows the seconds left, padded to two digits:
    // 00:29 after the first second, down to 00:01.
    for (int left = kLockOutSeconds - 1; left >= 1; --left) {
        clock.advance(1s);
        ASSERT_EQ(page()->blockedOverlay(), overlay);
        EXPECT_EQ(overlay->shownText(),
            QStringLiteral("Kutish vaqti: 00:%1 sek").arg(left, 2, 10, QLatin1Char('0')));
    }
    // The last second ends the lock-out. drainEvents lets the resumed handler put the menu back.
    clock.advance(1s);
    drainEvents();
    EXPECT_NE(view<AccessLevel>(), nullptr) << "the lock-out ends in the menu";
    // The level chosen before the lock-out is kept in the bloc state.
    EXPECT_EQ(page()->bloc().state().level, AccessLevelEnum::x);

    // The count starts again after a lock-out: three wrong and a right one let the cashier in.
    choose(AccessLevelEnum::sell);
    // Three wrong PINs and then the right one get through, so the count was reset by the lock-out.
    for (int i = 0; i < 3; ++i) {
        type(wrongPin());
    }
    type(rightPin());
    EXPECT_NE(view<OpenShiftLevel>(), nullptr);
}

// Every text a view shows.
QStringList textsOf(QWidget* root)
{
    // Collects the text of every AppBaseText under root, at any depth. Callers only use
    // contains(), so the order does not matter.
    QStringList texts;
    for (auto* text : root->findChildren<AppBaseText*>()) {
        texts << text->text();
    }
    return texts;
}

TEST_F(AccessScreenTest, ALanguageChangeWhileAPadOrTheKeypadIsShownChangesItsTexts)
{
    start(LanguageProvider::uzbek);
    choose(AccessLevelEnum::sell);
    // A QPointer becomes null if the pad is destroyed, so the comparison after the language change
    // catches a pad that was rebuilt.
    const QPointer<PinCodeLevel> pad = view<PinCodeLevel>();
    // Only half the PIN is typed, so the language changes while the pad holds digits.
    type(rightPin().left(2));
    EXPECT_TRUE(textsOf(pad).contains(QStringLiteral("Kirish kodini kiriting")));

    LanguageProvider::instance()->changeLanguage(LanguageProvider::russian);
    settle();
    ASSERT_EQ(view<PinCodeLevel>(), pad.data()) << "the pad stays, with its digits";
    EXPECT_EQ(marks(), QStringLiteral("**--"));
    EXPECT_TRUE(textsOf(pad).contains(QStringLiteral("Введите код доступа")));
    test::saveToGallery(
        window->grab().toImage(), QStringLiteral("access_pin_pad_after_language_change_ru"));

    // The second half, typed after the change, still completes the PIN.
    type(rightPin().right(2));
    auto* keypad = view<OpenShiftLevel>();
    ASSERT_NE(keypad, nullptr);
    EXPECT_TRUE(textsOf(keypad).contains(QStringLiteral("Минимальная сумма денег для торговли")));
    EXPECT_EQ(keypad->openButton()->params().label, QStringLiteral("Создать смену"));
    LanguageProvider::instance()->changeLanguage(LanguageProvider::uzbek);
    settle();
    ASSERT_EQ(view<OpenShiftLevel>(), keypad);
    EXPECT_TRUE(textsOf(keypad).contains(QStringLiteral("Savdo uchun minimal naqd pul miqdori")));
    EXPECT_EQ(keypad->openButton()->params().label, QStringLiteral("Smenani yaratish"));
    // The accessible name must follow the language as well as the visible label.
    EXPECT_EQ(keypad->openButton()->accessibleName(), QStringLiteral("Smenani yaratish"));
    test::saveToGallery(
        window->grab().toImage(), QStringLiteral("access_keypad_after_language_change_uz"));
}

TEST_F(AccessScreenTest, WrongPinsCountAcrossPadsUntilOneIsAccepted)
{
    start(LanguageProvider::uzbek);
    choose(AccessLevelEnum::sell);
    for (int i = 0; i < 3; ++i) {
        type(wrongPin());
    }
    // Three wrong PINs on the sell pad, then back to the menu.
    back();
    choose(AccessLevelEnum::z);
    type(wrongPin());
    // A single wrong PIN on the Z pad is enough to lock out, because the count carries over from
    // the earlier pad.
    ASSERT_NE(page()->blockedOverlay(), nullptr) << "a new pad buys no fresh guesses";
    // Advancing the whole lock-out time at once ends it.
    clock.advance(std::chrono::seconds(kLockOutSeconds));
    drainEvents();

    // An accepted PIN clears the count.
    choose(AccessLevelEnum::sell);
    type(wrongPin());
    type(wrongPin());
    // Without the reset, the two wrong PINs before this one and the three after it would make five
    // and lock out. Here, with no shift open, the right PIN leads to the keypad, and back returns
    // to the menu.
    type(rightPin());
    back();
    choose(AccessLevelEnum::sell);
    for (int i = 0; i < 3; ++i) {
        type(wrongPin());
    }
    EXPECT_EQ(page()->blockedOverlay(), nullptr);
    EXPECT_NE(view<PinCodeLevel>(), nullptr);
}

TEST_F(AccessScreenTest, AnAcceptedPinLeadsToTheLevelWhileAShiftIsOpen)
{
    // Each case gives the level, the expected page stack, and the objectName of a widget expected
    // on the top route. The body is null for sell, where nothing extra is looked for.
    const struct {
        AccessLevelEnum level;
        QStringList pages;
        const char* body;
    } cases[] = {
        {AccessLevelEnum::sell, {"SellPage"}, nullptr},
        {AccessLevelEnum::x, {"ReportPage"}, "XReportPage"},
        {AccessLevelEnum::z, {"ReportPage"}, "ZReportPage"},
    };
    for (const auto& c : cases) {
        // Each case starts over with shift_opened seeded, so the accepted PIN replaces the access
        // screen with the level's page rather than showing the keypad.
        start(LanguageProvider::uzbek, [] { Pref::setBool(PrefKeys::shift_opened, true); });
        choose(c.level);
        type(rightPin());
        settle();
        EXPECT_EQ(pageNames(), c.pages);
        if (c.body) {
            EXPECT_NE(
                navigator().topRoute()->findChild<QWidget*>(QString::fromLatin1(c.body)), nullptr)
                << c.body;
        }
        // Stops before the next case so that no handler left waiting from this window resumes in
        // the next one.
        stop();
    }
}

// Unlike type(), this loop sends keys straight to the pad without draining events between them.
// All five digits are therefore queued before the accepted PIN is handled, and the extra digit
// must not open settings a second time.
TEST_F(AccessScreenTest, AFifthDigitTypedFastActsOnlyOnce)
{
    start(LanguageProvider::uzbek);
    choose(AccessLevelEnum::settings);
    // "70489" typed fast: every key reaches the pad before the dialog is drawn.
    QPointer<PinCodeLevel> pad = view<PinCodeLevel>();
    for (const QChar c : rightPin() + QStringLiteral("9")) {
        QTest::keyClick(pad.data(), static_cast<Qt::Key>(Qt::Key_0 + (c.unicode() - '0')));
    }
    settle();
    // Settings is pushed on top of AccessLevelPage instead of replacing it.
    EXPECT_EQ(pageNames(), (QStringList {"AccessLevelPage", "SettingsDialog"}))
        << "settings opens once, also with no shift open";
    ASSERT_TRUE(AppNavigation::pop());
    // waitUntil polls for up to 5000 ms for the menu to come back.
    ASSERT_TRUE(test::waitUntil([&] { return view<AccessLevel>() != nullptr; }, 5000))
        << "closing the settings returns to the menu";
}

TEST_F(AccessScreenTest, OpeningTheScreenAgainStartsInTheMenu)
{
    start(LanguageProvider::uzbek);
    choose(AccessLevelEnum::z);
    // A fresh access page replaces the whole stack. Its bloc starts from the default AccessState,
    // so the Z chosen before is not carried over.
    spawn(AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::accessLevel)));
    settle();
    ASSERT_EQ(pageNames(), QStringList {"AccessLevelPage"});
    EXPECT_NE(view<AccessLevel>(), nullptr);
    // The new page's state must be the default one.
    EXPECT_EQ(page()->bloc().state(), AccessState {});
}

} // namespace
} // namespace zorv

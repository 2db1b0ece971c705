// The access screen, the starting-cash keypad and the close-shift page as a screen reader meets
// them: what each element is called in the screen's language, what the PIN marks give away (how
// many digits, never which), the amounts as texts named by their captions, and presses that do
// what taps do.
#include "access_stage.h"
#include "shell/gallery.h"
#include "shell/held_element.h"

#include "features/access_level/domain/access_pin.h"
#include "features/access_level/presentation/access_level_page.h"
#include "features/access_level/presentation/widgets/access_level.h"
#include "features/access_level/presentation/widgets/pin_code_level.h"
#include "features/common/presentation/widgets/access_keyboard.h"
#include "features/common/presentation/widgets/buttons/app_black_button.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/report/presentation/report_page.h"
#include "features/shift/presentation/close_shift_page.h"
#include "features/shift/presentation/widgets/open_shift_level.h"
#include "features/shift/presentation/widgets/shift_keyboard_widget.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>

#include <functional>

using namespace std::chrono_literals;

namespace zorv {
namespace {

// Returns the interface Qt builds for the widget, the object a screen reader talks to.
QAccessibleInterface* of(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// Presses the widget as a screen reader would, through its press action, then drains events so
// what the press caused has happened before the caller checks; a failed ASSERT leaves only this
// helper, and the caller goes on.
void pressThrough(QWidget* widget)
{
    QAccessibleInterface* iface = of(widget);
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(iface->actionInterface(), nullptr);
    ASSERT_TRUE(iface->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    test::drainEvents();
}

// Every text the layer tells of an element and what lies under it.
QStringList everythingSaid(QAccessibleInterface* iface)
{
    QStringList said;
    if (!iface) {
        return said;
    }
    // Name, value, description and help are the texts a reader may say; all four are gathered,
    // empty ones too.
    for (QAccessible::Text t :
        {QAccessible::Name, QAccessible::Value, QAccessible::Description, QAccessible::Help}) {
        said << iface->text(t);
    }
    // An editable element also shows its content through the text interface, read here from 0 to
    // its character count.
    if (QAccessibleTextInterface* text = iface->textInterface()) {
        said << text->text(0, text->characterCount());
    }
    // Recurses into children, so a digit in any child element is caught as well.
    for (int i = 0; i < iface->childCount(); ++i) {
        said << everythingSaid(iface->child(i));
    }
    return said;
}

// page() is the top AccessLevelPage, view<V>() finds a V anywhere under its view, and lang() picks
// the expected Uzbek or Russian text by the uzbek flag, which each language loop sets before
// start.
class AccessAccessibilityTest : public test::AccessStage {
protected:
    AccessLevelPage* page() const { return top<AccessLevelPage>(); }
    template <class V> V* view() const
    {
        // Yields null when no AccessLevelPage is on top, so a test can compare against null
        // instead of crashing.
        return page() ? page()->view()->findChild<V*>() : nullptr;
    }
    QString lang(const char* uz, const char* ru) const
    {
        return QString::fromUtf8(uzbek ? uz : ru);
    }
    bool uzbek = true;
};

// Runs every check in Uzbek and then in Russian, each in a fresh window.
TEST_F(AccessAccessibilityTest, ThePinPadSaysHowManyDigitsAreTypedNeverWhichAndItsKeysPressAsTapsDo)
{
    for (int language : {LanguageProvider::uzbek, LanguageProvider::russian}) {
        uzbek = language == LanguageProvider::uzbek;
        SCOPED_TRACE(uzbek ? "uz" : "ru");
        start(language);
        // The level button is pressed through the layer, so the test also checks that it answers
        // the press action.
        pressThrough(view<AccessLevel>()->button(AccessLevelEnum::sell));
        auto* pad = view<PinCodeLevel>();
        ASSERT_NE(pad, nullptr) << "the level's press opens the PIN pad";

        QAccessibleInterface* marks = of(pad->display());
        EXPECT_EQ(marks->role(), QAccessible::EditableText);
        // passwordEdit marks the display as a secret field, so a reader does not speak its
        // content.
        EXPECT_TRUE(marks->state().passwordEdit);
        EXPECT_EQ(
            marks->text(QAccessible::Name), lang("Kirish kodini kiriting", "Введите код доступа"));
        const auto typed = [&](int n) {
            return lang("Kiritilgan raqamlar: %1 / 4", "Введено цифр: %1 из 4").arg(n);
        };
        // The description counts typed digits against 4; with none typed it reads 0 / 4 in Uzbek,
        // 0 из 4 in Russian.
        EXPECT_EQ(marks->text(QAccessible::Description), typed(0));

        pressThrough(pad->keyboard()->key(QStringLiteral("7")));
        pressThrough(pad->keyboard()->key(QStringLiteral("8")));
        // After 7 then 8 the marks read two stars and two dashes: each digit fills one place from
        // the left.
        EXPECT_EQ(pad->display()->marks(), QStringLiteral("**--")) << "the keys' presses typed";
        EXPECT_EQ(marks->text(QAccessible::Description), typed(2));
        // The text interface gives only the stars, two here, neither the dashes nor the digits.
        EXPECT_EQ(marks->textInterface()->text(0, 4), QStringLiteral("**"));
        // Neither typed digit may appear in any text of the display or its children.
        for (const QString& said : everythingSaid(marks)) {
            EXPECT_FALSE(said.contains(QLatin1Char('7')) || said.contains(QLatin1Char('8')))
                << said.toStdString();
        }

        QAccessibleInterface* erase = of(pad->keyboard()->key(kEraseKey));
        EXPECT_EQ(erase->text(QAccessible::Name), lang("Raqamni o'chirish", "Стереть цифру"));
        EXPECT_EQ(
            of(pad->keyboard()->key(kCardKey))->text(QAccessible::Name), lang("Karta", "Карта"));
        // Erase takes one digit off, so the count goes from 2 to 1.
        pressThrough(pad->keyboard()->key(kEraseKey));
        EXPECT_EQ(marks->text(QAccessible::Description), typed(1));

        // The back button is there to be seen as well as heard: all of its pill is drawn.
        AppBlackButton* back = page()->backButton()->button();
        EXPECT_EQ(of(back)->text(QAccessible::Name), lang("Orqaga", "Назад"));
        // The pill's visible region must equal its whole rect: no part of it is covered or
        // clipped.
        EXPECT_EQ(back->pill()->visibleRegion().boundingRect(), back->pill()->rect());
        pressThrough(back);
        EXPECT_NE(view<AccessLevel>(), nullptr) << "back to the menu";
        // The window is dropped and events drained so the next language starts from a new window.
        window.reset();
        test::drainEvents();
    }
}

// The language changes while the menu is shown, before the pad exists; once the pad opens its back
// button must read the Russian name.
TEST_F(AccessAccessibilityTest, TheBackButtonTakesTheNewLanguageWhileTheScreenStays)
{
    start(LanguageProvider::uzbek);
    LanguageProvider::instance()->changeLanguage(LanguageProvider::russian);
    settle();
    pressThrough(view<AccessLevel>()->button(AccessLevelEnum::sell));
    ASSERT_NE(view<PinCodeLevel>(), nullptr);
    EXPECT_EQ(of(page()->backButton()->button())->text(QAccessible::Name), QStringLiteral("Назад"));
}

// The pad and the keypad stay through a change of language; all they tell the layer follows it.
TEST_F(AccessAccessibilityTest, WhatThePadAndTheKeypadSayFollowsALanguageChangeWhileTheyStay)
{
    start(LanguageProvider::uzbek);
    pressThrough(view<AccessLevel>()->button(AccessLevelEnum::sell));
    const QPointer<PinCodeLevel> pad = view<PinCodeLevel>();
    ASSERT_NE(pad, nullptr);
    // Two of the four digits are typed before the change, so afterwards the count must read 2 из 4
    // in Russian.
    type(QString::fromStdString(accessPin()).left(2));
    LanguageProvider::instance()->changeLanguage(LanguageProvider::russian);
    settle();
    // The pad must be the same object after the change; a rebuilt pad would pass the text checks
    // without showing that they follow the language.
    ASSERT_EQ(view<PinCodeLevel>(), pad.data());
    QAccessibleInterface* marks = of(pad->display());
    EXPECT_EQ(marks->text(QAccessible::Name), QStringLiteral("Введите код доступа"));
    EXPECT_EQ(marks->text(QAccessible::Description), QStringLiteral("Введено цифр: 2 из 4"));
    EXPECT_EQ(of(pad->keyboard()->key(kEraseKey))->text(QAccessible::Name),
        QStringLiteral("Стереть цифру"));
    EXPECT_EQ(of(pad->keyboard()->key(kCardKey))->text(QAccessible::Name), QStringLiteral("Карта"));
    EXPECT_EQ(of(page()->backButton()->button())->text(QAccessible::Name), QStringLiteral("Назад"));

    // The last two digits complete the PIN; 500 ms on the manual clock fires the timers due by
    // then, after which the starting-cash keypad is expected.
    type(QString::fromStdString(accessPin()).right(2));
    clock.advance(500ms);
    settle();
    const QPointer<OpenShiftLevel> keypad = view<OpenShiftLevel>();
    ASSERT_NE(keypad, nullptr);
    // Switching back to Uzbek while the keypad stays checks that its display, erase key and back
    // button follow too.
    LanguageProvider::instance()->changeLanguage(LanguageProvider::uzbek);
    settle();
    ASSERT_EQ(view<OpenShiftLevel>(), keypad.data());
    EXPECT_EQ(of(keypad->display())->text(QAccessible::Name),
        QStringLiteral("Savdo uchun minimal naqd pul miqdori"));
    EXPECT_EQ(of(keypad->keyboard()->key(kEraseKey))->text(QAccessible::Name),
        QStringLiteral("Raqamni o'chirish"));
    EXPECT_EQ(
        of(page()->backButton()->button())->text(QAccessible::Name), QStringLiteral("Orqaga"));
}

TEST_F(AccessAccessibilityTest, TheStartingCashIsATextNamedByItsCaptionThatTheKeysFill)
{
    for (int language : {LanguageProvider::uzbek, LanguageProvider::russian}) {
        uzbek = language == LanguageProvider::uzbek;
        SCOPED_TRACE(uzbek ? "uz" : "ru");
        start(language);
        pressThrough(view<AccessLevel>()->button(AccessLevelEnum::sell));
        type(QString::fromStdString(accessPin()));
        clock.advance(500ms);
        settle();
        auto* keypad = view<OpenShiftLevel>();
        ASSERT_NE(keypad, nullptr);
        // The keys must be on screen before they are pressed.
        ASSERT_TRUE(keypad->showsKeys());

        QAccessibleInterface* cash = of(keypad->display());
        EXPECT_EQ(cash->role(), QAccessible::EditableText);
        EXPECT_EQ(cash->text(QAccessible::Name),
            lang("Savdo uchun minimal naqd pul miqdori", "Минимальная сумма денег для торговли"));
        // The description is the currency, uzs, the same in both languages.
        EXPECT_EQ(cash->text(QAccessible::Description), QStringLiteral("uzs"));
        // Exactly one label relation ties the display to its caption.
        ASSERT_EQ(cash->relations(QAccessible::Label).size(), 1);
        for (const char* key : {"1", "5", "0", "0"}) {
            pressThrough(keypad->keyboard()->key(QString::fromLatin1(key)));
        }
        // Pressing 1, 5, 0, 0 types 1500, which the text shows grouped by thousands.
        EXPECT_EQ(cash->textInterface()->text(0, 10), QStringLiteral("1 500"));
        EXPECT_EQ(cash->valueInterface(), nullptr) << "no value that a press could raise";
        EXPECT_EQ(of(keypad->keyboard()->key(kEraseKey))->text(QAccessible::Name),
            lang("Raqamni o'chirish", "Стереть цифру"));
        pressThrough(keypad->keyboard()->key(kEraseKey));
        // Erase drops the last digit: 1500 becomes 150, and the value carries no grouping space.
        EXPECT_EQ(cash->text(QAccessible::Value), QStringLiteral("150"));
        window.reset();
        test::drainEvents();
    }
}

TEST_F(AccessAccessibilityTest, TheCountedCashIsATextLabelledByKassadaNaqdPul)
{
    for (int language : {LanguageProvider::uzbek, LanguageProvider::russian}) {
        uzbek = language == LanguageProvider::uzbek;
        SCOPED_TRACE(uzbek ? "uz" : "ru");
        // With a shift marked open, the right PIN on the X level is expected to lead to the report
        // page and its close-shift button.
        start(language, [] { Pref::setBool(PrefKeys::shift_opened, true); });
        pressThrough(view<AccessLevel>()->button(AccessLevelEnum::x));
        type(QString::fromStdString(accessPin()));
        settle();
        auto* report = top<ReportPage>();
        ASSERT_NE(report, nullptr);
        pressThrough(report->closeShiftButton()->tap());
        settle();
        auto* close = top<CloseShiftPage>();
        ASSERT_NE(close, nullptr);

        QAccessibleInterface* cash = of(close->display());
        EXPECT_EQ(cash->role(), QAccessible::EditableText) << "not a button named by the amount";
        EXPECT_EQ(cash->text(QAccessible::Name), lang("Kassada naqd pul", "Наличные в кассе"));
        const auto labels = cash->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.first().first->text(QAccessible::Name),
            lang("Kassada naqd pul", "Наличные в кассе"));
        // With nothing typed the amount reads 0.
        EXPECT_EQ(cash->textInterface()->text(0, 10), QStringLiteral("0"));

        ShiftKeyboardWidget* keys = close->keyboard();
        pressThrough(keys->key(QStringLiteral("7")));
        // The manual clock moves on by kGuardMs between presses, so each press comes after the
        // keypad's guard time; 7 then 5 gives 75.
        clock.advance(ShiftKeyboardWidget::kGuardMs);
        pressThrough(keys->key(QStringLiteral("5")));
        EXPECT_EQ(cash->text(QAccessible::Value), QStringLiteral("75"));
        QAccessibleInterface* erase = of(keys->key(kEraseKey));
        EXPECT_EQ(erase->text(QAccessible::Name), lang("Raqamni o'chirish", "Стереть цифру"));
        clock.advance(ShiftKeyboardWidget::kGuardMs);
        pressThrough(keys->key(kEraseKey));
        // Erase, after the guard time again, takes 75 back to 7.
        EXPECT_EQ(cash->text(QAccessible::Value), QStringLiteral("7"));

        // Focus is taken off the keys first, so the check below shows that it was the press on the
        // display that brought it back.
        keys->clearFocus();
        pressThrough(close->display());
        EXPECT_TRUE(close->display()->hasFocus())
            << "a press on the amount gives the keypad back its focus, as a tap does";
        // 4 pressed with no wait after the display press still types: 7 becomes 74.
        pressThrough(keys->key(QStringLiteral("4")));
        EXPECT_EQ(cash->text(QAccessible::Value), QStringLiteral("74"));
        window.reset();
        test::drainEvents();
    }
}

// Where the keyboard's focus is, a screen reader says what it is: on the PIN pad, the starting
// cash and the counted cash the focus is on the display named by its caption (never on an
// element without a name), and the keys typed there type into it.
TEST_F(AccessAccessibilityTest, TheFocusOfEachPadIsOnItsNamedDisplayWhereTheKeysType)
{
    for (int language : {LanguageProvider::uzbek, LanguageProvider::russian}) {
        uzbek = language == LanguageProvider::uzbek;
        SCOPED_TRACE(uzbek ? "uz" : "ru");
        // Asserts that the focus widget is the display itself, then that its interface reports the
        // expected name, the focused state and the editable-text role; a failed ASSERT leaves only
        // this lambda.
        const auto expectFocusOn = [&](QWidget* display, const QString& name) {
            SCOPED_TRACE(name.toStdString());
            ASSERT_EQ(QApplication::focusWidget(), display);
            QAccessibleInterface* focused = of(QApplication::focusWidget());
            EXPECT_EQ(focused->text(QAccessible::Name), name);
            EXPECT_TRUE(focused->state().focused);
            EXPECT_EQ(focused->role(), QAccessible::EditableText);
        };
        // First pass: with no shift open, the right PIN on sell leads to the starting-cash keypad.
        start(language, [] { Pref::setBool(PrefKeys::shift_opened, false); });
        pressThrough(view<AccessLevel>()->button(AccessLevelEnum::sell));
        auto* pad = view<PinCodeLevel>();
        ASSERT_NE(pad, nullptr);
        expectFocusOn(pad->display(), lang("Kirish kodini kiriting", "Введите код доступа"));
        // One digit typed, one star and three dashes, and the focus must stay on the display.
        type(QString::fromStdString(accessPin()).left(1));
        EXPECT_EQ(pad->display()->marks(), QStringLiteral("*---"));
        expectFocusOn(pad->display(), lang("Kirish kodini kiriting", "Введите код доступа"));
        type(QString::fromStdString(accessPin()).mid(1));
        clock.advance(500ms);
        settle();
        auto* keypad = view<OpenShiftLevel>();
        ASSERT_NE(keypad, nullptr);
        ASSERT_TRUE(keypad->showsKeys());
        expectFocusOn(keypad->display(),
            lang("Savdo uchun minimal naqd pul miqdori", "Минимальная сумма денег для торговли"));
        // Typed characters reach the focused display; its value reads 25.
        type(QStringLiteral("25"));
        EXPECT_EQ(of(keypad->display())->text(QAccessible::Value), QStringLiteral("25"));
        window.reset();
        test::drainEvents();

        // Second pass in a fresh window: with a shift open, X and then the report's close-shift
        // button lead to the counted-cash page.
        start(language, [] { Pref::setBool(PrefKeys::shift_opened, true); });
        pressThrough(view<AccessLevel>()->button(AccessLevelEnum::x));
        type(QString::fromStdString(accessPin()));
        settle();
        auto* report = top<ReportPage>();
        ASSERT_NE(report, nullptr);
        pressThrough(report->closeShiftButton()->tap());
        settle();
        auto* close = top<CloseShiftPage>();
        ASSERT_NE(close, nullptr);
        expectFocusOn(close->display(), lang("Kassada naqd pul", "Наличные в кассе"));
        // Typing 3 shows in the value and leaves the focus on the display.
        type(QStringLiteral("3"));
        EXPECT_EQ(of(close->display())->text(QAccessible::Value), QStringLiteral("3"));
        expectFocusOn(close->display(), lang("Kassada naqd pul", "Наличные в кассе"));
        window.reset();
        test::drainEvents();
    }
}

// A screen reader holds the element the cashier is on: the level buttons, the PIN pad, its
// display and keys and the back button stay the same objects, with the same interfaces, as the
// screen goes from the menu to the pad, through wrong PINs, the lock-out, the settings dialog
// and back, and through a change of language; pressed through the layer, each still does what a
// tap does, and every showing of the pad starts afresh.
TEST_F(AccessAccessibilityTest, TheMenuThePadAndItsKeysStayTheSameObjectsThroughEveryView)
{
    start(LanguageProvider::uzbek);
    // held collects the elements taken with holdElement; stillHeld runs expectStillHeld on each,
    // tagged with the moment.
    std::vector<test::HeldElement> held;
    const auto stillHeld = [&](const std::string& when) {
        for (const test::HeldElement& h : held) {
            test::expectStillHeld(h, when);
        }
    };
    // Switches to Russian and back to Uzbek, checking the held elements after each switch and
    // saving a picture in each language under the given name.
    const auto changeLanguage = [&](const std::string& where) {
        for (int language : {LanguageProvider::russian, LanguageProvider::uzbek}) {
            LanguageProvider::instance()->changeLanguage(language);
            settle();
            stillHeld(
                where + (language == LanguageProvider::russian ? " in Russian" : " in Uzbek"));
            if (language == LanguageProvider::russian) {
                test::saveToGallery(window->grab().toImage(),
                    QStringLiteral("access_kept_%1_ru").arg(QString::fromStdString(where)));
            }
        }
        test::saveToGallery(window->grab().toImage(),
            QStringLiteral("access_kept_%1_uz").arg(QString::fromStdString(where)));
    };
    AccessLevel* menu = view<AccessLevel>();
    ASSERT_NE(menu, nullptr);
    for (auto level : {AccessLevelEnum::sell, AccessLevelEnum::x, AccessLevelEnum::z,
             AccessLevelEnum::settings}) {
        // Each of the four level buttons is held under its own name from nameFor.
        held.push_back(
            test::holdElement(menu->button(level), AccessLevel::nameFor(level).toStdString()));
    }
    changeLanguage("menu");
    // After the round trip the language is Uzbek again, so the X button reads its Uzbek name.
    EXPECT_EQ(of(menu->button(AccessLevelEnum::x))->text(QAccessible::Name),
        QStringLiteral("X - xisobot"));

    pressThrough(menu->button(AccessLevelEnum::sell));
    PinCodeLevel* pad = view<PinCodeLevel>();
    ASSERT_NE(pad, nullptr);
    held.push_back(test::holdElement(pad, "the pad"));
    held.push_back(test::holdElement(pad->display(), "the PIN display"));
    // Every key of the pad is held, so a key rebuilt on any later view shows up in stillHeld.
    for (const KeypadKey& key : PinCodeLevel::keys()) {
        held.push_back(test::holdElement(pad->keyboard()->key(key), "a key"));
    }
    held.push_back(test::holdElement(page()->backButton()->button(), "the back button"));
    changeLanguage("pad");

    // Three wrong PINs typed on the held keys: the pad clears itself each time and stays.
    const QString wrong
        = accessPin() == std::string("1111") ? QStringLiteral("2222") : QStringLiteral("1111");
    // The wrong PIN above is 1111 unless that is the right one, then 2222, so it is never
    // accepted; each character's code minus '0' gives its digit, 0 to 9, whose key is pressed
    // through the layer.
    const auto typeOnKeys = [&](const QString& digits) {
        for (const QChar c : digits) {
            pressThrough(pad->keyboard()->key(digitKey(c.unicode() - '0')));
        }
    };
    // Each of the kWrongPinsAllowed wrong PINs leaves the pad empty; one more brings the lock-out.
    for (int i = 0; i < kWrongPinsAllowed; ++i) {
        typeOnKeys(wrong);
        // One second on the manual clock fires the timers due by then, after which the pad is
        // expected cleared.
        clock.advance(1s);
        settle();
        stillHeld("after a wrong PIN");
        EXPECT_EQ(pad->display()->marks(), QStringLiteral("----"));
    }
    typeOnKeys(wrong);
    settle();
    ASSERT_NE(page()->blockedOverlay(), nullptr) << "the fourth brings the lock-out";
    stillHeld("during the lock-out");
    // Moving the clock by the whole lock-out time ends it and brings back the same menu object.
    clock.advance(std::chrono::seconds(kLockOutSeconds));
    settle();
    ASSERT_EQ(view<AccessLevel>(), menu);
    stillHeld("back in the menu");

    // Settings: a fresh pad in the same widgets, whose right PIN opens the dialog over it.
    pressThrough(menu->button(AccessLevelEnum::settings));
    // The settings level reuses the same pad object, cleared, with keys shown and its bloc set to
    // settings.
    ASSERT_EQ(view<PinCodeLevel>(), pad);
    EXPECT_EQ(pad->bloc().level(), AccessLevelEnum::settings) << "the pad of the level chosen";
    EXPECT_EQ(pad->display()->marks(), QStringLiteral("----"));
    EXPECT_TRUE(pad->showsKeys());
    typeOnKeys(QString::fromStdString(accessPin()));
    settle();
    // The right PIN pushes SettingsDialog over the access page, leaving the page and its held
    // elements beneath it.
    ASSERT_EQ(pageNames(), (QStringList {"AccessLevelPage", "SettingsDialog"}));
    stillHeld("under the settings");
    // pop closes the dialog; the test waits up to 5000 ms for the menu to come back.
    ASSERT_TRUE(AppNavigation::pop());
    ASSERT_TRUE(test::waitUntil([&] { return view<AccessLevel>() != nullptr; }, 5000));
    stillHeld("once the settings closed");

    // Sell and then the held back button return straight to the menu.
    pressThrough(menu->button(AccessLevelEnum::sell));
    pressThrough(page()->backButton()->button());
    ASSERT_EQ(view<AccessLevel>(), menu) << "the held back button leads back";
    stillHeld("back from the pad");

    // With no shift open, the right PIN on the held keys leads to the starting-cash keypad.
    pressThrough(menu->button(AccessLevelEnum::x));
    ASSERT_EQ(view<PinCodeLevel>(), pad);
    typeOnKeys(QString::fromStdString(accessPin()));
    settle();
    EXPECT_NE(view<OpenShiftLevel>(), nullptr);
    stillHeld("under the starting-cash keypad");
    // Back from the starting-cash keypad also returns to the same menu object.
    pressThrough(page()->backButton()->button());
    ASSERT_EQ(view<AccessLevel>(), menu);
    stillHeld("back from the starting-cash keypad");
}

} // namespace
} // namespace zorv

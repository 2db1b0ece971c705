// Key events to the shared intents: the keypad screens' and the sell screen's maps, scopes
// that nest, text fields that keep their typing keys, and Tab caught before focus traversal.
#include "utils/shortcuts/shortcuts.h"

#include "shell_test_support.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace zorv {
namespace {

// Builds actions for every intent kind the maps below can give. Each action pushes its intent onto
// seen, which is held by reference and so must outlive the actions.
IntentActions recordAll(std::vector<Intent>& seen)
{
    IntentActions actions;
    // The tag argument is used only for its type; it picks which std::function signature to build.
    auto record = [&seen](auto tag) {
        using I = decltype(tag);
        return std::function<void(const I&)>([&seen](const I& i) { seen.push_back(i); });
    };
    actions.on<IntentNumber>(record(IntentNumber {})).on<IntentDot>(record(IntentDot {}));
    actions.on<IntentPeriod>(record(IntentPeriod {})).on<IntentEnter>(record(IntentEnter {}));
    actions.on<IntentTab>(record(IntentTab {})).on<BackSpaceIntent>(record(BackSpaceIntent {}));
    actions.on<IntentDelete>(record(IntentDelete {})).on<IntentEscape>(record(IntentEscape {}));
    actions.on<IntentArrow>(record(IntentArrow {}));
    actions.on<IntentCtrlEnter>(record(IntentCtrlEnter {})).on<IntendF5>(record(IntendF5 {}));
    actions.on<IntentCtrlT>(record(IntentCtrlT {})).on<IntentCtrlTab>(record(IntentCtrlTab {}));
    actions.on<IntentCtrlNumber>(record(IntentCtrlNumber {}));
    actions.on<IntentCtrlF>(record(IntentCtrlF {})).on<IntentCtrlS>(record(IntentCtrlS {}));
    actions.on<IntentCtrlR>(record(IntentCtrlR {}));
    actions.on<IntentCtrlShiftR>(record(IntentCtrlShiftR {}));
    return actions;
}

// A keypad screen (PIN pad): digits of both blocks, both Enters, the decimal point as a dot.
ShortcutMap keypadScreen()
{
    ShortcutMap map;
    // bindEnter(true) maps the keypad's Enter as well as Return, and bindDecimalPoint maps the
    // main-row period, the keypad period and the keypad comma to the dot, as the cases table
    // expects.
    map.bindMainRowDigits().bindKeypadDigits().bindEnter(true).bindDecimalPoint(IntentDot {});
    map.bind(Qt::Key_Tab, IntentTab {}).bind(Qt::Key_Backspace, BackSpaceIntent {});
    map.bind(Qt::Key_Delete, IntentDelete {}).bind(Qt::Key_Escape, IntentEscape {}).bindArrows();
    return map;
}

// The sell screen: main-row digits only, Enter, and the Ctrl combinations.
ShortcutMap sellScreen()
{
    ShortcutMap map;
    // Keypad-flagged digits and the keypad Enter give nothing here. bindCtrlDigits counts from
    // zero (Ctrl+1 is IntentCtrlNumber {0}, Ctrl+4 is {3}), and the table expects Ctrl+5 to give
    // nothing.
    map.bindMainRowDigits().bindEnter(false).bindCtrlDigits();
    map.bind(Qt::Key_F5, IntendF5 {}).bind({Qt::Key_T, Qt::ControlModifier}, IntentCtrlT {});
    map.bind({Qt::Key_Tab, Qt::ControlModifier}, IntentCtrlTab {});
    map.bind({Qt::Key_F, Qt::ControlModifier}, IntentCtrlF {});
    map.bind({Qt::Key_S, Qt::ControlModifier}, IntentCtrlS {});
    map.bind({Qt::Key_R, Qt::ControlModifier}, IntentCtrlR {});
    // Ctrl+Shift+R is bound apart from Ctrl+R; the table expects each combination to give its own
    // intent.
    map.bind({Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier}, IntentCtrlShiftR {});
    map.bind({Qt::Key_Return, Qt::ControlModifier}, IntentCtrlEnter {});
    return map;
}

// Two buttons and a line edit in one screen, with focus on the first button. An unbound Tab
// therefore moves the focus visibly to the second button.
class ShortcutsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&screen);
        button = new QPushButton(QStringLiteral("focus"));
        other = new QPushButton(QStringLiteral("other"));
        field = new QLineEdit;
        layout->addWidget(button);
        layout->addWidget(other);
        layout->addWidget(field);
        screen.show();
        QApplication::setActiveWindow(&screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        button->setFocus();
    }

    // Clicks the key at whatever widget has focus now and returns only the intents that this click
    // gave.
    std::vector<Intent> press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        seen.clear();
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
        return seen;
    }

    QWidget screen;
    QPushButton* button = nullptr;
    QPushButton* other = nullptr;
    QLineEdit* field = nullptr;
    std::vector<Intent> seen;
};

// One key event and the intent each map should give for it; nullopt means that map gives no
// intent.
struct KeyCase {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::optional<Intent> keypadScreen;
    std::optional<Intent> sellScreen;
};

TEST_F(ShortcutsTest, KeyEventsGiveTheIntentsOfEachScreensMap)
{
    const auto kp = Qt::KeypadModifier;
    const auto ctrl = Qt::ControlModifier;
    const KeyCase cases[] = {
        {"main-row 7", Qt::Key_7, {}, IntentNumber {7}, IntentNumber {7}},
        {"main-row 0", Qt::Key_0, {}, IntentNumber {0}, IntentNumber {0}},
        {"keypad 7", Qt::Key_7, kp, IntentNumber {7}, std::nullopt},
        {"keypad 0", Qt::Key_0, kp, IntentNumber {0}, std::nullopt},
        {"Enter", Qt::Key_Return, {}, IntentEnter {}, IntentEnter {}},
        {"keypad Enter", Qt::Key_Enter, kp, IntentEnter {}, std::nullopt},
        {"main-row point", Qt::Key_Period, {}, IntentDot {}, std::nullopt},
        {"keypad point", Qt::Key_Period, kp, IntentDot {}, std::nullopt},
        {"keypad comma", Qt::Key_Comma, kp, IntentDot {}, std::nullopt},
        {"Ctrl+1", Qt::Key_1, ctrl, std::nullopt, IntentCtrlNumber {0}},
        {"Ctrl+3", Qt::Key_3, ctrl, std::nullopt, IntentCtrlNumber {2}},
        {"Ctrl+4", Qt::Key_4, ctrl, std::nullopt, IntentCtrlNumber {3}},
        {"Ctrl+5", Qt::Key_5, ctrl, std::nullopt, std::nullopt},
        {"Ctrl+Tab", Qt::Key_Tab, ctrl, std::nullopt, IntentCtrlTab {}},
        {"Tab", Qt::Key_Tab, {}, IntentTab {}, std::nullopt},
        {"F5", Qt::Key_F5, {}, std::nullopt, IntendF5 {}},
        {"Ctrl+T", Qt::Key_T, ctrl, std::nullopt, IntentCtrlT {}},
        {"Ctrl+F", Qt::Key_F, ctrl, std::nullopt, IntentCtrlF {}},
        {"Ctrl+S", Qt::Key_S, ctrl, std::nullopt, IntentCtrlS {}},
        {"Ctrl+R", Qt::Key_R, ctrl, std::nullopt, IntentCtrlR {}},
        {"Ctrl+Shift+R", Qt::Key_R, ctrl | Qt::ShiftModifier, std::nullopt, IntentCtrlShiftR {}},
        {"Ctrl+Enter", Qt::Key_Return, ctrl, std::nullopt, IntentCtrlEnter {}},
        {"Escape", Qt::Key_Escape, {}, IntentEscape {}, std::nullopt},
        {"Backspace", Qt::Key_Backspace, {}, BackSpaceIntent {}, std::nullopt},
        {"Delete", Qt::Key_Delete, {}, IntentDelete {}, std::nullopt},
        {"Up", Qt::Key_Up, {}, IntentArrow {ArrowTo::up}, std::nullopt},
        {"Down", Qt::Key_Down, {}, IntentArrow {ArrowTo::down}, std::nullopt},
        {"Left", Qt::Key_Left, {}, IntentArrow {ArrowTo::left}, std::nullopt},
        {"Right", Qt::Key_Right, {}, IntentArrow {ArrowTo::right}, std::nullopt},
        {"Up flagged as keypad", Qt::Key_Up, kp, IntentArrow {ArrowTo::up}, std::nullopt},
    };
    // Each map is checked against its own column of the table, picked through a member pointer.
    // Installing the second scope on the same widget replaces the first, as the Tab test below
    // also relies on.
    for (const auto& [mapName, map, pick] :
        {std::tuple {"keypad screen", keypadScreen(), &KeyCase::keypadScreen},
            std::tuple {"sell screen", sellScreen(), &KeyCase::sellScreen}}) {
        ShortcutScope::install(&screen, map, recordAll(seen));
        for (const auto& c : cases) {
            const auto expected = c.*pick;
            // Focus is reset before every case, since an unbound Tab on the sell screen moves it
            // to the other button.
            button->setFocus();
            const auto got = press(c.key, c.modifiers);
            SCOPED_TRACE(std::string(mapName) + ": " + c.what);
            if (expected) {
                ASSERT_EQ(got.size(), 1u);
                EXPECT_TRUE(got.front() == *expected);
            } else {
                EXPECT_TRUE(got.empty());
            }
        }
    }
}

// A letter key is the Latin letter it stands for whatever the layout: a Cyrillic layout gives
// its own letter as the key, and the platform's key code or key symbol of the key pressed tells
// the Latin one (X11: the key code of the key's place, and the layout's key symbol, Latin or
// not; Windows: the virtual key, 'T' for the T key on every layout). A Latin layout keeps its
// own letters wherever they stand, and keys that are no letters are as they were.
TEST(ShortcutLetters, ALetterKeyIsItsLatinLetterOnEveryLayout)
{
    const auto ctrl = Qt::ControlModifier;
    // scanCode and virtualKey become the event's native scan code and native virtual key; latin is
    // the key the combination should end up with.
    const struct {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;
        quint32 virtualKey;
        const char* text;
        int latin;
    } cases[] = {
        {"Russian only, T: Cyrillic ie", 0x0415, ctrl, 28, 0x06c5, "е", Qt::Key_T},
        {"Russian only, F: Cyrillic a", 0x0410, ctrl, 41, 0x06c1, "а", Qt::Key_F},
        {"Russian only, R: Cyrillic ka", 0x041a, ctrl, 27, 0x06cb, "к", Qt::Key_R},
        {"Russian only, Shift+R: Cyrillic KA", 0x041a, ctrl | Qt::ShiftModifier, 27, 0x06eb, "К",
            Qt::Key_R},
        {"Russian only, S: Cyrillic yeru", 0x042b, ctrl, 39, 0x06d9, "ы", Qt::Key_S},
        {"Russian beside a Latin layout: the Latin key symbol", 0x0415, ctrl, 28, 0x0074, "е",
            Qt::Key_T},
        {"Windows, Russian: the virtual key", 0x0415, ctrl, 20, 'T', "е", Qt::Key_T},
        {"Greek, T: tau", 0x03a4, ctrl, 28, 0x07f4, "τ", Qt::Key_T},
        {"French AZERTY: A where Q stands on a US keyboard", Qt::Key_A, ctrl, 24, 0x0061, "a",
            Qt::Key_A},
        {"a Cyrillic letter with no key code", 0x0415, ctrl, 0, 0, "е", 0x0415},
        {"Ctrl+1", Qt::Key_1, ctrl, 10, 0x0031, "", Qt::Key_1},
        {"a Cyrillic layout's comma key", Qt::Key_Comma, Qt::ShiftModifier, 61, 0x002c, ",",
            Qt::Key_Comma},
    };
    for (const auto& c : cases) {
        // Native modifiers are 0; only the key, modifiers, native codes and text take part.
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, c.virtualKey, 0,
            QString::fromUtf8(c.text));
        EXPECT_EQ(KeyCombination::from(event), KeyCombination(c.latin, c.modifiers)) << c.what;
    }
}

TEST_F(ShortcutsTest, TabIsCaughtBeforeFocusTraversal)
{
    ShortcutScope::install(&screen, keypadScreen(), recordAll(seen));
    // Bound Tab gives its intent and is consumed before Qt's focus traversal would move on.
    EXPECT_EQ(press(Qt::Key_Tab).size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), button) << "the focus stays where it was";

    // An empty map replaces the keypad map, so Tab is left to Qt and moves focus to the next
    // button.
    ShortcutScope::install(&screen, ShortcutMap {}, recordAll(seen));
    EXPECT_TRUE(press(Qt::Key_Tab).empty());
    EXPECT_EQ(QApplication::focusWidget(), other) << "without a binding Tab moves the focus";
}

TEST_F(ShortcutsTest, TheNearestScopeWinsAndKeysWithoutAnActionGoOutward)
{
    std::vector<Intent> outer, inner;
    ShortcutScope::install(&screen, keypadScreen(), recordAll(outer));
    IntentActions enterOnly;
    enterOnly.on<IntentEnter>([&](const IntentEnter& i) { inner.push_back(i); });
    auto* panel = new QWidget(&screen);
    auto* inside = new QPushButton(panel);
    // The inner scope maps digits but has an action only for Enter, so a digit it maps still goes
    // outward.
    ShortcutScope::install(panel, ShortcutMap().bindEnter(true).bindMainRowDigits(), enterOnly);
    inside->setFocus();

    QTest::keyClick(inside, Qt::Key_Return);
    QTest::keyClick(inside, Qt::Key_5); // mapped inside, but only the outer scope acts on it
    ASSERT_EQ(inner.size(), 1u);
    // The outer scope recorded only the 5; the inner scope's Enter did not also reach it.
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_TRUE(outer.front() == Intent {IntentNumber {5}});
}

TEST_F(ShortcutsTest, ATextFieldKeepsItsTypingKeysButNotEnterOrEscape)
{
    ShortcutScope::install(&screen, keypadScreen(), recordAll(seen));
    field->setFocus();
    // Typing keys stay with the focused field: 4, Backspace, 4 leaves "4" and no intents.
    EXPECT_TRUE(press(Qt::Key_4).empty());
    EXPECT_TRUE(press(Qt::Key_Backspace).empty());
    EXPECT_TRUE(press(Qt::Key_4).empty());
    EXPECT_EQ(field->text(), QStringLiteral("4"));
    // Enter and Escape still reach the scope from inside a field.
    EXPECT_EQ(press(Qt::Key_Return).size(), 1u);
    EXPECT_EQ(press(Qt::Key_Escape).size(), 1u);

    // A scope that takes every key, for keypads that drive a field themselves.
    ShortcutScope::install(&screen, keypadScreen(), recordAll(seen), false);
    EXPECT_EQ(press(Qt::Key_9).size(), 1u);
    EXPECT_EQ(field->text(), QStringLiteral("4"));
}

} // namespace
} // namespace zorv

#include "utils/shortcuts/shortcut_map.h"

#include <QKeyEvent>

#include <string>

namespace zorv {

namespace {

constexpr Qt::KeyboardModifiers significant = Qt::ShiftModifier | Qt::ControlModifier
    | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier;

bool existsOnKeypad(int key)
{
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Period || key == Qt::Key_Comma
        || key == Qt::Key_Enter || key == Qt::Key_Plus || key == Qt::Key_Minus
        || key == Qt::Key_Asterisk || key == Qt::Key_Slash;
}

Qt::KeyboardModifiers normalised(int key, Qt::KeyboardModifiers modifiers)
{
    modifiers &= significant;
    if (!existsOnKeypad(key)) {
        modifiers &= ~Qt::KeypadModifier;
    }
    return modifiers;
}

bool isLatinLetter(int key)
{
    return key >= Qt::Key_A && key <= Qt::Key_Z;
}

// A letter of another script (Cyrillic, Greek, ...) as a layout gives it: Qt names such a key
// by its upper-case character.
bool isLetterOfAnotherScript(int key)
{
    return key > 0x7f && key <= 0xffff && QChar(static_cast<char16_t>(key)).isLetter();
}

// The Latin letter printed on the key the evdev key code names, as on a US keyboard: the X11
// and Wayland key codes are the evdev codes plus 8.
int latinLetterAtKeyCode(quint32 keyCode)
{
    static constexpr struct {
        quint32 first;
        const char* letters;
    } rows[] = {{24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};
    for (const auto& row : rows) {
        const quint32 length = static_cast<quint32>(std::char_traits<char>::length(row.letters));
        if (keyCode >= row.first && keyCode < row.first + length) {
            return Qt::Key_A + (row.letters[keyCode - row.first] - 'A');
        }
    }
    return 0;
}

// The Latin letter of a letter key whatever the layout: the key itself on a Latin layout; on
// another script's layout the platform's key for the key pressed (Windows' virtual key, or a
// Latin key symbol) or, failing that, the key's place on the keyboard.
int layoutIndependentKey(const QKeyEvent& event)
{
    const int key = event.key();
    if (isLatinLetter(key) || !isLetterOfAnotherScript(key)) {
        return key;
    }
    const quint32 virtualKey = event.nativeVirtualKey();
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        return Qt::Key_A + static_cast<int>(virtualKey - 'A');
    }
    if (virtualKey >= 'a' && virtualKey <= 'z') {
        return Qt::Key_A + static_cast<int>(virtualKey - 'a');
    }
#ifndef Q_OS_WIN
    if (const int letter = latinLetterAtKeyCode(event.nativeScanCode())) {
        return letter;
    }
#endif
    return key;
}

} // namespace

KeyCombination::KeyCombination(int k, Qt::KeyboardModifiers m)
    : key(k)
    , modifiers(normalised(k, m))
{ }

KeyCombination KeyCombination::from(const QKeyEvent& event)
{
    return KeyCombination(layoutIndependentKey(event), event.modifiers());
}

ShortcutMap& ShortcutMap::bind(KeyCombination keys, Intent intent)
{
    for (auto& binding : bindings_) {
        if (binding.first == keys) {
            binding.second = intent;
            return *this;
        }
    }
    bindings_.emplace_back(keys, intent);
    return *this;
}

ShortcutMap& ShortcutMap::bindMainRowDigits()
{
    for (int d = 0; d <= 9; ++d) {
        bind(KeyCombination(Qt::Key_0 + d), IntentNumber {d});
    }
    return *this;
}

ShortcutMap& ShortcutMap::bindKeypadDigits()
{
    for (int d = 0; d <= 9; ++d) {
        bind(KeyCombination(Qt::Key_0 + d, Qt::KeypadModifier), IntentNumber {d});
    }
    return *this;
}

ShortcutMap& ShortcutMap::bindDecimalPoint(Intent intent)
{
    bind(KeyCombination(Qt::Key_Period), intent);
    bind(KeyCombination(Qt::Key_Period, Qt::KeypadModifier), intent);
    bind(KeyCombination(Qt::Key_Comma, Qt::KeypadModifier), intent);
    return *this;
}

ShortcutMap& ShortcutMap::bindEnter(bool keypad)
{
    bind(KeyCombination(Qt::Key_Return), IntentEnter {});
    if (keypad) {
        bind(KeyCombination(Qt::Key_Enter, Qt::KeypadModifier), IntentEnter {});
    }
    return *this;
}

ShortcutMap& ShortcutMap::bindArrows()
{
    bind(KeyCombination(Qt::Key_Up), IntentArrow {ArrowTo::up});
    bind(KeyCombination(Qt::Key_Down), IntentArrow {ArrowTo::down});
    bind(KeyCombination(Qt::Key_Left), IntentArrow {ArrowTo::left});
    bind(KeyCombination(Qt::Key_Right), IntentArrow {ArrowTo::right});
    return *this;
}

ShortcutMap& ShortcutMap::bindCtrlDigits()
{
    for (int d = 1; d <= 4; ++d) {
        bind(KeyCombination(Qt::Key_0 + d, Qt::ControlModifier), IntentCtrlNumber {d - 1});
    }
    return *this;
}

std::optional<Intent> ShortcutMap::intentFor(const KeyCombination& keys) const
{
    for (const auto& [combination, intent] : bindings_) {
        if (combination == keys) {
            return intent;
        }
    }
    return std::nullopt;
}

std::optional<Intent> ShortcutMap::intentFor(const QKeyEvent& event) const
{
    return intentFor(KeyCombination::from(event));
}

} // namespace zorv

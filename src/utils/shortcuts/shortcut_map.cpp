#include "utils/shortcuts/shortcut_map.h"

#include <QKeyEvent>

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

} // namespace

KeyCombination::KeyCombination(int k, Qt::KeyboardModifiers m)
    : key(k)
    , modifiers(normalised(k, m))
{ }

KeyCombination KeyCombination::from(const QKeyEvent& event)
{
    return KeyCombination(event.key(), event.modifiers());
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

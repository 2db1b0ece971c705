#pragma once

#include "utils/shortcuts/intents.h"

#include <Qt>

#include <optional>
#include <utility>
#include <vector>

class QKeyEvent;

namespace zorv {

// A key with its modifiers. Qt::KeypadModifier tells the numeric keypad's digits, decimal
// point and Enter from the main row's; for every other key it is ignored (some platforms set
// it on the arrow keys). Qt does not tell the left Control key from the right one: both count.
// A key event's letter key is the Latin letter the key stands for whatever the layout, so a
// Cyrillic layout keeps Ctrl+T and the other letter shortcuts.
struct KeyCombination {
    int key = 0;
    Qt::KeyboardModifiers modifiers;

    KeyCombination(int k, Qt::KeyboardModifiers m = Qt::NoModifier);
    static KeyCombination from(const QKeyEvent& event);
    bool operator==(const KeyCombination& other) const
    {
        return key == other.key && modifiers == other.modifiers;
    }
};

// The key combinations of one screen or dialog, each with the intent it produces.
class ShortcutMap {
public:
    ShortcutMap& bind(KeyCombination keys, Intent intent);

    // The digit keys of the main row, each giving IntentNumber with its digit.
    ShortcutMap& bindMainRowDigits();
    // The digit keys of the numeric keypad, each giving IntentNumber with its digit.
    ShortcutMap& bindKeypadDigits();
    // "." of the main row and the keypad's decimal point (a point or a comma by layout).
    ShortcutMap& bindDecimalPoint(Intent intent);
    // Enter of the main block, and with keypad also the keypad's Enter.
    ShortcutMap& bindEnter(bool keypad);
    // The four arrow keys, each giving IntentArrow with its direction.
    ShortcutMap& bindArrows();
    // Ctrl+1 to Ctrl+4, giving IntentCtrlNumber with the index digit - 1.
    ShortcutMap& bindCtrlDigits();

    std::optional<Intent> intentFor(const KeyCombination& keys) const;
    std::optional<Intent> intentFor(const QKeyEvent& event) const;
    bool isEmpty() const { return bindings_.empty(); }

private:
    std::vector<std::pair<KeyCombination, Intent>> bindings_;
};

} // namespace zorv

#pragma once

// What a screen tells the accessibility layer about one of its elements where the shared
// components cannot see it: a painted piece, a button whose name is not its text, a field
// that keys type into. Every rule is asked again on each question, so the answers follow the
// element's state and the current language. Rules are set when the element is made, before
// anything asks about it; setting them again replaces them.

#include "l10n/text_pair.h"

#include <QAccessible>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace zorv {

struct AccessibleRules {
    std::optional<QAccessible::Role> role = {};
    std::function<QString()> name = {};
    // What it holds or shows as its state, even an empty text: its text for the layer.
    std::function<QString()> value = {};
    std::function<QString()> description = {};
    std::function<bool()> checked = {}; // given: a check box or radio, checkable
    std::function<bool()> selected = {}; // given: one choice of a list, selectable
    std::function<bool()> expanded = {}; // given: it opens and closes something
    // A number the element stands for (a progress), for the value interface.
    std::function<double()> current = {};
    double minimum = 0;
    double maximum = 100;
    // given: it chooses one of a list (a combo box). Its one child is then that list, also
    // while it is closed: an item per choice, named by its text, the chosen one selected,
    // each picked by its press.
    std::function<QStringList()> choices = {}; // their texts, in order
    std::function<int()> chosen = {}; // the position of the chosen one; -1 for none
    std::function<void(int)> pick = {}; // what a tap on that row of the open list does
    std::function<QWidget*(int)> choiceRow = {}; // that row while the list is open, else null
};

// Sets the rules of an element; an element the shared components do not know needs a role.
void setAccessibleRules(QWidget* element, AccessibleRules rules);
// The rules of an element, or null.
const AccessibleRules* accessibleRulesOf(const QObject* element);

// Names an element in both languages, for a button that shows only a picture.
void setAccessibleNames(QWidget* element, const TextPair& names);
void setAccessibleNames(QWidget* element, const QString& uz, const QString& ru);
// The erase key of every keypad: it takes back the last digit typed.
void nameEraseKey(QWidget* key);

// A display that keys type into (an on-screen keypad, the keyboard): an editable text, named by
// its caption and labelled by it, whose text and value are what the display holds.
struct AccessibleField {
    QPointer<QWidget> caption = {}; // its name (without a closing ":") and its labelled-by
    std::function<QString()> text = {}; // what it holds, as shown
    std::function<void()> press = {}; // what a tap on it does, where a tap does something
    std::function<bool()> focused = {}; // where it shares the typed keys: whether they go to it now
    // A secret (a PIN): of what is typed the layer learns only how many characters, never
    // which: secretCount() of secretLength.
    std::function<int()> secretCount = {};
    int secretLength = 0;
    // Whether it shows a fixed figure now, one no key changes: read-only, not editable.
    std::function<bool()> fixed = {};
};

void setAccessibleField(QWidget* display, AccessibleField field);
const AccessibleField* accessibleFieldOf(const QObject* display);

// Tells assistive technology that what a field holds has changed (its text and value), so a
// screen reader can say it. Nothing happens while no assistive technology listens.
void notifyAccessibleFieldChanged(QWidget* display);

} // namespace zorv

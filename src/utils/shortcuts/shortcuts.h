#pragma once

#include "utils/shortcuts/intents.h"
#include "utils/shortcuts/shortcut_map.h"

#include <QObject>

#include <array>
#include <functional>
#include <type_traits>

class QWidget;

namespace zorv {

// The actions of one scope, one per intent kind it takes.
class IntentActions {
public:
    template <class I> IntentActions& on(std::function<void(const I&)> action)
    {
        actions_[indexOf<I>()]
            = [action = std::move(action)](const Intent& intent) { action(std::get<I>(intent)); };
        return *this;
    }

    bool handles(const Intent& intent) const { return bool(actions_[intent.index()]); }
    // Runs the action of the intent's kind; returns false when there is none.
    bool invoke(const Intent& intent) const;

private:
    template <class I, std::size_t N = 0> static constexpr std::size_t indexOf()
    {
        if constexpr (std::is_same_v<std::variant_alternative_t<N, Intent>, I>) {
            return N;
        } else {
            return indexOf<I, N + 1>();
        }
    }

    std::array<std::function<void(const Intent&)>, std::variant_size_v<Intent>> actions_;
};

// A shortcut scope: a widget's shortcut map with its actions. A key pressed while the focus is
// inside the widget (the widget itself or a descendant) is looked up in the nearest scope
// first, then in the scopes around it; the first scope that maps the key to an intent it has
// an action for runs the action and consumes the key. One application-wide event filter does
// this before the focused widget sees the key, so Tab and Ctrl+Tab reach the scopes before
// focus traversal.
//
// While a text field has the focus, the keys that edit text (characters without Ctrl or Alt,
// Backspace, Delete, Left, Right, Home, End) go to the field, unless the scope is made with
// textFieldsFirst false.
class ShortcutScope : public QObject {
    Q_OBJECT

public:
    // The scope lives as long as the widget (it is its child).
    static ShortcutScope* install(
        QWidget* widget, ShortcutMap map, IntentActions actions, bool textFieldsFirst = true);
    // The scope of the widget itself, if it has one.
    static ShortcutScope* of(const QWidget* widget);

    ShortcutMap& map() { return map_; }
    IntentActions& actions() { return actions_; }
    bool textFieldsFirst() const { return textFieldsFirst_; }

private:
    ShortcutScope(QWidget* widget, ShortcutMap map, IntentActions actions, bool textFieldsFirst);

    ShortcutMap map_;
    IntentActions actions_;
    bool textFieldsFirst_;
};

// The application's key layer: one event filter that tells a barcode scanner's keys from a
// cashier's (ScannerKeys) and feeds the rest to the shortcut scopes. The application frame
// installs it; installing a scope installs it too. Later calls do nothing.
void installShortcutLayer();

// A widget that takes typed text: a line edit, a spin box, an editable text edit.
bool isTextField(const QWidget* widget);

// Offers a key event to the scopes around the receiver, as the application-wide filter does;
// returns whether a scope consumed it.
bool dispatchShortcut(QWidget* receiver, const QKeyEvent& event);

} // namespace zorv

#pragma once

#include <QAccessible>

class QWidget;

namespace zorv {

// What the accessibility layer (a screen reader, a GUI automation tool) sees of the shared
// components, which paint themselves and would otherwise be unnamed fillers. One factory
// answers for all of them, from the descriptions each component keeps beside it
// (accessible_description.h):
//
// - every element that reacts to a tap (AppTap and what is built on it, AppButton,
//   AppSecondaryButton, the keys of the on-screen keyboard) is a push button, check box,
//   radio button, list item or combo box, named by the text it shows in the current language
//   (an icon-only button by what it does), with its state (disabled, checked, expanded,
//   busy, focused); its press action runs the element's own tap path, so a disabled element
//   refuses it as it refuses a tap; a long press, where the element has one, is a further
//   action named kLongPressAction;
// - the palette texts are static texts;
// - every dialog, sheet and drawer on the navigator is a dialog, named by its title (its
//   accessible name, else the first text it shows); its barrier is no control;
// - every list view is a list of list items whose press is a tap on the row
//   (accessible_item_view.h);
// - a display that keys type into is an editable text labelled by its caption, and any element
//   may carry rules of its own: a name in both languages, a value, a state
//   (accessible_rules.h);
// - an element that holds a value also has it as its text, since over the accessibility bus
//   only the text interface carries it to a screen reader; a chooser's one child is the list of
//   its choices, the chosen one selected, each picked by its press;
// - a picture at the end of a text field that stands for no action is a picture.
//
// The application frame installs it, and so does the main of the test programs; installing
// again does nothing.
void installAccessibleComponents();

// The name of the long-press action of the elements that have one.
inline constexpr char kLongPressAction[] = "longPress";

// Tells the factory the role of a tappable element where the component knows better than
// its look (the rows of a list of choices are list items). A role set so wins over the one
// the factory would choose.
void setAccessibleRole(QWidget* element, QAccessible::Role role);

} // namespace zorv

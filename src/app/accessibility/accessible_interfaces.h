#pragma once

// The interfaces the factory of accessible_components.cpp hands out besides the components':
// known only to it.

#include <QAccessible>

class QListView;
class QWidget;

namespace zorv::accessibility {

// A display with an AccessibleField.
QAccessibleInterface* fieldInterface(QWidget* display);
// A list view and its rows.
QAccessibleInterface* listInterface(QListView* view);
// The list of a chooser whose rules hold its choices, and its items; the chooser's interface
// keeps it.
QAccessibleInterface* choiceListInterface(QWidget* chooser);

} // namespace zorv::accessibility

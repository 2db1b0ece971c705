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

} // namespace zorv::accessibility

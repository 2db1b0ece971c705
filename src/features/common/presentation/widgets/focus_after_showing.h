#pragma once

#include <QTimer>
#include <QWidget>

namespace zorv {

// A dialog's frame takes the focus as it is shown; the field a cashier types in first takes it
// on the next turn of the event loop. Nothing happens if the field is gone by then.
inline void focusAfterShowing(QWidget* field)
{
    QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
}

} // namespace zorv

#pragma once

// The rows of every list view are list items for the accessibility layer: named by their
// Qt::AccessibleTextRole (else their text), described by Qt::AccessibleDescriptionRole,
// checked by Qt::CheckStateRole, disabled without Qt::ItemIsEnabled; their press action emits
// the view's clicked signal, as a tap does, so it runs whatever the screen does on a tap.

#include <QAbstractItemView>

#include <functional>

namespace zorv {

// A list view whose rows also take a long press: `offers` tells which rows do, `run` does it.
void setAccessibleRowLongPress(
    QAbstractItemView* view, std::function<bool(int row)> offers, std::function<void(int row)> run);

} // namespace zorv

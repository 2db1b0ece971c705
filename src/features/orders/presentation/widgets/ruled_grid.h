#pragma once

#include "app/theme/app_colors.h"

#include <QGridLayout>
#include <QPainter>
#include <QWidget>

namespace zorv {

// The holder of a grid of text cells (its layout a QGridLayout): a thin line between
// neighbouring cells and under each row, the header row as every other.
class RuledGrid : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        if (!grid) {
            return;
        }
        // The cells' own geometry: the layout's cell rectangles are not kept for rows whose
        // height follows their width (wrapped headers).
        QPainter painter(this);
        painter.setPen(QPen(AppColors::panelBorder, 1));
        for (int r = 0; r < grid->rowCount(); ++r) {
            for (int c = 0; c < grid->columnCount(); ++c) {
                QLayoutItem* item = grid->itemAtPosition(r, c);
                if (!item) {
                    continue;
                }
                const QRect cell = item->geometry();
                painter.drawLine(cell.bottomLeft(), cell.bottomRight());
                if (c + 1 < grid->columnCount()) {
                    painter.drawLine(cell.topRight(), cell.bottomRight());
                }
            }
        }
    }
};

} // namespace zorv

#include "features/common/presentation/widgets/buttons/back_arrow_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace zorv {

BackArrowIcon::BackArrowIcon(QColor colour, int size, QWidget* parent)
    : QWidget(parent)
    , colour_(colour)
    , size_(size)
{
    setFixedSize(size, size);
}

void BackArrowIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(width() / 24.0, height() / 24.0);
    // On a 24 grid: a shaft from x 4 to 20 at mid height, the head's arms
    // meeting at its left end.
    QPen pen(colour_, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawLine(QPointF(5, 12), QPointF(20, 12));
    QPainterPath head;
    head.moveTo(12, 5);
    head.lineTo(5, 12);
    head.lineTo(12, 19);
    painter.drawPath(head);
}

} // namespace zorv

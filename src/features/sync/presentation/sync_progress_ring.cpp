/*
 * Draws a progress ring: an outline circle with a primary-coloured arc over the part done. It is
 * repainted and announced to accessibility, as a percentage, only when setValue actually changes
 * the value.
 */
#include "features/sync/presentation/sync_progress_ring.h"

#include "app/theme/app_colors.h"

#include <QAccessible>
#include <QPainter>

#include <algorithm>

namespace zorv {

SyncProgressRing::SyncProgressRing(int diameter, QWidget* parent)
    : QWidget(parent)
    , diameter_(diameter)
{
    setObjectName(QStringLiteral("SyncProgressRing"));
    setFixedSize(diameter, diameter);
}

void SyncProgressRing::setValue(double value)
{
    // Input out of range is clamped, so 1.4 shows a full ring and -0.2 an empty one.
    value = std::clamp(value, 0.0, 1.0);
    if (value != value_) {
        value_ = value;
        update();
        if (QAccessible::isActive()) {
            QAccessibleValueChangeEvent event(this, value_ * 100);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void SyncProgressRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is at least 4 pixels and otherwise a fourteenth of the diameter: 56 gives 4 and
    // 140 gives 10. The box is inset by half the stroke so the pen stays inside the widget.
    const double stroke = std::max(4.0, diameter_ / 14.0);
    const QRectF box = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    painter.setPen(QPen(AppColors::outline, stroke));
    painter.drawEllipse(box);
    if (value_ > 0) {
        painter.setPen(QPen(AppColors::primary, stroke, Qt::SolidLine, Qt::FlatCap));
        // Qt angles are in sixteenths of a degree, and a negative span from 90 degrees fills
        // clockwise from the top; 0.25 gives a span of -1440, a quarter turn.
        painter.drawArc(box, 90 * 16, static_cast<int>(-value_ * 360 * 16));
    }
}

} // namespace zorv

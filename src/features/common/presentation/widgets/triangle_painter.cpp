/*
 * Fills a downward-pointing triangle, its apex at mid-width on the bottom edge, in the painter's
 * current coordinates.
 */
#include "features/common/presentation/widgets/triangle_painter.h"

#include <QPainter>
#include <QPainterPath>

namespace zorv {

void TrianglePainter::paint(QPainter& painter) const
{
    QPainterPath path;
    path.moveTo(0, -1);
    path.lineTo(width, -1);
    path.lineTo(width / 2, height);
    path.closeSubpath();
    // Saved and restored so the antialiasing hint does not outlive this call on the caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, color);
    painter.restore();
}

} // namespace zorv

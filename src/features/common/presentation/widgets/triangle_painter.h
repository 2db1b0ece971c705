#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;

namespace zorv {

// Paints a filled triangle pointing down in its own width × height area. Its
// base lies one unit above the area, so it overlaps the lower edge of the box
// it hangs from and no seam shows between them.
struct TrianglePainter {
    QColor color;
    double width;
    double height;

    void paint(QPainter& painter) const;
};

} // namespace zorv

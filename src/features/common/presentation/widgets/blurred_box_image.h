#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace zorv {

// A box shadow's picture: a rounded box of one colour, grown by a spread and blurred, with
// room around it for the blur; made again only when its size or look changes. The blur is a
// box shadow's blur radius, a Gaussian of sigma 0.57735 × blur + 0.5 (three box blurs).
class BlurredBoxImage {
public:
    // Of a box of the size; drawn with its top left at the box's top left minus reachOf().
    const QImage& of(QSize size, QColor colour, double radius, double blur, double spread);

    static double sigmaOf(double blur) { return blur * 0.57735 + 0.5; }
    // How far the picture reaches beyond the box on each side: the spread and twice the
    // sigma, past which a shadow's blur is no longer seen.
    static double reachOf(double blur, double spread);

private:
    QImage image_;
    QSize size_;
    QString key_;
};

} // namespace zorv

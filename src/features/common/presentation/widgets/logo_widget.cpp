/*
 * Draws the logo image scaled to a fixed width, its height in proportion.
 */
#include "features/common/presentation/widgets/logo_widget.h"

#include <QPainter>

#include <cmath>

namespace zorv {

LogoWidget::LogoWidget(double width, QWidget* parent)
    : QWidget(parent)
    , width_(width)
    , image_(QString::fromLatin1(kAsset))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LogoWidget::sizeHint() const
{
    const int w = static_cast<int>(std::lround(width_));
    // A missing or zero-width image gives a height of 0 rather than a division by zero.
    if (image_.isNull() || image_.width() == 0) {
        return {w, 0};
    }
    // Rounded to whole pixels: width 200 with a 400×100 image gives 200×50.
    return {w, static_cast<int>(std::lround(width_ * image_.height() / image_.width()))};
}

void LogoWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize size = sizeHint();
    painter.drawImage(QRect(QPoint(0, 0), size), image_);
}

} // namespace zorv

/*
 * Draws an SVG asset at a fixed size, turned about the widget's centre by turns_. setTurns stores
 * the value and repaints, and mouse events pass through the widget.
 */
#include "features/common/presentation/widgets/turning_icon.h"

#include <QPainter>
#include <QSvgRenderer>

namespace zorv {

TurningIcon::TurningIcon(const QString& asset, QSize size, QWidget* parent)
    : QWidget(parent)
    , renderer_(new QSvgRenderer(asset, this))
    , size_(size)
{
    setFixedSize(size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TurningIcon::setTurns(double turns)
{
    turns_ = turns;
    update();
}

void TurningIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Rotation turns about the origin, so the origin is moved to the centre and back; 0.25 turns
    // is 90 degrees.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(turns_ * 360.0);
    painter.translate(-width() / 2.0, -height() / 2.0);
    renderer_->render(&painter, QRectF(rect()));
}

} // namespace zorv

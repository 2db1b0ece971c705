/*
 * Paints a rounded, coloured box, with an optional border, around one child held in a vertical
 * layout. The layout's contents margins are the outer margin plus the padding, so the child sits
 * inside both. The painted box is the widget rect minus the margin only. A fixed width or height
 * adds only the outer margin, because the given size already includes the padding.
 */
#include "features/common/presentation/widgets/app_container.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zorv {

AppContainer::AppContainer(QWidget* child, Params params, QWidget* parent)
    : QWidget(parent)
    , child_(child)
    , params_(std::move(params))
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    const QMargins& m = params_.margin;
    const QMargins& p = params_.padding;
    // Example: a margin of 8 and padding of 32 on each side put the child 40 pixels in from each
    // edge.
    layout->setContentsMargins(
        m.left() + p.left(), m.top() + p.top(), m.right() + p.right(), m.bottom() + p.bottom());
    if (child_) {
        if (params_.alignment) {
            layout->addWidget(child_, 0, *params_.alignment);
        } else {
            layout->addWidget(child_);
        }
    }
    if (params_.width) {
        // Example: width 200 with left and right margins of 10 gives a widget 220 wide, of which
        // the painted box keeps 200.
        setFixedWidth(*params_.width + m.left() + m.right());
    }
    if (params_.height) {
        setFixedHeight(*params_.height + m.top() + m.bottom());
    }
}

void AppContainer::setColour(QColor colour)
{
    params_.colour = colour;
    // Repaints only; layout and size are unaffected.
    update();
}

QRect AppContainer::boxRect() const
{
    return rect().marginsRemoved(params_.margin);
}

void AppContainer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF box = boxRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(params_.colour);
    // A zero or negative border width falls through to the plain fill below.
    if (params_.border && params_.border->width > 0) {
        // The border is drawn inside the box, as a decoration's border is.
        const double w = params_.border->width;
        QPainterPath outer;
        outer.addRoundedRect(box, params_.radius, params_.radius);
        // The fill goes first with no pen, so the stroke lands on top of it.
        painter.drawPath(outer);
        // A pen of width w is centred on its path, so an inset of w/2 keeps the whole stroke
        // inside the box; with w = 2 the stroke covers the outer 2 pixels.
        const QRectF inner = box.adjusted(w / 2, w / 2, -w / 2, -w / 2);
        // The radius shrinks by the same inset so the stroke follows the fill's curve, and it is
        // clamped at 0 when w/2 exceeds the radius.
        const double r = std::max(0.0, params_.radius - w / 2);
        painter.setPen(QPen(params_.border->colour, w));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(inner, r, r);
        return;
    }
    painter.drawRoundedRect(box, params_.radius, params_.radius);
}

} // namespace zorv

/*
 * Paints a small green badge with a white number over a soft centred shadow. textScale() measures
 * the number in the widget's font and returns the factor that fits it into the 20 px circle, and
 * paintEvent draws the text through a centred, scaled painter using that factor.
 */
#include "features/common/presentation/widgets/badge_circle_widget.h"

#include "app/theme/app_colors.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>

#include <algorithm>

namespace zorv {

BadgeCircleWidget::BadgeCircleWidget(int number, QWidget* parent)
    : QWidget(parent)
    , number_(number)
{
    setFixedSize(kSide, kSide);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    QColor grey = AppColors::badgeShadow;
    // Shadow colour at 40% opacity.
    grey.setAlphaF(0.4);
    shadow->setColor(grey);
    shadow->setBlurRadius(3);
    // Zero offset spreads the shadow evenly around the circle.
    shadow->setOffset(0, 0);
    setGraphicsEffect(shadow);
}

void BadgeCircleWidget::setNumber(int number)
{
    number_ = number;
    update();
}

double BadgeCircleWidget::textScale() const
{
    const QFontMetricsF metrics(font());
    const QRectF bounds = metrics.boundingRect(QString::number(number_));
    // The smaller of the width and height fits wins; max with 1 avoids dividing by zero for empty
    // bounds. A number 40 wide gives 20 / 40 = 0.5.
    const double fit
        = std::min(kSide / std::max(bounds.width(), 1.0), kSide / std::max(metrics.height(), 1.0));
    // Never enlarged: a number that already fits is drawn at scale 1.
    return std::min(1.0, fit);
}

void BadgeCircleWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::green);
    painter.drawEllipse(QRectF(rect()));

    const double scale = textScale();
    // Scaling about the centre keeps the shrunk number centred in the circle.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(scale, scale);
    painter.setPen(AppColors::white);
    painter.setFont(font());
    // The text box is 20 / scale wide, so after scaling it covers the 20 × 20 circle exactly.
    const QRectF area(-kSide / scale / 2, -kSide / scale / 2, kSide / scale, kSide / scale);
    painter.drawText(area, Qt::AlignCenter, QString::number(number_));
}

} // namespace zorv

/*
 * Draws a spinner of twelve rounded ticks and runs its looping one-second animation only while the
 * widget is shown. Each animation step stores the turn, from 0 to 1, and repaints. paintEvent
 * picks the leading tick from that turn and fades the others behind it.
 */
#include "features/common/presentation/widgets/buttons/activity_indicator.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace zorv {

namespace {
constexpr int kTicks = 12;
}

ActivityIndicator::ActivityIndicator(QColor colour, double radius, QWidget* parent)
    : QWidget(parent)
    , colour_(colour)
    , radius_(radius)
    , animation_(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(1000);
    // A loop count of -1 repeats until hideEvent stops it.
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        turn_ = v.toDouble();
        update();
    });
}

QSize ActivityIndicator::sizeHint() const
{
    // Radius 10 gives a 20 × 20 hint; a fractional diameter rounds up.
    const int side = static_cast<int>(std::ceil(radius_ * 2));
    return {side, side};
}

void ActivityIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    animation_->start();
}

void ActivityIndicator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    animation_->stop();
}

void ActivityIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    // The lead moves in whole ticks: a turn of 0.5 gives tick 6, so the spin steps rather than
    // glides.
    const int lead = static_cast<int>(turn_ * kTicks) % kTicks;
    const double tickWidth = radius_ / 5;
    // Each tick runs from the rim halfway to the centre and is a fifth of the radius wide.
    const QRectF tick(-tickWidth / 2, -radius_, tickWidth, radius_ / 2);
    for (int i = 0; i < kTicks; ++i) {
        // Ticks fade behind the leading one.
        const int behind = (lead - i + kTicks) % kTicks;
        QColor c = colour_;
        // The leading tick keeps the colour's full alpha and the one just ahead of it (eleven
        // behind) keeps 1 − 0.85 = 0.15 of it.
        c.setAlphaF(colour_.alphaF() * (1.0 - 0.85 * behind / (kTicks - 1)));
        painter.save();
        painter.rotate(360.0 * i / kTicks);
        painter.setPen(Qt::NoPen);
        painter.setBrush(c);
        painter.drawRoundedRect(tick, tickWidth / 2, tickWidth / 2);
        painter.restore();
    }
}

} // namespace zorv

#include "features/common/presentation/widgets/date_wheel/wheel_column.h"

#include "app/theme/app_colors.h"
#include "app/theme/app_theme.h"

#include <QAccessible>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zorv {

namespace {

// The drum: neighbouring rows stand this far apart around its axis, so that the rows right
// above and below the middle one sit one row height from it and the farther ones crowd
// towards the edges, as on a turning wheel.
constexpr double kRowAngle = 20.0 * std::numbers::pi / 180.0;
constexpr double kDrumRadius = WheelColumn::kRowHeight / 0.3420201433256687; // sin(20°)
// A press that moves less than this is a tap on a row, not a drag.
constexpr double kTapSlop = 6;
constexpr int kNotch = 120; // one step of a mouse wheel, in eighths of a degree

} // namespace

WheelColumn::WheelColumn(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , first_(params_.first)
    , last_(params_.last)
    , latest_(params_.last)
    , value_(std::clamp(params_.value, params_.first, params_.last))
    , rested_(value_)
    , position_(value_)
    , settle_(new QVariantAnimation(this))
{
    installWheelColumnAccessible();
    setFixedSize(params_.width, kRowHeight * kVisibleRows);
    setFocusPolicy(Qt::StrongFocus);
    settle_->setEasingCurve(QEasingCurve::OutCubic);
    connect(settle_, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { setPosition(value.toDouble()); });
    connect(settle_, &QVariantAnimation::finished, this, [this] {
        setPosition(value_);
        rest();
    });
}

bool WheelColumn::isTurning() const
{
    return dragging_ || settle_->state() == QAbstractAnimation::Running;
}

QString WheelColumn::label(int row) const
{
    return params_.label ? params_.label(row) : QString::number(row);
}

QString WheelColumn::name() const
{
    return localized(params_.name);
}

int WheelColumn::restingEnd() const
{
    return std::max(first_, std::min(last_, latest_));
}

void WheelColumn::setRange(int first, int last)
{
    first_ = first;
    last_ = std::max(first, last);
    if (!dragging_ && (value_ < first_ || value_ > restingEnd())) {
        settleAt(value_);
    }
    update();
}

void WheelColumn::setLatest(int latest)
{
    latest_ = latest;
    if (!dragging_ && value_ > restingEnd()) {
        settleAt(value_);
    }
    update();
}

void WheelColumn::turnTo(int row)
{
    if (!dragging_) {
        settleAt(row);
    }
}

void WheelColumn::step(int rows)
{
    if (!dragging_) {
        settleAt(value_ + rows);
    }
}

void WheelColumn::settleAt(int row)
{
    value_ = std::clamp(row, first_, restingEnd());
    settle_->stop();
    if (position_ == value_) {
        rest();
        return;
    }
    const double distance = std::abs(position_ - value_);
    settle_->setDuration(static_cast<int>(kSettleMs + 40 * std::min(distance, 5.0)));
    settle_->setStartValue(position_);
    settle_->setEndValue(static_cast<double>(value_));
    settle_->start();
}

void WheelColumn::setPosition(double position)
{
    if (position_ != position) {
        position_ = position;
        update();
    }
}

void WheelColumn::rest()
{
    if (value_ == rested_) {
        return;
    }
    rested_ = value_;
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, value_);
        QAccessible::updateAccessibility(&event);
    }
    emit stopped(value_);
}

void WheelColumn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    settle_->stop();
    dragging_ = true;
    dragMoved_ = false;
    dragStartY_ = event->position().y();
    dragStartPosition_ = position_;
    event->accept();
}

void WheelColumn::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) {
        return;
    }
    const double dragged = dragStartY_ - event->position().y();
    if (std::abs(dragged) >= kTapSlop) {
        dragMoved_ = true;
    }
    if (dragMoved_) {
        // Dragging up brings the later rows to the middle. The drum gives half a row at
        // either end, no more.
        setPosition(
            std::clamp(dragStartPosition_ + dragged / kRowHeight, first_ - 0.5, last_ + 0.5));
    }
    event->accept();
}

void WheelColumn::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_ || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
    if (dragMoved_) {
        settleAt(static_cast<int>(std::lround(position_)));
    } else {
        // A tap on a row above or below the middle turns to that row.
        const double fromMiddle = event->position().y() - height() / 2.0;
        const double sine = std::clamp(fromMiddle / kDrumRadius, -1.0, 1.0);
        const double rows = std::asin(sine) / kRowAngle;
        settleAt(static_cast<int>(std::lround(dragStartPosition_ + rows)));
    }
    event->accept();
}

void WheelColumn::wheelEvent(QWheelEvent* event)
{
    // Rolling the wheel towards oneself (down) brings the later rows, as it scrolls a list.
    wheelDelta_ += event->angleDelta().y();
    const int notches = wheelDelta_ / kNotch;
    wheelDelta_ -= notches * kNotch;
    if (notches != 0) {
        step(-notches);
    }
    event->accept();
}

void WheelColumn::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        step(-1);
        break;
    case Qt::Key_Down:
        step(1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void WheelColumn::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void WheelColumn::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

void WheelColumn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double middle = height() / 2.0;
    const ThemeTextStyle& style = AppTheme::current().bodyLarge;
    const int from = static_cast<int>(std::floor(position_ - kVisibleRows));
    const int to = static_cast<int>(std::ceil(position_ + kVisibleRows));
    for (int row = std::max(from, first_); row <= std::min(to, last_); ++row) {
        const double offset = row - position_;
        const double angle = offset * kRowAngle;
        if (std::abs(angle) >= std::numbers::pi / 2 - 0.05) {
            continue; // round the back of the drum
        }
        const bool chosen = std::abs(offset) < 0.5;
        const double y = kDrumRadius * std::sin(angle);
        // Rows fade with their distance from the middle, and out entirely at the edges, so
        // that none is seen cut off.
        const double room = std::clamp((middle - std::abs(y)) / (0.6 * kRowHeight), 0.0, 1.0);
        if (room <= 0) {
            continue;
        }
        // The chosen row of the wheel that takes the keys is in the primary colour.
        QColor colour = row > latest_ ? AppColors::outline
            : chosen                  ? (hasFocus() ? AppColors::primary : AppColors::title)
                                      : AppColors::greyBlue;
        colour.setAlphaF(std::clamp(1.0 - 0.22 * std::abs(offset), 0.0, 1.0) * room);
        QFont font = style.font();
        font.setPixelSize(20);
        font.setWeight(chosen ? QFont::DemiBold : QFont::Medium);
        painter.save();
        painter.translate(width() / 2.0, middle + y);
        painter.scale(1.0, std::cos(angle));
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRectF(-width() / 2.0, -kRowHeight / 2.0, width(), kRowHeight),
            Qt::AlignCenter, label(row));
        painter.restore();
    }
}

} // namespace zorv

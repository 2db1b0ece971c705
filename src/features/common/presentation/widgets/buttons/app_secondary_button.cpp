/*
 * Paints a raised button directly: a rounded theme background, a faint overlay while pressed, and
 * the centred label. Whether it is active depends only on having a press action, which decides the
 * cursor, the colours and whether presses are taken. A left press marks it down, and a release
 * inside the box runs the action through press, which the accessibility layer also calls.
 */
#include "features/common/presentation/widgets/buttons/app_secondary_button.h"

#include "app/theme/app_theme.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"

#include <QMouseEvent>
#include <QPainter>

namespace zorv {

AppSecondaryButton::AppSecondaryButton(Action onPressed, const QString& label, QWidget* parent)
    : QWidget(parent)
    , onPressed_(std::move(onPressed))
    , label_(label)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const auto& style = AppTheme::current().raisedButton;
    setFont(appFont(style.labelPixelSize, style.labelWeight));
    // The cursor follows the press action, so setOnPressed sets it again.
    setCursor(isActive() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void AppSecondaryButton::setOnPressed(Action onPressed)
{
    onPressed_ = std::move(onPressed);
    setCursor(isActive() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void AppSecondaryButton::setLabel(const QString& label)
{
    label_ = label;
    updateGeometry();
    update();
}

QColor AppSecondaryButton::background() const
{
    return isActive() ? QColor(kColour) : AppTheme::current().raisedButton.disabledBackground;
}

QColor AppSecondaryButton::labelColour() const
{
    const auto& style = AppTheme::current().raisedButton;
    return isActive() ? style.label : style.disabledLabel;
}

QSize AppSecondaryButton::sizeHint() const
{
    // The label's advance plus 16 on each side, matching the inset used when painting: a 120-pixel
    // label asks for 152.
    return {QFontMetrics(font()).horizontalAdvance(label_) + 32,
        vPx(AppTheme::current().raisedButton.designHeight)};
}

QSize AppSecondaryButton::minimumSizeHint() const
{
    // A zero minimum width lets a narrow parent squeeze the button below its label.
    return {0, vPx(AppTheme::current().raisedButton.designHeight)};
}

void AppSecondaryButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background());
    const double radius = AppTheme::current().raisedButton.cornerRadius;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    if (down_) {
        // The pressed overlay of a raised button: its label colour, faintly.
        QColor overlay = labelColour();
        overlay.setAlphaF(0.1);
        painter.setBrush(overlay);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    painter.setPen(labelColour());
    painter.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignCenter, label_);
}

void AppSecondaryButton::mousePressEvent(QMouseEvent* event)
{
    // Ignored presses go on to the parent, so an inactive button lets its surroundings react.
    if (!isActive() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    down_ = true;
    update();
}

void AppSecondaryButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!down_ || event->button() != Qt::LeftButton) {
        return;
    }
    down_ = false;
    update();
    // A release outside the box ends the press without running the action.
    if (rect().contains(event->position().toPoint())) {
        press();
    }
}

void AppSecondaryButton::press()
{
    if (onPressed_) {
        const Action action = onPressed_; // it may destroy this button
        action();
    }
}

} // namespace zorv

/*
 * Paints three kinds of thin line. One is a horizontal 1-pixel line in a chosen colour, one a
 * vertical line in the border colour, and one a row of dashes. Each has a fixed thickness and
 * stretches along its length through its size policy. The dashed one works out from its width how
 * many of its kDashes to paint.
 */
#include "features/common/presentation/widgets/app_divider.h"

#include "app/theme/app_colors.h"
#include "utils/format/size_config.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zorv {

AppDivider::AppDivider(QColor colour, QWidget* parent)
    : QWidget(parent)
    , colour_(colour)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AppDivider::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(QRect(0, 0, width(), 1), colour_);
}

AppVerticalDivider::AppVerticalDivider(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void AppVerticalDivider::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(QRect(0, 0, 1, height()), AppColors::border);
}

AppDottedDivider::AppDottedDivider(QColor colour, QWidget* parent)
    : QWidget(parent)
    , colour_(colour)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double AppDottedDivider::pitch() const
{
    return kDashWidth + getH(5);
}

int AppDottedDivider::visibleDashes() const
{
    // ceil also counts a dash cut by the right edge: with a pitch of 10, a width of 95 gives 10.
    // The clamp caps the count at kDashes and keeps a zero width at 0.
    const int fit = static_cast<int>(std::ceil(width() / pitch()));
    return std::clamp(fit, 0, kDashes);
}

void AppDottedDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double step = pitch();
    // A dash that runs past the right edge is clipped by the widget's bounds.
    for (int i = 0; i < visibleDashes(); ++i) {
        painter.fillRect(QRectF(i * step, 0, kDashWidth, 1), colour_);
    }
}

} // namespace zorv

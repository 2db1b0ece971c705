/*
 * Paints the bottom sheet's grab handle as a fixed 36 × 5 bar with no outline, filled in the sheet
 * handle colour.
 */
#include "features/common/presentation/widgets/app_indicator_container.h"

#include "app/theme/app_colors.h"

#include <QPainter>

namespace zorv {

AppIndicatorContainer::AppIndicatorContainer(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(36, 5);
}

void AppIndicatorContainer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::sheetHandle);
    // A radius of 2.5 is half the 5 px height, so each end is a full semicircle.
    painter.drawRoundedRect(QRectF(rect()), 2.5, 2.5);
}

} // namespace zorv

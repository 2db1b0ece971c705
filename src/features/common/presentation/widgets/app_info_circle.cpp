/*
 * Paints the information mark: a filled primary-coloured circle with a white "i" centred in it,
 * made of a round dot over a rounded bar.
 */
#include "features/common/presentation/widgets/app_info_circle.h"

#include "app/theme/app_colors.h"
#include "utils/format/size_config.h"

#include <QPainter>

namespace zorv {

AppInfoCircle::AppInfoCircle(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(kSide, kSide);
}

void AppInfoCircle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::primary);
    painter.drawEllipse(QRectF(rect()));

    // The "i" is a column centred in the circle.
    const double gap = getV(9);
    // The glyph's height is dot, gap and bar; a gap of 9, for example, gives 53, so top is (95 −
    // 53) / 2 = 21.
    const double height = 9 + gap + 35;
    // (95 − 9) / 2 = 43 centres the 9-wide column.
    const double left = (kSide - 9) / 2.0;
    const double top = (kSide - height) / 2.0;
    painter.setBrush(AppColors::white);
    // A radius of 4.5 is half of 9, so the dot is a circle and the bar's ends are round.
    painter.drawRoundedRect(QRectF(left, top, 9, 9), 4.5, 4.5);
    painter.drawRoundedRect(QRectF(left, top + 9 + gap, 9, 35), 4.5, 4.5);
}

} // namespace zorv

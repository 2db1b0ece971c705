/*
 * Builds the white date-picker bottom sheet. The constructor stacks a small top gap, an indicator
 * and the date wheel in a column padded on both sides, and paintEvent draws the sheet with only
 * its top corners rounded. The wheel receives the fixed start date, the program clock's current
 * date and the change action.
 */
#include "features/common/presentation/widgets/app_date_picker_sheet.h"

#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/app_indicator_container.h"
#include "features/common/presentation/widgets/date_wheel/app_date_wheel.h"
#include "features/common/presentation/widgets/design_units.h"
#include "l10n/texts/date_wheel.h"
#include "utils/time/clock.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zorv {

// date_ is set once here, so startDate reports this value however far the wheel is turned later.
AppDatePickerSheet::AppDatePickerSheet(
    std::function<void(const QDateTime&)> onChanged, QWidget* parent)
    : QWidget(parent)
    , date_(QDate(2000, 1, 1), QTime(0, 0), Qt::LocalTime)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    setAccessibleName(localized(texts::kDateSheet));
    // The date comes from Clock::current(), so an installed test clock decides it.
    wheel_ = new AppDateWheel(date_.date(), Clock::current().now().date(), std::move(onChanged));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(hPx(24), 0, hPx(24), 0);
    column->setSpacing(0);
    column->addSpacing(vPx(10));
    column->addWidget(new AppIndicatorContainer, 0, Qt::AlignHCenter);
    column->addWidget(wheel_, 1, Qt::AlignVCenter);
}

void AppDatePickerSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    QPainterPath sheet;
    // Rounded at the top, square at the bottom.
    sheet.addRoundedRect(r, kCornerRadius, kCornerRadius);
    // Added with winding fill, this rect from kCornerRadius down covers the two lower rounded
    // corners; with a height of 263 it spans y 20 to 263, and only the top corners stay rounded.
    sheet.addRect(r.adjusted(0, kCornerRadius, 0, 0));
    sheet.setFillRule(Qt::WindingFill);
    painter.fillPath(sheet, AppColors::white);
}

} // namespace zorv

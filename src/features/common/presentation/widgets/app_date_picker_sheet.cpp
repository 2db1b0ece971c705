#include "features/common/presentation/widgets/app_date_picker_sheet.h"

#include "app/theme/app_colors.h"
#include "app/theme/app_theme.h"
#include "features/common/presentation/widgets/app_indicator_container.h"
#include "features/common/presentation/widgets/design_units.h"
#include "utils/time/clock.h"

#include <QDateTimeEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zorv {

AppDatePickerSheet::AppDatePickerSheet(
    std::function<void(const QDateTime&)> onChanged, QWidget* parent)
    : QWidget(parent)
    , date_(QDate(2000, 1, 1), QTime(0, 0), Qt::LocalTime)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    wheel_ = new QDateTimeEdit;
    wheel_->setObjectName(QStringLiteral("date wheel"));
    wheel_->setDisplayFormat(QStringLiteral("dd.MM.yyyy   HH:mm"));
    wheel_->setAlignment(Qt::AlignCenter);
    wheel_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    QFont font = AppTheme::current().bodyLarge.font();
    font.setPixelSize(28);
    wheel_->setFont(font);
    wheel_->setMinimumHeight(64);
    wheel_->setMaximumDateTime(Clock::current().now());
    wheel_->setDateTime(date_);
    if (onChanged)
        connect(wheel_, &QDateTimeEdit::dateTimeChanged, this, std::move(onChanged));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(hPx(24), 0, hPx(24), hPx(24));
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
    sheet.addRect(r.adjusted(0, kCornerRadius, 0, 0));
    sheet.setFillRule(Qt::WindingFill);
    painter.fillPath(sheet, AppColors::white);
}

} // namespace zorv

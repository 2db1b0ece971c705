/*
 * Builds the date wheel from three WheelColumn drums and keeps them consistent with one another
 * and with the latest date. The constructor settles on a first date, makes the wheels and routes
 * each wheel's stopped signal to wheelStopped. keepWithinLatest narrows the month and day wheels
 * after every change of year or month. wheelStopped reports a date only when it differs from
 * told_, the last one handed out. paintEvent draws the band behind the middle row, under the
 * wheels.
 */
#include "features/common/presentation/widgets/date_wheel/app_date_wheel.h"

#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/date_wheel/wheel_column.h"
#include "l10n/texts/date_wheel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zorv {

namespace {

constexpr int kBandInset = 12; // the band reaches this far beyond the outer wheels
constexpr int kBandRadius = 8;

// The month is clamped into 1..12 before the table is indexed, so the index always runs from 0 to
// 11.
QString monthName(int month)
{
    return localized(texts::kMonths[std::clamp(month, 1, 12) - 1]);
}

} // namespace

AppDateWheel::AppDateWheel(
    QDate start, QDate latest, std::function<void(const QDateTime&)> onChanged, QWidget* parent)
    : QWidget(parent)
    , latest_(latest)
    , onChanged_(std::move(onChanged))
{
    setObjectName(QStringLiteral("date wheel"));
    // A start after latest is pulled back to it: start 2025-03-10 with latest 2024-12-31 begins at
    // 2024-12-31.
    const QDate first = std::min(start, latest);
    // Seeded with the first date, so a wheel that comes to rest without changing the date reports
    // nothing.
    told_ = first;
    // This range is only the first month's length; keepWithinLatest resets it whenever the month
    // or year moves.
    day_ = new WheelColumn({.first = 1,
        .last = first.daysInMonth(),
        .value = first.day(),
        .name = texts::kWheelDay,
        .width = 72});
    month_ = new WheelColumn({.first = 1,
        .last = 12,
        .value = first.month(),
        .label = &monthName,
        .name = texts::kWheelMonth,
        .width = 180});
    // The year wheel starts at kFirstYear, or earlier when the first date is earlier: a first date
    // in 1885 gives years 1885 to latest's year.
    year_ = new WheelColumn({.first = std::min(kFirstYear, first.year()),
        .last = latest.year(),
        .value = first.year(),
        .name = texts::kWheelYear,
        .width = 104});
    day_->setObjectName(QStringLiteral("day wheel"));
    month_->setObjectName(QStringLiteral("month wheel"));
    year_->setObjectName(QStringLiteral("year wheel"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addStretch(1);
    for (WheelColumn* wheel : {day_, month_, year_}) {
        row->addWidget(wheel);
        // The row the signal carries is dropped: wheelStopped reads all three wheels through
        // date().
        connect(wheel, &WheelColumn::stopped, this, [this] { wheelStopped(); });
    }
    row->addStretch(1);
    // Applies latest's limits before the first paint, so months and days past latest are faded
    // from the start.
    keepWithinLatest();
}

QDate AppDateWheel::date() const
{
    return QDate(year_->value(), month_->value(), day_->value());
}

// Example with latest 2024-06-15: on year 2024 and month 6, months 7 to 12 and days 16 to 30 fade.
// On 2023 and month 2, no month is capped, days run 1 to 28 and the day cap of 31 fades nothing.
// setLatest changes the month value at once, even while the animation still runs. The day range is
// therefore taken from the month the wheel turns back to.
void AppDateWheel::keepWithinLatest()
{
    const bool latestYear = year_->value() == latest_.year();
    month_->setLatest(latestYear ? latest_.month() : 12);
    const bool latestMonth = latestYear && month_->value() == latest_.month();
    // Day 1 always makes a valid date, whatever the day wheel holds.
    day_->setRange(1, QDate(year_->value(), month_->value(), 1).daysInMonth());
    day_->setLatest(latestMonth ? latest_.day() : 31);
}

void AppDateWheel::wheelStopped()
{
    // A wheel that comes to rest may leave another past the latest date or past the end of
    // the month: those turn back, and the date told is the one they turn to.
    keepWithinLatest();
    // value() is each wheel's target row, so the date told is the one the wheels turn back to,
    // even while they are still moving.
    const QDate now = date();
    if (now == told_) {
        return;
    }
    told_ = now;
    // Without a change action, told_ is still updated, so later rests compare against it.
    if (onChanged_) {
        onChanged_(QDateTime(now, QTime(0, 0), Qt::LocalTime));
    }
}

void AppDateWheel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The band runs from the day wheel's left edge to the year wheel's right edge, one row high
    // and centred on the wheels' middle. The child wheels paint over it.
    const int left = day_->geometry().left() - kBandInset;
    const int right = year_->geometry().right() + kBandInset;
    const double middle = day_->geometry().center().y() + 0.5;
    QPainterPath band;
    band.addRoundedRect(
        QRectF(left, middle - WheelColumn::kRowHeight / 2.0, right - left, WheelColumn::kRowHeight),
        kBandRadius, kBandRadius);
    painter.fillPath(band, AppColors::selectedRow);
}

} // namespace zorv

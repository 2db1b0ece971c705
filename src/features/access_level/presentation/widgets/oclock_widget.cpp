/*
 * Shows the local time as three boxed two-digit values with unit captions. The time is read at
 * construction, on each show, and then every second through a self-rescheduling timer on the
 * program clock. Hiding or destroying the widget cancels the pending timer, so only a visible
 * clock keeps ticking. Unit captions are set at construction and again on each locale change
 * event.
 */
#include "features/access_level/presentation/widgets/oclock_widget.h"

#include "features/common/presentation/widgets/access_keyboard.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "l10n/texts/access.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorv {

OclockWidget::OclockWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OclockWidget"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(hPx(12));
    // One cell per part, in hours, minutes, seconds order, matching the parts array in readTime.
    for (int i = 0; i < 3; ++i) {
        auto* cell = new QWidget;
        auto* column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(vPx(2));
        values_[i] = new AppBlackText(
            QStringLiteral("00"), {.alignment = Qt::AlignCenter, .weight = 700, .size = 28});
        units_[i] = new AppBlackText({}, {.alignment = Qt::AlignCenter, .weight = 500, .size = 14});
        column->addWidget(values_[i]);
        column->addWidget(units_[i]);
        // Stretch factor 1 on each box gives the three boxes equal width.
        row->addWidget(new AccessButtonBg(cell, vPx(84), 10), 1);
    }
    retranslate();
    readTime();
}

OclockWidget::~OclockWidget()
{
    stop();
}

QString OclockWidget::shownTime() const
{
    return values_[0]->text() + QLatin1Char(':') + values_[1]->text() + QLatin1Char(':')
        + values_[2]->text();
}

void OclockWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A set clock_ means a timer chain is already running, so a second show starts none.
    if (!clock_) {
        clock_ = &Clock::current();
        // Reading again on show keeps a clock that was hidden for a while from displaying old
        // digits for its first second.
        readTime();
        schedule();
    }
}

void OclockWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    stop();
}

void OclockWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only a LocaleChange relabels the units; other change events just pass to the base class.
    if (event->type() == QEvent::LocaleChange) {
        retranslate();
    }
}

void OclockWidget::readTime()
{
    // Reads Clock::current() rather than clock_, so it also works from the constructor before any
    // show.
    const QTime now = Clock::current().now().time();
    const int parts[3] = {now.hour(), now.minute(), now.second()};
    for (int i = 0; i < 3; ++i) {
        // Each part is padded to two digits: 9 minutes shows as 09.
        values_[i]->setText(QStringLiteral("%1").arg(parts[i], 2, 10, QLatin1Char('0')));
    }
}

void OclockWidget::schedule()
{
    timer_ = clock_->schedule(std::chrono::seconds(1), [this] {
        // The fired id is cleared before rescheduling, so stop() never cancels a timer that has
        // already run.
        timer_ = 0;
        readTime();
        schedule();
    });
}

void OclockWidget::stop()
{
    if (clock_ && timer_) {
        clock_->cancel(timer_);
    }
    timer_ = 0;
    clock_ = nullptr;
}

void OclockWidget::retranslate()
{
    units_[0]->setText(localized(texts::kHoursUnit));
    units_[1]->setText(localized(texts::kMinutesUnit));
    units_[2]->setText(localized(texts::kSecondsShort));
}

} // namespace zorv

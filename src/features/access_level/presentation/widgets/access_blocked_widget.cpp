/*
 * Draws the lock-out overlay and counts its seconds down on the program clock. The countdown runs
 * only while the widget is visible. showEvent starts a one-second timer, and each tick takes a
 * second off, rewrites the line and schedules the next tick until zero. hideEvent and destruction
 * cancel the pending timer. restart reloads the count for a new lock-out and starts the timer at
 * once only if the overlay is already visible.
 */
#include "features/access_level/presentation/widgets/access_blocked_widget.h"

#include "app/language_provider.h"
#include "app/theme/app_colors.h"
#include "features/access_level/presentation/bloc/access_bloc.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "l10n/texts/access.h"

#include <QPainter>
#include <QVBoxLayout>

namespace zorv {

AccessBlockedWidget::AccessBlockedWidget(int secondsLeft, QWidget* parent)
    : QWidget(parent)
    , secondsLeft_(secondsLeft > 0 ? secondsLeft : kLockOutSeconds)
{
    setObjectName(QStringLiteral("AccessBlockedWidget"));
    line_ = new AppWhiteText({}, {.alignment = Qt::AlignCenter, .weight = 600, .size = 24});
    line_->setObjectName(QStringLiteral("lockOutCountdown"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(hPx(24), 0, hPx(24), vPx(48));
    column->addStretch(1);
    column->addWidget(line_);
    // The line is rebuilt when the language changes, keeping the current seconds.
    followLanguage(line_, [this] { line_->setText(text()); });
}

AccessBlockedWidget::~AccessBlockedWidget()
{
    stop();
}

void AccessBlockedWidget::restart(int secondsLeft)
{
    // Cancelling first keeps at most one tick chain running.
    stop();
    secondsLeft_ = secondsLeft > 0 ? secondsLeft : kLockOutSeconds;
    line_->setText(text());
    if (isVisible()) {
        clock_ = &Clock::current();
        timer_ = clock_->schedule(std::chrono::seconds(1), [this] { tick(); });
    }
}

QString AccessBlockedWidget::text() const
{
    // The minutes are always written as 00 and the seconds padded to two digits: 7 seconds left
    // shows as 00:07.
    return localized(texts::kWaitTime) + QStringLiteral(" 00:")
        + QStringLiteral("%1").arg(secondsLeft_, 2, 10, QLatin1Char('0')) + QStringLiteral(" ")
        + localized(texts::kSecondsShort);
}

QString AccessBlockedWidget::shownText() const
{
    return line_->text();
}

void AccessBlockedWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor blue = AppColors::primary;
    blue.setAlphaF(0.4);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    painter.drawRoundedRect(QRectF(rect()), 16, 16);
}

void AccessBlockedWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // clock_ doubles as the running flag, so a repeat show while the timer runs starts no second
    // chain.
    if (!clock_) {
        clock_ = &Clock::current();
        timer_ = clock_->schedule(std::chrono::seconds(1), [this] { tick(); });
    }
}

void AccessBlockedWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    stop();
}

void AccessBlockedWidget::tick()
{
    // The fired timer's id is forgotten first, so stop() does not cancel a timer that has already
    // run.
    timer_ = 0;
    if (secondsLeft_ > 0) {
        --secondsLeft_;
        line_->setText(text());
    }
    // At zero no further tick is scheduled, and the line stays at 00:00.
    if (secondsLeft_ > 0) {
        timer_ = clock_->schedule(std::chrono::seconds(1), [this] { tick(); });
    }
}

void AccessBlockedWidget::stop()
{
    if (clock_ && timer_) {
        clock_->cancel(timer_);
    }
    timer_ = 0;
    clock_ = nullptr;
}

} // namespace zorv

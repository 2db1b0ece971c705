/*
 * Provides the progress icon for each kind. SyncProgressStatusWidget swaps a single child icon as
 * the status changes. It uses SyncBusyCircle, a looping animated arc, for a kind in progress and
 * an SVG picture for each other status.
 */
#include "features/sync/presentation/sync_progress_status_widget.h"

#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/design_units.h"
#include "utils/image/to_image_extention.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSvgWidget>
#include <QVariantAnimation>

namespace zorv {

namespace {
constexpr int kIconSize = 24;
}

SyncBusyCircle::SyncBusyCircle(int diameter, QWidget* parent)
    : QWidget(parent)
    , diameter_(diameter)
    , animation_(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("SyncBusyCircle"));
    setFixedSize(diameter, diameter);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(1200);
    // A loop count of -1 repeats forever. The animation runs only while the circle is shown,
    // because the show and hide events start and stop it.
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        turn_ = v.toDouble();
        update();
    });
}

void SyncBusyCircle::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    animation_->start();
}

void SyncBusyCircle::hideEvent(QHideEvent* event)
{
    animation_->stop();
    QWidget::hideEvent(event);
}

void SyncBusyCircle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is a tenth of the diameter and at least 2 pixels; a diameter of 30 gives 3.
    const double stroke = std::max(2.0, diameter_ / 10.0);
    QPen pen(AppColors::primary, stroke, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    const QRectF box = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    // A 270-degree arc whose start moves clockwise with turn_, making one full turn per loop.
    const int start = static_cast<int>(-turn_ * 360 * 16);
    painter.drawArc(box, start, 270 * 16);
}

SyncProgressStatusWidget::SyncProgressStatusWidget(CompletionStatus status, QWidget* parent)
    : QWidget(parent)
    , status_(status)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // status_ is already set here, but icon_ is still null, so setStatus builds the first icon.
    setStatus(status);
}

QSize SyncProgressStatusWidget::sizeHint() const
{
    return {hPx(kIconSize), hPx(kIconSize)};
}

void SyncProgressStatusWidget::setStatus(CompletionStatus status)
{
    // A repeated status keeps the current icon, so a busy circle is not rebuilt and its turn does
    // not restart.
    if (icon_ && status == status_) {
        return;
    }
    status_ = status;
    // Deleting the old icon also takes it out of the layout before the new one is added.
    delete icon_;
    const int side = hPx(kIconSize);
    switch (status) {
    case CompletionStatus::done:
        icon_ = ToImageExtention::toSvgAsset(QStringLiteral("assets/icons/sync_success.svg"));
        break;
    case CompletionStatus::failed:
        icon_ = ToImageExtention::toSvgAsset(QStringLiteral("assets/icons/sync_error.svg"));
        break;
    case CompletionStatus::inProgress:
        icon_ = new SyncBusyCircle(side);
        break;
    case CompletionStatus::initial:
        icon_ = ToImageExtention::toSvgAsset(QStringLiteral("assets/icons/arrow_forward.svg"));
        break;
    }
    icon_->setFixedSize(side, side);
    layout()->addWidget(icon_);
    setFixedSize(side, side);
}

} // namespace zorv

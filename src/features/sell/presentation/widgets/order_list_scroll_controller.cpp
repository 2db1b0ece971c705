/*
 * Runs an animated vertical scroll for one attached list. animateTo records the target, stops any
 * move still running, then starts a QVariantAnimation parented to the list. The animation writes
 * each eased value straight into the list's vertical scroll bar.
 */
#include "features/sell/presentation/widgets/order_list_scroll_controller.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

namespace zorv {

OrderListScrollController::OrderListScrollController(QObject* parent)
    : QObject(parent)
{ }

void OrderListScrollController::attach(QAbstractScrollArea* list)
{
    list_ = list;
}

void OrderListScrollController::animateTo(
    int offset, std::chrono::milliseconds duration, QEasingCurve curve)
{
    // Recorded before the list check, so lastTarget reports the request even when no list is
    // attached or the list is gone.
    lastTarget_ = offset;
    if (animation_) {
        animation_->stop();
        animation_->deleteLater();
    }
    if (!list_) {
        return;
    }
    QScrollBar* bar = list_->verticalScrollBar();
    auto* animation = new QVariantAnimation(list_);
    animation->setStartValue(bar->value());
    animation->setEndValue(offset);
    animation->setDuration(static_cast<int>(duration.count()));
    animation->setEasingCurve(curve);
    connect(animation, &QVariantAnimation::valueChanged, bar,
        [bar](const QVariant& value) { bar->setValue(value.toInt()); });
    animation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace zorv

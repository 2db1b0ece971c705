#include "features/common/presentation/widgets/virtual_keyboard/macbook_key.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/async/spawn.h"
#include "app/theme/app_colors.h"
#include "utils/time/clock.h"

namespace zorv {

MacbookKey::MacbookKey(QWidget* label, std::function<void()> action, QWidget* parent)
    : QWidget(parent)
    , label_(label)
    , action_(std::move(action))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_, 0, Qt::AlignCenter);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, AppColors::white);
    palette.setColor(QPalette::Text, AppColors::white);
    label_->setPalette(palette);
}

void MacbookKey::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, AppColors::virtualKeyTop);
    gradient.setColorAt(1, AppColors::virtualKeyBottom);
    QPainterPath face;
    face.addRoundedRect(QRectF(rect()), 5, 5);
    painter.fillPath(face, gradient);
}

void MacbookKey::press()
{
    const auto action = action_; // it may remove the key
    if (action)
        action();
}

void MacbookKey::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    released_ = false;
    // Through spawn: an error of the action, at once or on a repeat, is reported, not lost.
    spawn(checkWhile());
}

void MacbookKey::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        release();
}

bool MacbookKey::event(QEvent* event)
{
    // A press that ends without a pointer-up (the grab is taken away, the
    // window loses the mouse) counts as a release, so no repeat runs on.
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::TouchCancel)
        release();
    return QWidget::event(event);
}

void MacbookKey::hideEvent(QHideEvent* event)
{
    release();
    QWidget::hideEvent(event);
}

void MacbookKey::release()
{
    released_ = true;
}

QCoro::Task<> MacbookKey::checkWhile()
{
    QPointer<MacbookKey> self(this);
    // The action may remove the key (a return that closes its dialog): it
    // runs from a copy and the key is looked at afresh after every call.
    const auto action = action_;
    update();
    action();
    co_await delay(kFirstRepeat);
    if (!self || self->released_)
        co_return;
    while (self && !self->released_) {
        action();
        co_await delay(kRepeatEvery);
    }
}

} // namespace zorv

#include "features/common/presentation/widgets/bouncing_scroll.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEasingCurve>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QScrollEvent>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace zorv {

namespace {

constexpr double kResistance = 0.5; // share of a drag past an end that the content follows
constexpr int kWheelPullPerNotch = 36; // logical pixels
constexpr int kMaxWheelPull = 72;
constexpr int kWheelBounceMs = 450;
constexpr int kSpringBackMs = 350;

// The bounce of one scroll area. It watches the viewport and everything inside it: a press
// lands on the element under it (an entry that reacts to taps), and the drag that follows
// goes to that element, not to the viewport. The content is pulled past an end through the
// overshoot a scroll area takes from a scroller (its viewport moves by it).
class Bounce : public QObject {
public:
    explicit Bounce(QAbstractScrollArea* area)
        : QObject(area)
        , area_(area)
        , animation_(new QVariantAnimation(this))
    {
        animation_->setStartValue(0.0);
        animation_->setEndValue(1.0);
        connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& t) { overshoot(at(t.toDouble())); });
        connect(animation_, &QVariantAnimation::finished, this, [this] { overshoot(0); });
        follow(area_->viewport());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded:
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
                follow(child);
            }
            return false;
        case QEvent::MouseButtonPress:
            return press(static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            return move(watched, static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            return release(static_cast<QMouseEvent*>(event));
        case QEvent::Wheel:
            // Seen once, where it arrives after the elements inside have let it through.
            return watched == area_->viewport() && wheel(static_cast<QWheelEvent*>(event));
        default:
            return false;
        }
    }

private:
    void follow(QWidget* widget)
    {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>()) {
            child->installEventFilter(this);
        }
    }

    bool press(const QMouseEvent* event)
    {
        if (event->button() != Qt::LeftButton) {
            return false;
        }
        pressed_ = true;
        dragging_ = false;
        pressedAt_ = event->globalPosition();
        return false; // the element under it takes the press
    }

    bool move(QObject* watched, const QMouseEvent* event)
    {
        if (!pressed_) {
            return false; // a hover
        }
        const double dy = event->globalPosition().y() - pressedAt_.y();
        if (!dragging_) {
            if (std::abs(dy) <= QApplication::startDragDistance()) {
                return false;
            }
            dragging_ = true;
            animation_->stop();
            startValue_ = area_->verticalScrollBar()->value() - current_ / kResistance;
            dragFrom_ = dy;
            // The press is the drag's: the element that took it lets it go without a tap, as
            // at a release far outside it.
            if (auto* pressed = qobject_cast<QWidget*>(watched)) {
                QMouseEvent letGo(QEvent::MouseButtonRelease, QPointF(-1e6, -1e6),
                    QPointF(-1e6, -1e6), Qt::LeftButton, Qt::NoButton, event->modifiers());
                lettingGo_ = true; // this release passes here too, and ends no drag
                QCoreApplication::sendEvent(pressed, &letGo);
                lettingGo_ = false;
            }
        }
        drag(dy - dragFrom_);
        return true;
    }

    bool release(const QMouseEvent* event)
    {
        if (event->button() != Qt::LeftButton || !pressed_ || lettingGo_) {
            return false;
        }
        pressed_ = false;
        if (!dragging_) {
            return false;
        }
        dragging_ = false;
        run(current_, 0, kSpringBackMs);
        return true;
    }

    bool wheel(const QWheelEvent* event)
    {
        const int turn = event->angleDelta().y();
        const QScrollBar* bar = area_->verticalScrollBar();
        const bool pastTop = turn > 0 && bar->value() <= bar->minimum();
        const bool pastBottom = turn < 0 && bar->value() >= bar->maximum();
        if (!pastTop && !pastBottom) {
            return false; // it scrolls as usual
        }
        if (!dragging_) {
            // A turn during a bounce pulls again from where the content stands.
            const double pull = std::clamp(
                turn * kWheelPullPerNotch / 120.0, -double(kMaxWheelPull), double(kMaxWheelPull));
            run(current_, pull, kWheelBounceMs);
        }
        return true;
    }

    // The content follows a drag of dy (down positive) from where the drag began: it scrolls
    // within the range and, past an end, moves on at the resistance's share.
    void drag(double dy)
    {
        QScrollBar* bar = area_->verticalScrollBar();
        const double wanted = startValue_ - dy;
        double past = 0;
        if (wanted < bar->minimum()) {
            past = wanted - bar->minimum();
        } else if (wanted > bar->maximum()) {
            past = wanted - bar->maximum();
        }
        bar->setValue(static_cast<int>(std::lround(wanted - past)));
        overshoot(-past * kResistance);
    }

    // A bounce from `from` out to `pull` and back to rest; with no pull, a spring back.
    void run(double from, double pull, int ms)
    {
        animation_->stop();
        from_ = from;
        pull_ = pull;
        animation_->setDuration(ms);
        animation_->start();
    }

    // Where the content stands at a point of the running bounce: out quickly to the pull,
    // back slowly to rest.
    double at(double t) const
    {
        static const QEasingCurve out(QEasingCurve::OutCubic);
        static const QEasingCurve back(QEasingCurve::InOutCubic);
        if (pull_ == 0) {
            return from_ * (1.0 - out.valueForProgress(t));
        }
        return t < 0.25 ? from_ + (pull_ - from_) * out.valueForProgress(t / 0.25)
                        : pull_ * (1.0 - back.valueForProgress((t - 0.25) / 0.75));
    }

    // Moves the content by pull (down positive) from where it would stand.
    void overshoot(double pull)
    {
        current_ = pull;
        const QPointF position(
            area_->horizontalScrollBar()->value(), area_->verticalScrollBar()->value());
        QScrollEvent event(position, QPointF(0, -std::round(pull)), QScrollEvent::ScrollUpdated);
        QCoreApplication::sendEvent(area_, &event);
    }

    QAbstractScrollArea* area_;
    QVariantAnimation* animation_;
    bool pressed_ = false;
    bool dragging_ = false;
    bool lettingGo_ = false;
    QPointF pressedAt_;
    double dragFrom_ = 0;
    double startValue_ = 0;
    double from_ = 0;
    double pull_ = 0;
    double current_ = 0; // the content's pull now, down positive
};

} // namespace

void makeBouncing(QAbstractScrollArea* area)
{
    new Bounce(area);
}

} // namespace zorv

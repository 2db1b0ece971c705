#include "features/common/presentation/widgets/buttons/app_scale_transition.h"

#include "features/common/presentation/widgets/keyboard_walk.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace zorv {

// Draws its widget scaled about the widget's centre, and the focus frame over it while it has
// the keyboard focus. Disabled at full size without focus, so an element at rest paints
// straight to the screen.
class ScaleEffect : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

    void setScale(double scale)
    {
        scale_ = scale;
        setEnabled(scale_ < 1.0 || framed_);
        update();
    }
    void setFramed(bool framed)
    {
        framed_ = framed;
        setScale(scale_);
    }

protected:
    void draw(QPainter* painter) override
    {
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
        const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->translate(centre);
        painter->scale(scale_, scale_);
        painter->translate(-centre);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
        if (framed_) {
            paintFocusFrame(*painter, sourceBoundingRect(Qt::LogicalCoordinates));
        }
    }

private:
    double scale_ = 1.0;
    bool framed_ = false;
};

AppScaleTransition::AppScaleTransition(QWidget* child, Actions actions, QWidget* parent)
    : QWidget(parent)
    , child_(child)
    , actions_(std::move(actions))
    , effect_(new ScaleEffect(this))
    , animation_(new QVariantAnimation(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child_) {
        // Presses on the child's plain parts reach this box because they
        // ignore the mouse; a child that reacts itself keeps its own presses.
        layout->addWidget(child_);
    }
    setGraphicsEffect(effect_);
    effect_->setScale(scale_);

    connect(animation_, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { setScale(value.toDouble()); });

    longPressTimer_.setCallback([this] { longPress(); });
    singleTapTimer_.setCallback([this] { run(actions_.onTap); });
}

AppScaleTransition::~AppScaleTransition() = default;

void AppScaleTransition::run(const Action& action)
{
    if (action) {
        const Action copy = action; // the action may destroy its owner
        copy();
    }
}

void AppScaleTransition::setScale(double value)
{
    scale_ = value;
    effect_->setScale(value);
}

void AppScaleTransition::runTo(double target)
{
    animation_->stop();
    const double distance = std::abs(target - scale_);
    if (distance <= 0.0) {
        return;
    }
    // The full range always takes the same time; part of the way, its share.
    const int ms
        = static_cast<int>(std::lround(kDurationMs * distance / (kUpperBound - kLowerBound)));
    animation_->setStartValue(scale_);
    animation_->setEndValue(target);
    animation_->setDuration(std::max(ms, 1));
    animation_->start();
}

void AppScaleTransition::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        runTo(kUpperBound); // every tappable element grows in when first shown
    }
}

void AppScaleTransition::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (pressed_) {
        tapCancel();
    }
}

void AppScaleTransition::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    effect_->setFramed(true);
}

void AppScaleTransition::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    effect_->setFramed(false);
}

void AppScaleTransition::keyPressEvent(QKeyEvent* event)
{
    // Space, and Enter where no shortcut of the screen took it first, press the focused element.
    const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
        || event->key() == Qt::Key_Enter;
    if (!press || (event->modifiers() & ~Qt::KeypadModifier)
        || !(actions_.onTap || actions_.onDoubleTap || actions_.onLongPress)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat()) {
        return; // a held key is one press
    }
    if (actions_.onTap) {
        run(actions_.onTap);
    } else if (actions_.onDoubleTap) {
        run(actions_.onDoubleTap);
    } else {
        run(actions_.onLongPress);
    }
}

void AppScaleTransition::tapDown(QPointF at)
{
    pressed_ = true;
    downAt_ = at;
    runTo(kLowerBound);
    if (actions_.onLongPress) {
        longPressTimer_.start(std::chrono::milliseconds(kLongPressMs));
    }
}

void AppScaleTransition::tapCancel()
{
    pressed_ = false;
    longPressTimer_.stop();
    runTo(kUpperBound);
}

void AppScaleTransition::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    tapDown(event->position());
}

void AppScaleTransition::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The toolkit reports the second press of a quick pair here, not as a press.
    mousePressEvent(event);
}

void AppScaleTransition::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_) {
        return;
    }
    const QPointF moved = event->position() - downAt_;
    if (moved.manhattanLength() > QApplication::startDragDistance()
        || !rect().contains(event->position().toPoint())) {
        tapCancel();
    }
}

void AppScaleTransition::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_) {
        return;
    }
    pressed_ = false;
    longPressTimer_.stop();
    runTo(kUpperBound);
    if (!rect().contains(event->position().toPoint())) {
        return;
    }
    tap();
}

void AppScaleTransition::longPress()
{
    tapCancel();
    run(actions_.onLongPress);
}

void AppScaleTransition::tap()
{
    if (!actions_.onDoubleTap) {
        run(actions_.onTap);
        return;
    }
    if (singleTapTimer_.isActive()) {
        singleTapTimer_.stop();
        run(actions_.onDoubleTap);
        return;
    }
    // With a double-tap action a single tap is only known once the second
    // one has failed to come.
    singleTapTimer_.start(
        std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval()));
}

} // namespace zorv

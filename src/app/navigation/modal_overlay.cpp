/*
 * Covers its parent with a barrier and shows one content widget over it, driven by a progress
 * value from 0 to 1. The value dims the barrier in paintEvent, and it either fades the content
 * (centre) or slides it in from an edge (bottom, end) through setProgress and place. enter() sizes
 * and shows the overlay and then runs the animation forwards. leave() blocks input, runs the
 * animation backwards and deletes the overlay at the end. An event filter re-places the content
 * when its layout changes, and the mouse handlers turn a left click on the barrier into
 * barrierTapped.
 */
#include "app/navigation/modal_overlay.h"

#include "app/language_provider.h"
#include "l10n/texts/common.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace zorv {

ModalOverlay::ModalOverlay(QWidget* content, OverlayOptions options, QWidget* parent)
    : QWidget(parent)
    , content_(content)
    , options_(options)
{
    // Lets the overlay itself hold focus when the content has nothing to take it (takeFocus, and
    // the empty case of focusNextPrevChild).
    setFocusPolicy(Qt::StrongFocus);
    // What a tap on the barrier does, in the language of the moment: the language can change
    // inside an open dialog (the settings).
    followLanguage(this, [this] { setAccessibleName(localized(texts::kClose)); });
    // As a child, the content is drawn above the barrier, and presses on it stay off the overlay's
    // mouse handlers.
    content_->setParent(this);
    content_->installEventFilter(this);
    animation_ = new QVariantAnimation(this);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    // enter() and leave() skip the animation entirely when this count is not positive.
    animation_->setDuration(static_cast<int>(options_.transition.count()));
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& v) { setProgress(v.toDouble()); });
}

void ModalOverlay::enter()
{
    setGeometry(parentWidget()->rect());
    // With no transition the overlay appears fully shown at once; otherwise the first frame starts
    // from nothing.
    setProgress(options_.transition.count() > 0 ? 0.0 : 1.0);
    show();
    raise();
    content_->show();
    place();
    if (options_.transition.count() > 0) {
        animation_->setDirection(QAbstractAnimation::Forward);
        animation_->start();
    }
}

void ModalOverlay::leave()
{
    // A second call would connect finished to deleteLater again, so repeated calls are ignored.
    if (leaving_) {
        return;
    }
    leaving_ = true;
    // From here on, clicks pass through the barrier to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    if (content_) {
        content_->setEnabled(false); // no input while it goes
    }
    // With nothing to animate, the overlay goes on the next pass of the event loop.
    if (options_.transition.count() <= 0 || !isVisible()) {
        deleteLater();
        return;
    }
    connect(animation_, &QVariantAnimation::finished, this, &QObject::deleteLater);
    animation_->setDirection(QAbstractAnimation::Backward);
    // If the entering run is still going, the reversed animation carries on from the current
    // progress instead of jumping to 1.
    if (animation_->state() != QAbstractAnimation::Running) {
        animation_->start();
    }
}

void ModalOverlay::takeFocus()
{
    QWidget* focused = window()->focusWidget();
    // Focus already inside the content, on the content itself or on a descendant, is left where it
    // is.
    if (focused && content_ && (focused == content_ || content_->isAncestorOf(focused))) {
        return;
    }
    setFocus(Qt::PopupFocusReason);
}

void ModalOverlay::place()
{
    if (!content_) {
        return;
    }
    const QRect area = rect();
    // The size is the larger of the two hints, falling back to the current size when invalid, and
    // is capped by the overlay. minimumSize wins over that cap: a hint of 800x600 in a 1024x500
    // area gives 800x500.
    QSize hint = content_->sizeHint().expandedTo(content_->minimumSizeHint());
    if (!hint.isValid()) {
        hint = content_->size();
    }
    hint = hint.boundedTo(area.size()).expandedTo(content_->minimumSize());
    QRect target;
    switch (options_.placement) {
    case OverlayOptions::Placement::centre:
        target = QRect(QPoint(0, 0), hint);
        target.moveCenter(area.center());
        break;
    case OverlayOptions::Placement::bottom: {
        // A bottom sheet spans the full width. Its height is not capped by the area, and it sits
        // (1 - progress) * h below its resting place: h = 400 at progress 0.25 moves it 300 px
        // down.
        const int h = content_->hasHeightForWidth() ? content_->heightForWidth(area.width())
                                                    : hint.height();
        target = QRect(0, area.height() - h, area.width(), h);
        target.translate(0, static_cast<int>((1.0 - progress_) * h));
        break;
    }
    case OverlayOptions::Placement::end:
        // Full height against the right edge, pushed right by (1 - progress) of its width until
        // fully shown.
        target = QRect(area.width() - hint.width(), 0, hint.width(), area.height());
        target.translate(static_cast<int>((1.0 - progress_) * hint.width()), 0);
        break;
    }
    content_->setGeometry(target);
}

void ModalOverlay::setProgress(double t)
{
    progress_ = std::clamp(t, 0.0, 1.0);
    // Centre content fades through an opacity effect; other placements move, so they are placed
    // again on every step.
    if (content_ && options_.placement == OverlayOptions::Placement::centre) {
        if (progress_ < 1.0) {
            auto* effect = qobject_cast<QGraphicsOpacityEffect*>(content_->graphicsEffect());
            if (!effect) {
                // The effect is made on the first frame below 1 and reused until the transition
                // ends.
                effect = new QGraphicsOpacityEffect(content_);
                content_->setGraphicsEffect(effect);
            }
            effect->setOpacity(progress_);
        } else {
            // Effects cost every repaint: only while the transition runs.
            content_->setGraphicsEffect(nullptr);
        }
    } else {
        place();
    }
    update();
}

void ModalOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor barrier = options_.barrier;
    // The barrier colour's own alpha scales with progress: alpha 0.5 at progress 0.5 paints at
    // 0.25.
    barrier.setAlphaF(barrier.alphaF() * progress_);
    painter.fillRect(rect(), barrier);
}

void ModalOverlay::mousePressEvent(QMouseEvent* event)
{
    // Presses inside the content are the content's; what reaches here fell on the barrier.
    pressedOnBarrier_ = event->button() == Qt::LeftButton;
    // Accepting keeps the press from reaching the widgets under the overlay.
    event->accept();
}

void ModalOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A tap needs a left press on the barrier and a release on the barrier too. A drag that ends
    // over the content or outside the overlay does not count.
    const bool tapped = pressedOnBarrier_ && rect().contains(event->position().toPoint())
        && !(content_ && content_->geometry().contains(event->position().toPoint()));
    pressedOnBarrier_ = false;
    // Only the signal goes out; dismissing is up to whoever listens.
    if (tapped && options_.barrierDismissible && !leaving_) {
        emit barrierTapped();
    }
}

bool ModalOverlay::focusNextPrevChild(bool next)
{
    // Tab never leaves the overlay: cycle through the content's focusable widgets.
    QList<QWidget*> chain;
    // Walks the focus chain once around, from the overlay back to itself. It keeps only
    // descendants that are visible, enabled and reachable by Tab.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus)) {
            chain.append(w);
        }
    }
    // Returning true here, as below, stops Qt from moving focus out of the overlay.
    if (chain.isEmpty()) {
        setFocus(Qt::TabFocusReason);
        return true;
    }
    const int current = chain.indexOf(window()->focusWidget());
    int index;
    if (current < 0) {
        // Focus outside the content starts the cycle at the first widget for Tab, or at the last
        // for Shift+Tab.
        index = next ? 0 : static_cast<int>(chain.size()) - 1;
    } else {
        // Adding the size before the modulo keeps the index non-negative: with 3 widgets and focus
        // on the first, Shift+Tab gives (0 - 1 + 3) % 3 = 2.
        index = (current + (next ? 1 : -1) + static_cast<int>(chain.size()))
            % static_cast<int>(chain.size());
    }
    chain[index]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_ && event->type() == QEvent::LayoutRequest) {
        // A changed size hint of the content reaches here as a layout request. The event still
        // goes on to the base filter below.
        place();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zorv

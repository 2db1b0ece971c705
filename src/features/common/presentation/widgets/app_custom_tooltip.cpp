/*
 * Provides a tooltip that wraps a child widget and shows a bubble above or below it, on mouse
 * hover or on a long press by touch or pen. TooltipHoverRouter, one application event filter,
 * works out which tooltip region each mouse is over and forwards enters and exits. It also feeds
 * every press and release to the tooltips. Each tooltip fades its bubble with a QVariantAnimation,
 * and its status decides when the TooltipOverlay, a child of the window placed by tooltipPosition,
 * is built and torn down. A shared list of opened tooltips lets a newly hovered tooltip dismiss
 * another hovered by the same mouse alone.
 */
#include "features/common/presentation/widgets/app_custom_tooltip.h"

#include "app/accessibility/accessible_components.h"
#include "app/theme/app_colors.h"

#include "features/common/presentation/widgets/triangle_painter.h"

#include <QApplication>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointingDevice>
#include <QTextDocument>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace zorv {

// Returns the bubble's top-left in overlay coordinates. Vertically, the side that fits wins, and
// preferBelow settles it when both sides fit or neither does. Horizontally, the bubble is centred
// on the target and clamped inside the margins. Example: overlay 400 wide, bubble 100, margin 10,
// target x 20: 20 − 50 = −30 is clamped to 10.
QPointF tooltipPosition(QSizeF overlay, QSizeF child, QPointF target, double verticalOffset,
    bool preferBelow, double margin)
{
    const double W = overlay.width();
    const double H = overlay.height();
    const double w = child.width();
    const double h = child.height();
    const bool fitsBelow = target.y() + verticalOffset + h <= H - margin;
    const bool fitsAbove = target.y() - verticalOffset - h >= margin;
    // Example: a target near the bottom that fits only above goes above even with preferBelow set.
    const bool below = fitsBelow != fitsAbove ? fitsBelow : preferBelow;
    // The min and max clamp the top edge against the margin; the bubble's height takes no part in
    // the clamp.
    const double y = below ? std::min(target.y() + verticalOffset, H - margin)
                           : std::max(target.y() - verticalOffset - h, margin);
    double x;
    // Too wide to leave both margins, the bubble is centred in the overlay. Example: W 300, w 290,
    // margin 10: 10 ≤ 20, so x = 5.
    if (W - w <= 2 * margin)
        x = (W - w) / 2;
    else
        x = std::clamp(target.x() - w / 2, margin, W - w - margin);
    return {x, y};
}

namespace {

// Tooltips whose bubble is showing or fading, in the order they opened; handleStatusChanged and
// the destructor keep it current.
QList<AppCustomTooltip*>& opened()
{
    static QList<AppCustomTooltip*> list;
    return list;
}

// Maps the linear animation value to the bubble's opacity; a new curve is built on each call.
QEasingCurve fadeCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    return curve;
}

// Mouse events synthesized from touch, and any device that is not a mouse, count as touch-like:
// they use long press instead of hover.
bool isLongPressDevice(const QMouseEvent* event)
{
    return event->source() != Qt::MouseEventNotSynthesized
        || event->pointingDevice()->type() != QInputDevice::DeviceType::Mouse;
}

// The second press of a double click arrives as MouseButtonDblClick, so it counts as a press too.
bool isPointerDown(const QEvent* event)
{
    return event->type() == QEvent::MouseButtonPress
        || event->type() == QEvent::MouseButtonDblClick;
}

} // namespace

// The bubble: the message in a decorated box with the pointer hanging under
// it, at least kMinHeight high, centred in that height when it is shorter.
class TooltipOverlay : public QWidget {
public:
    // Holds a reference to the owner's params_, not a copy; setParams builds a new overlay after
    // changing them.
    TooltipOverlay(AppCustomTooltip* owner, const AppCustomTooltip::Params& params, QWidget* parent)
        : QWidget(parent)
        , owner_(owner)
        , params_(params)
    {
        setObjectName(QStringLiteral("tooltip bubble"));
        padding_ = params.padding.value_or(QMargins(8, 4, 8, 4));
        label_ = new QLabel(this);
        label_->setObjectName(QStringLiteral("tooltip message"));
        // A plain message wins; the rich message is used only when the plain one is empty.
        label_->setTextFormat(params.message.isEmpty() ? Qt::RichText : Qt::PlainText);
        label_->setText(params.message.isEmpty() ? params.richMessage : params.message);
        label_->setAlignment(params.textAlign | Qt::AlignVCenter);
        // The label lets mouse events through, so presses over the message land on the bubble
        // itself.
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont font(QStringLiteral("Inter"));
        font.setPixelSize(12);
        font.setWeight(QFont::Medium);
        label_->setFont(font);
        QPalette palette = label_->palette();
        palette.setColor(QPalette::WindowText, AppColors::white);
        label_->setPalette(palette);
        effect_ = new QGraphicsOpacityEffect(this);
        // The bubble starts invisible; fadeTo's animation raises the opacity.
        effect_->setOpacity(0);
        setGraphicsEffect(effect_);
    }

    AppCustomTooltip* owner() const { return owner_; }
    void setOpacity(double opacity) { effect_->setOpacity(opacity); }

    // Sizes the bubble for an overlay of the given area.
    void layoutFor(QSizeF area)
    {
        // The bubble is no wider than params.width when that is set, and never wider than the
        // area.
        const double maxWidth = std::min(params_.width.value_or(area.width()), area.width());
        const int contentMax
            = std::max(1, static_cast<int>(maxWidth) - padding_.left() - padding_.right());
        // Measured unwrapped first, so a short message keeps its natural width; only text wider
        // than contentMax wraps, at that width.
        label_->setWordWrap(false);
        QSize text = label_->sizeHint();
        if (text.width() > contentMax) {
            label_->setWordWrap(true);
            text = QSize(contentMax, label_->heightForWidth(contentMax));
        }
        const int bubbleW = text.width() + padding_.left() + padding_.right();
        const int bubbleH = text.height() + padding_.top() + padding_.bottom();
        // The pointer hangs below the bubble; when kMinHeight exceeds bubble plus pointer by 10,
        // bubbleTop_ is 5, which centres them in that height.
        const int contentH = bubbleH + static_cast<int>(AppCustomTooltip::kPointerHeight);
        const int totalH = std::max(contentH, static_cast<int>(AppCustomTooltip::kMinHeight));
        bubbleTop_ = (totalH - contentH) / 2;
        bubble_ = QRect(0, bubbleTop_, bubbleW, bubbleH);
        label_->setGeometry(bubble_.marginsRemoved(padding_));
        resize(bubbleW, totalH);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(bubble_), params_.decoration.radius, params_.decoration.radius);
        painter.fillPath(box, params_.decoration.color);
        // The pointer is centred under the bubble and starts one pixel below it, since
        // QRect::bottom is the last row inside.
        painter.translate(
            (bubble_.width() - AppCustomTooltip::kPointerWidth) / 2, bubble_.bottom() + 1);
        TrianglePainter {AppCustomTooltip::kPointerColor, AppCustomTooltip::kPointerWidth,
            AppCustomTooltip::kPointerHeight}
            .paint(painter);
    }

private:
    AppCustomTooltip* owner_;
    const AppCustomTooltip::Params& params_;
    QMargins padding_;
    QLabel* label_;
    QGraphicsOpacityEffect* effect_;
    QRect bubble_;
    int bubbleTop_ = 0;
};

// Routes mouse hover to the innermost tooltip region under each mouse (the
// target or the bubble of a tooltip), and every pointer-down of the program
// to the tooltips. One for the process, an application event filter.
class TooltipHoverRouter : public QObject {
public:
    // Created on first use and never deleted; as an application event filter it sees the events of
    // every object.
    static TooltipHoverRouter& instance()
    {
        static auto* router = [] {
            auto* r = new TooltipHoverRouter;
            qApp->installEventFilter(r);
            return r;
        }();
        return *router;
    }

    void add(AppCustomTooltip* tooltip) { all_.append(tooltip); }
    // Entries in current_ are nulled here because the tooltip's QPointer is still live while its
    // destructor runs, and hover must not call its exit later.
    void remove(AppCustomTooltip* tooltip)
    {
        all_.removeAll(tooltip);
        for (auto it = current_.begin(); it != current_.end(); ++it)
            if (it.value() == tooltip)
                it.value() = nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Touch-synthesized moves are ignored, because touch shows tooltips through long press
            // only.
            if (!isLongPressDevice(mouse))
                hover(mouse->pointingDevice(), regionAt(widget, mouse->globalPosition().toPoint()));
            break;
        }
        case QEvent::Enter: {
            // A finger that touches the screen first enters its widget in the mouse's name,
            // then presses: an enter counts as hover a turn later, unless a touch came
            // meanwhile. A moving mouse hovers at once through its moves.
            auto* enter = static_cast<QEnterEvent*>(event);
            const QPointingDevice* device = enter->pointingDevice();
            const QPoint at = enter->globalPosition().toPoint();
            QMetaObject::invokeMethod(
                this,
                [this, device, at, target = QPointer<QWidget>(widget), touches = touches_] {
                    if (target && touches == touches_)
                        hover(device, regionAt(target, at));
                },
                Qt::QueuedConnection);
            break;
        }
        case QEvent::Leave:
            // Leaving a top-level window ends hover for the primary pointing device; within a
            // window, moves carry hover from region to region.
            if (widget->isWindow())
                hover(QPointingDevice::primaryPointingDevice(), nullptr);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            pointer(widget, static_cast<QMouseEvent*>(event));
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Walks up from the widget: the first bubble, or tooltip with a message, found is the
    // innermost region; a tooltip without a message is passed over.
    static AppCustomTooltip* regionOf(QWidget* widget)
    {
        for (QWidget* w = widget; w; w = w->parentWidget()) {
            if (auto* overlay = dynamic_cast<TooltipOverlay*>(w))
                return overlay->owner();
            if (auto* tooltip = qobject_cast<AppCustomTooltip*>(w);
                tooltip && !tooltip->tooltipMessage().isEmpty())
                return tooltip;
        }
        return nullptr;
    }

    static AppCustomTooltip* regionAt(QWidget* receiver, QPoint global)
    {
        QWidget* top = receiver->window();
        // Over the window's own background childAt finds nothing, and the window itself is tested.
        QWidget* hit = top->childAt(top->mapFromGlobal(global));
        return regionOf(hit ? hit : top);
    }

    void hover(const QPointingDevice* device, AppCustomTooltip* region)
    {
        // One region per device; operator[] inserts a null entry for a device not seen before.
        QPointer<AppCustomTooltip>& current = current_[device];
        if (current == region)
            return;
        QPointer<AppCustomTooltip> old = current;
        current = region;
        // The exit goes first, so handleMouseEnter no longer finds the old region held by this
        // device alone and does not dismiss it at once; the old one fades after showDuration
        // instead.
        if (old)
            old->handleMouseExit(device);
        if (region)
            region->handleMouseEnter(device);
    }

    void pointer(QWidget* receiver, QMouseEvent* event)
    {
        // A press that propagates to the parents passes every filter again.
        const auto key = std::tuple(event->timestamp(), event->type(), event->globalPosition());
        if (key == last_)
            return;
        last_ = key;
        if (isLongPressDevice(event))
            ++touches_;
        if (isPointerDown(event)) {
            // Iterates a copy of all_; only the tooltip that is or contains the receiver gets the
            // press-down.
            for (AppCustomTooltip* tooltip : QList(all_))
                if (tooltip == receiver || tooltip->isAncestorOf(receiver))
                    tooltip->handlePointerDown(event);
        }
        // Every tooltip sees every press and release, which is how a press anywhere dismisses an
        // open bubble.
        for (QPointer<AppCustomTooltip> tooltip : QList(all_))
            if (tooltip)
                tooltip->handleGlobalPointerEvent(event);
    }

    QList<AppCustomTooltip*> all_;
    QHash<const QPointingDevice*, QPointer<AppCustomTooltip>> current_;
    std::tuple<quint64, QEvent::Type, QPointF> last_ {};
    quint64 touches_ = 0; // presses and releases of fingers and pens so far
};

// The child is reparented into this widget and fills it through a zero-margin layout. The show
// timer fades the bubble out when it fires. The long-press timer marks the press as long and shows
// the bubble.
AppCustomTooltip::AppCustomTooltip(Params params, QWidget* child, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , message_(plainMessage(params_))
    , child_(child)
{
    child_->setParent(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child_);
    timer_.setCallback([this] { fadeTo(0); });
    longPressTimer_.setCallback([this] {
        longPressed_ = true;
        handleLongPress();
    });
    const QString spoken = spokenMessage();
    // A message that reduces to nothing leaves the child's description as it was.
    if (!spoken.isEmpty())
        child_->setAccessibleDescription(spoken);
    TooltipHoverRouter::instance().add(this);
}

// A new empty message dismisses at once; otherwise an open bubble is replaced, so it shows the new
// text and the new params it refers to.
void AppCustomTooltip::setParams(Params params)
{
    params_ = std::move(params);
    message_ = plainMessage(params_);
    // Unlike the constructor, this sets the description even when it is empty, clearing an old
    // one.
    child_->setAccessibleDescription(spokenMessage());
    if (message_.isEmpty()) {
        hideAtOnce();
        return;
    }
    if (overlay_) {
        // Later, not now: this may run while the window walks its children.
        overlay_->hide();
        overlay_->deleteLater();
        overlay_ = nullptr;
        buildTooltipOverlay();
    }
}

QString AppCustomTooltip::spokenMessage() const
{
    // A picture of the message stands in its plain text as an object mark, which says nothing.
    return QString(message_).remove(QChar::ObjectReplacementCharacter).trimmed();
}

AppCustomTooltip::~AppCustomTooltip()
{
    // Leaving the router and the opened list first means no further event reaches this tooltip.
    TooltipHoverRouter::instance().remove(this);
    opened().removeAll(this);
    // Dropping the long press must not start a hide of a tooltip being torn down.
    longPressTimer_.stop();
    trackingLongPress_ = false;
    timer_.stop();
    // The overlay is a child of the window, not of this widget, so it is deleted here by hand.
    delete overlay_;
}

QString AppCustomTooltip::plainMessage(const Params& params)
{
    if (!params.message.isEmpty())
        return params.message;
    if (params.richMessage.isEmpty())
        return {};
    // Rich text is reduced to its raw text, which serves as the accessible name and the spoken
    // description.
    QTextDocument document;
    document.setHtml(params.richMessage);
    return document.toRawText().trimmed();
}

QWidget* AppCustomTooltip::bubble() const
{
    return overlay_;
}

double AppCustomTooltip::opacity() const
{
    // The eased opacity for the linear value_: 0 at 0 and 1 at 1.
    return fadeCurve().valueForProgress(value_);
}

const QList<AppCustomTooltip*>& AppCustomTooltip::openedTooltips()
{
    return opened();
}

bool AppCustomTooltip::eventFilter(QObject* watched, QEvent* event)
{
    // The target moved or the window was resized: the bubble follows.
    if (overlay_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeBubble();
    return QWidget::eventFilter(watched, event);
}

void AppCustomTooltip::hideEvent(QHideEvent* event)
{
    // Hiding skips the fade and drops the bubble at once.
    hideAtOnce();
    QWidget::hideEvent(event);
}

void AppCustomTooltip::hideAtOnce()
{
    timer_.stop();
    longPressTimer_.stop();
    trackingLongPress_ = false;
    hoveringDevices_.clear();
    if (controller_)
        controller_->stop();
    value_ = 0;
    // The status change is what removes the overlay and the window filter.
    if (status_ != Status::dismissed)
        handleStatusChanged(Status::dismissed);
}

void AppCustomTooltip::handleMouseEnter(const QPointingDevice* device)
{
    hoveringDevices_.insert(device);
    // Another open tooltip hovered by this device and no other is dismissed at once, so moving
    // between tooltips shows one bubble at a time.
    const QSet<const QPointingDevice*> onlyThis {device};
    for (QPointer<AppCustomTooltip> other : QList(opened()))
        if (other && other != this && other->hoveringDevices_ == onlyThis)
            other->scheduleDismissTooltip(std::chrono::milliseconds(0));
    scheduleShowTooltip();
}

void AppCustomTooltip::handleMouseExit(const QPointingDevice* device)
{
    // An exit after a tap has cleared hover does nothing.
    if (hoveringDevices_.isEmpty())
        return;
    hoveringDevices_.remove(device);
    if (hoveringDevices_.isEmpty())
        scheduleDismissTooltip(params_.showDuration);
}

void AppCustomTooltip::handlePointerDown(QEvent* event)
{
    // Only a touch-like press on a tooltip with a message starts the long press; a mouse press is
    // ignored here.
    if (tooltipMessage().isEmpty() || !isLongPressDevice(static_cast<QMouseEvent*>(event)))
        return;
    trackingLongPress_ = true;
    longPressed_ = false;
    longPressTimer_.start(std::chrono::milliseconds(kLongPressMs));
}

void AppCustomTooltip::handleGlobalPointerEvent(QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    // While a long press is tracked, touch-like events stop here, and only the release acts.
    if (trackingLongPress_ && isLongPressDevice(mouse)) {
        if (event->type() == QEvent::MouseButtonRelease) {
            trackingLongPress_ = false;
            longPressTimer_.stop();
            // A long press ends in its release; a shorter touch is the
            // recogniser's cancel.
            if (longPressed_)
                handlePressUp();
            else
                handleTapToDismiss();
        }
        return;
    }
    // An idle tooltip ignores presses; a press anywhere dismisses one that is showing or waiting
    // on its timer.
    if (!timer_.isActive() && status_ == Status::dismissed)
        return;
    if (isPointerDown(event))
        handleTapToDismiss();
}

void AppCustomTooltip::handleTapToDismiss()
{
    // The dismissal is immediate, and clearing hover keeps a later mouse exit from scheduling it
    // again.
    scheduleDismissTooltip(std::chrono::milliseconds(0));
    hoveringDevices_.clear();
}

void AppCustomTooltip::handleLongPress()
{
    scheduleShowTooltip();
}

void AppCustomTooltip::handlePressUp()
{
    // After a long press the bubble stays for showDuration, unless a mouse still hovers it.
    if (hoveringDevices_.isEmpty())
        scheduleDismissTooltip(params_.showDuration);
}

// The bubble fades in and any pending dismissal is cancelled; with a duration, it fades out again
// once that time has passed.
void AppCustomTooltip::scheduleShowTooltip(std::optional<std::chrono::milliseconds> showDuration)
{
    fadeTo(1);
    timer_.stop();
    if (showDuration) {
        timer_.start(*showDuration);
    }
}

void AppCustomTooltip::scheduleDismissTooltip(std::chrono::milliseconds delay)
{
    timer_.stop();
    // No controller means the bubble was never shown. A fade-out already running or finished is
    // left alone; the timer has been stopped in every case.
    if (!controller_ || status_ == Status::reverse || status_ == Status::dismissed)
        return;
    if (delay.count() <= 0) {
        fadeTo(0);
        return;
    }
    timer_.start(delay);
}

void AppCustomTooltip::fadeTo(double target)
{
    if (!controller_) {
        // Created on the first fade and reused afterwards.
        controller_ = new QVariantAnimation(this);
        connect(controller_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            value_ = value.toDouble();
            if (overlay_)
                static_cast<TooltipOverlay*>(overlay_.data())->setOpacity(opacity());
        });
        connect(controller_, &QVariantAnimation::finished, this,
            [this] { handleStatusChanged(value_ >= 1 ? Status::completed : Status::dismissed); });
    }
    const bool in = target >= 1;
    // A fade already heading the same way keeps running, so repeated hover calls do not restart
    // it.
    if (in && (status_ == Status::forward || status_ == Status::completed))
        return;
    if (!in && (status_ == Status::reverse || status_ == Status::dismissed))
        return;
    controller_->stop();
    const double distance = in ? 1 - value_ : value_;
    // Example: fading out from value_ 0.6 takes lround(0.6 × kFadeOutMs); fading in from 0.6 takes
    // 0.4 of kFadeInMs.
    const int duration = static_cast<int>(std::lround(distance * (in ? kFadeInMs : kFadeOutMs)));
    // The forward or reverse status is set before the animation starts, so a fade-in from
    // dismissed builds the overlay now.
    handleStatusChanged(in ? Status::forward : Status::reverse);
    // Already at the target: no animation runs, and the status jumps to its end.
    if (duration <= 0) {
        value_ = target;
        if (overlay_)
            static_cast<TooltipOverlay*>(overlay_.data())->setOpacity(opacity());
        handleStatusChanged(in ? Status::completed : Status::dismissed);
        return;
    }
    controller_->setStartValue(value_);
    controller_->setEndValue(target);
    controller_->setDuration(duration);
    controller_->start();
}

void AppCustomTooltip::handleStatusChanged(Status status)
{
    const bool wasVisible = status_ != Status::dismissed;
    const bool visible = status != Status::dismissed;
    // Only a change between dismissed and any other status builds or tears down the bubble;
    // forward, completed and reverse share one overlay.
    if (!wasVisible && visible) {
        buildTooltipOverlay();
        opened().append(this);
    } else if (wasVisible && !visible) {
        opened().removeAll(this);
        // Later, not now: this may run while the window walks its children.
        if (overlay_) {
            overlay_->hide();
            overlay_->deleteLater();
            overlay_ = nullptr;
        }
        // The window filter exists only while a bubble does.
        window()->removeEventFilter(this);
    }
    status_ = status;
}

void AppCustomTooltip::buildTooltipOverlay()
{
    // Any earlier overlay is dropped before the new one is made.
    delete overlay_;
    // Parented to the window, so the bubble can reach past this widget's bounds and, once raised,
    // lie above its siblings.
    auto* overlay = new TooltipOverlay(this, params_, window());
    overlay_ = overlay;
    // Shown, the bubble is announced as a tooltip with the message.
    setAccessibleRole(overlay, QAccessible::ToolTip);
    overlay->setAccessibleName(message_);
    // Opacity starts at the current fade value, which matters when setParams rebuilds the bubble
    // in mid-fade.
    overlay->setOpacity(opacity());
    window()->installEventFilter(this);
    placeBubble();
    overlay->show();
    overlay->raise();
}

void AppCustomTooltip::placeBubble()
{
    auto* overlay = static_cast<TooltipOverlay*>(overlay_.data());
    QWidget* area = window();
    overlay->layoutFor(QSizeF(area->size()));
    // The target is this widget's centre, in window coordinates.
    const QPointF target = mapTo(area, QPointF(width() / 2.0, height() / 2.0));
    const QPointF at = tooltipPosition(QSizeF(area->size()), QSizeF(overlay->size()), target,
        kVerticalOffset, params_.preferBelow, kMargin);
    // Rounded to whole pixels.
    overlay->move(
        QPoint(static_cast<int>(std::lround(at.x())), static_cast<int>(std::lround(at.y()))));
}

} // namespace zorv

#pragma once

#include "app/theme/app_colors.h"
#include "utils/time/clock_timer.h"

#include <QColor>
#include <QMargins>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QSizeF>
#include <QWidget>

#include <chrono>
#include <optional>

class QPointingDevice;
class QVariantAnimation;

namespace zorv {

class TooltipOverlay;

// Where the bubble (pointer included) of size `child` goes in an overlay of
// size `overlay`, for a target whose centre is `target`: above the target
// when it fits there (or fits nowhere) unless `preferBelow`, else below;
// horizontally centred on the target but kept `margin` from the edges.
QPointF tooltipPosition(QSizeF overlay, QSizeF child, QPointF target, double verticalOffset,
    bool preferBelow, double margin = 10);

// The program's tooltip: a bubble with a small triangle under it, shown over
// the target while a mouse hovers over the target or the bubble, and while
// the target is long-pressed with a finger or pen. It lives on the target's
// window, above everything else there.
//
// Hover is exclusive: of nested tooltips (and of a bubble lying over another
// target) only the innermost one under the mouse reacts. A press anywhere
// hides every shown bubble at once.
//
// The long-press wait and the wait before a hide are timers of the program
// clock (Clock::current()); the fades are animations in real time.
class AppCustomTooltip : public QWidget {
    Q_OBJECT
public:
    struct Decoration {
        QColor color;
        double radius = 0;
    };

    struct Params {
        // The text; when empty, richMessage (Qt rich text) is used. A rich
        // message made only of inline images still counts as a message.
        QString message;
        QString richMessage;
        std::optional<double> width;
        std::optional<QMargins> padding;
        bool preferBelow = false;
        Decoration decoration;
        Qt::Alignment textAlign = Qt::AlignLeft;
        // How long the bubble stays after the hover or long press has ended.
        std::chrono::milliseconds showDuration {0};
    };

    enum class Status { dismissed, forward, completed, reverse };

    static constexpr double kMinHeight = 24;
    static constexpr double kVerticalOffset = 24;
    static constexpr double kMargin = 10;
    static constexpr int kFadeInMs = 150;
    static constexpr int kFadeOutMs = 75;
    static constexpr int kLongPressMs = 500;
    static constexpr double kPointerWidth = 10;
    static constexpr double kPointerHeight = 5;
    static inline const QColor& kPointerColor = AppColors::tooltip;

    // Takes ownership of the child.
    AppCustomTooltip(Params params, QWidget* child, QWidget* parent = nullptr);
    ~AppCustomTooltip() override;

    // A new message and look for the same tooltip, so its target stays the object it is. A
    // shown bubble reads the new message at once; an empty message hides it and shows none.
    void setParams(Params params);

    // The message as plain text; inline images count as U+FFFC each.
    QString tooltipMessage() const { return message_; }
    QWidget* child() const { return child_; }
    Status status() const { return status_; }
    // The bubble while it is visible (fading in, shown or fading out).
    QWidget* bubble() const;
    // Opacity of the bubble, 0 hidden to 1 shown, after the fade curve.
    double opacity() const;

    // The tooltips whose bubble is visible, process-wide.
    static const QList<AppCustomTooltip*>& openedTooltips();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A target leaving the screen (its page goes) takes its bubble with it.
    void hideEvent(QHideEvent* event) override;

private:
    friend class TooltipHoverRouter;

    void handleMouseEnter(const QPointingDevice* device);
    void handleMouseExit(const QPointingDevice* device);
    void handlePointerDown(QEvent* event);
    void handleGlobalPointerEvent(QEvent* event);
    void handleTapToDismiss();
    void handleLongPress();
    void handlePressUp();
    void scheduleShowTooltip(std::optional<std::chrono::milliseconds> showDuration = std::nullopt);
    void scheduleDismissTooltip(std::chrono::milliseconds delay);
    void handleStatusChanged(Status status);
    void buildTooltipOverlay();
    void fadeTo(double target);
    void hideAtOnce();
    void placeBubble();

    static QString plainMessage(const Params& params);
    QString spokenMessage() const;

    Params params_;
    QString message_; // read on every mouse move: worked out once
    QWidget* child_;
    QPointer<TooltipOverlay> overlay_;
    ClockTimer timer_; // at most one pending: a delayed hide
    QVariantAnimation* controller_ = nullptr;
    double value_ = 0; // the fade's linear value, 0 to 1
    Status status_ = Status::dismissed;
    QSet<const QPointingDevice*> hoveringDevices_;
    ClockTimer longPressTimer_;
    bool trackingLongPress_ = false;
    bool longPressed_ = false;
};

} // namespace zorv

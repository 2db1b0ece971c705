#pragma once

#include "utils/time/clock_timer.h"

#include <QPointF>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace zorv {

class ScaleEffect;

struct TapActions {
    std::function<void()> onTap = {};
    std::function<void()> onDoubleTap = {};
    std::function<void()> onLongPress = {};
};

// Press feedback shared by every tappable element: the child shrinks to 95 %
// while pressed and springs back when released. The whole box reacts to the
// pointer, transparent parts included, whether or not an action is given.
//
// The child is owned by this widget. An action may destroy this widget (a
// button that closes its dialog); nothing here touches the widget after an
// action returns.
//
// The long-press wait and the wait for a second tap are timers of the program
// clock (Clock::current()).
class AppScaleTransition : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;
    using Actions = TapActions;

    static constexpr double kLowerBound = 0.95;
    static constexpr double kUpperBound = 1.0;
    static constexpr int kDurationMs = 150;
    static constexpr int kLongPressMs = 500;

    explicit AppScaleTransition(QWidget* child, Actions actions = {}, QWidget* parent = nullptr);
    ~AppScaleTransition() override;

    void setOnTap(Action action) { actions_.onTap = std::move(action); }
    void setOnDoubleTap(Action action) { actions_.onDoubleTap = std::move(action); }
    void setOnLongPress(Action action) { actions_.onLongPress = std::move(action); }
    bool hasTapAction() const { return static_cast<bool>(actions_.onTap); }
    bool hasDoubleTapAction() const { return static_cast<bool>(actions_.onDoubleTap); }
    bool hasLongPressAction() const { return static_cast<bool>(actions_.onLongPress); }

    // A completed tap, as a release inside the box ends one: runs the tap
    // action, or with a double-tap action present, runs the double-tap action
    // when a tap is already waiting and otherwise waits for a second tap.
    // The accessibility layer's press goes through here too.
    void tap();
    // A recognised long press: ends the press feedback and runs the long-press action.
    void longPress();

    // The wrapped component; null when a subclass lays out its own content.
    QWidget* child() const { return child_; }
    // The current scale of the child, from kLowerBound to kUpperBound.
    double scale() const { return scale_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Space, and Enter where no shortcut took it, press the element when it has the focus.
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void tapDown(QPointF at);
    void tapCancel();
    void runTo(double target);
    void setScale(double value);
    static void run(const Action& action);

    QWidget* child_;
    Actions actions_;
    ScaleEffect* effect_;
    QVariantAnimation* animation_;
    ClockTimer longPressTimer_;
    ClockTimer singleTapTimer_; // a tap waiting to learn whether a second one follows
    QPointF downAt_;
    double scale_ = kLowerBound;
    bool shownOnce_ = false;
    bool pressed_ = false;
};

// The name the rest of the program wraps around anything that reacts to a tap,
// double tap or long press.
class AppTap : public AppScaleTransition {
    Q_OBJECT
public:
    using AppScaleTransition::AppScaleTransition;
};

} // namespace zorv

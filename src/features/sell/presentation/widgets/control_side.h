#pragma once

#include <QObject>

class QKeyEvent;

namespace zorv {

// Which Control keys are held, told apart by the native key of the press: Qt's modifiers name
// only "Control". X11 gives the key symbols Control_L and Control_R (and key codes 37 and 105);
// Windows gives the right key an extended scan code (0x11D). On a platform that reports neither,
// every Control press counts as the left one.
class ControlSide : public QObject {
    Q_OBJECT
public:
    explicit ControlSide(QObject* parent = nullptr);
    ~ControlSide() override;

    bool leftHeld() const { return left_; }
    bool rightHeld() const { return right_; }
    // The sell screen's Control shortcuts take the left key alone.
    bool onlyRightHeld() const { return right_ && !left_; }

    static bool isRightControl(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool left_ = false;
    bool right_ = false;
};

} // namespace zorv

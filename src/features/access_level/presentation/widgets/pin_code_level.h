#pragma once

#include "features/access_level/presentation/bloc/pin_bloc.h"
#include "features/common/presentation/widgets/labelled_panel.h"

#include <QWidget>

#include <memory>

class QHBoxLayout;
class QStackedLayout;
class QVariantAnimation;

namespace zorv {

class AccessKeyboard;
class AppBlackText;
class AppText99A0A8;

// One mark of the PIN display: "*" in black once the digit at its position is typed, else "-"
// in grey.
class LockDot : public QWidget {
    Q_OBJECT

public:
    LockDot(const QString& pinCode, int position, QWidget* parent = nullptr);
    void setPinCode(const QString& pinCode);
    QString mark() const { return mark_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;

private:
    QString mark_;
    int position_;
};

// The white box with the caption and the four marks.
class PinDisplay : public LabelledPanel {
    Q_OBJECT

public:
    explicit PinDisplay(const QString& pinCode, QWidget* parent = nullptr);
    void setPinCode(const QString& pinCode);
    // The four marks as shown ("**--").
    QString marks() const;

private:
    LockDot* dots_[4];
};

// The PIN pad: a new PinBloc for the chosen level each time it is started, the display, the
// keys and the pad itself staying the same objects; the keyboard focus while it is shown;
// hardware digits and Backspace. A wrong PIN shakes the pad and clears it; too many wrong PINs
// on the access screen ask it for the lock-out.
class PinCodeLevel : public QWidget {
    Q_OBJECT

public:
    PinCodeLevel(AccessLevelEnum level, PinBloc::StatusCallback onStatus,
        std::shared_ptr<WrongPinCount> wrongPins, QWidget* parent = nullptr);
    ~PinCodeLevel() override;

    // A fresh pad for the level: a new controller, no digits, the typing view.
    void start(AccessLevelEnum level, PinBloc::StatusCallback onStatus,
        std::shared_ptr<WrongPinCount> wrongPins);
    // The pad is no longer shown: its controller closes.
    void finish();

    PinBloc& bloc() const { return *bloc_; }
    PinDisplay* display() const { return display_; }
    AccessKeyboard* keyboard() const { return keyboard_; }
    // Whether the keys and display are shown (the typing view) rather than the busy or empty
    // view.
    bool showsKeys() const;
    // The shake's current offset in pixels.
    double shakeOffset() const { return shakeOffset_; }

    static const std::vector<KeypadKey>& keys();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render(const PinState& state);
    void react(const PinState& state);
    void shake();
    void setShakeOffset(double offset);

    std::shared_ptr<PinBloc> bloc_;
    QStackedLayout* views_;
    QWidget* typing_;
    QWidget* busy_;
    QWidget* empty_;
    QHBoxLayout* shakeRow_;
    PinDisplay* display_;
    AccessKeyboard* keyboard_;
    QVariantAnimation* shake_;
    double shakeOffset_ = 0;
};

} // namespace zorv

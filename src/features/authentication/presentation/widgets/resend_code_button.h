#pragma once

#include "utils/time/clock.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace zorv {

class AppTap;

// The code step's resend link: a countdown from "01:00" on the program clock, ticking every
// second down to "00:00" and gone one tick later, and beside it the tappable refresh mark with
// "Kodni qayta yuboring" / "Отправить код повторно" (grey while counting, black after). A tap
// runs the action whether or not the countdown runs. The countdown starts when the link is
// made and starts again from "01:00" with restart(), each time the code step comes back. The
// words follow the language while the countdown runs on.
class ResendCodeButton : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSeconds = 60;

    explicit ResendCodeButton(std::function<void()> onResend, QWidget* parent = nullptr);
    ~ResendCodeButton() override;

    // A fresh countdown from "01:00"; the link stays the same object.
    void restart();

    bool isCounting() const { return counting_; }
    int secondsLeft() const { return secondsLeft_; }
    // "01:00", "00:59", ... "00:00"; shown only while counting.
    QString countdownText() const { return countdown_; }
    AppTap* resendTap() const { return tap_; }
    QLabel* countdownLabel() const { return countdownLabel_; }
    QString resendText() const;

private:
    void getCount();
    void scheduleTick();
    void render();

    int secondsLeft_ = kSeconds;
    bool counting_ = true;
    QString countdown_ = QStringLiteral("01:00");
    Clock* clock_ = nullptr;
    Clock::TimerId timer_ = 0;
    QLabel* countdownLabel_;
    QWidget* icon_;
    QLabel* resendLabel_;
    AppTap* tap_;
};

} // namespace zorv

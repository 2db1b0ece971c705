#pragma once

#include "features/access_level/presentation/bloc/access_bloc.h"
#include "utils/time/clock.h"

#include <QWidget>

namespace zorv {

class AppWhiteText;

// The waiting overlay of the lock-out: the primary blue at 40 % over the view area and, near
// its bottom, "Kutish vaqti: 00:SS sek" counting down from the seconds left (kLockOutSeconds
// for a lock-out that has just begun) once a second (on the program clock) while it is shown.
class AccessBlockedWidget : public QWidget {
    Q_OBJECT

public:
    explicit AccessBlockedWidget(int secondsLeft = kLockOutSeconds, QWidget* parent = nullptr);
    ~AccessBlockedWidget() override;

    // A new lock-out in the same overlay: the countdown from the seconds left.
    void restart(int secondsLeft);
    int secondsLeft() const { return secondsLeft_; }
    QString text() const;
    // The line as it stands on the overlay.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void tick();
    void stop();

    AppWhiteText* line_;
    int secondsLeft_;
    Clock* clock_ = nullptr;
    Clock::TimerId timer_ = 0;
};

} // namespace zorv

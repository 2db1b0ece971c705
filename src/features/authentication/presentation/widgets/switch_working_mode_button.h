#pragma once

#include "features/authentication/domain/working_mode.h"

#include <QWidget>

class QLabel;

namespace zorv {

class ActivityIndicator;
class AppTap;

// The working-mode switch of the sign-in page's phone step: the mode's label in large type,
// or a small busy indicator while a flip is under way. When made it takes the stored mode and
// writes it back (with its address). A tap flips the mode one second later and stores it;
// taps are not blocked while busy, so two quick taps end where they began.
class SwitchWorkingModeButton : public QWidget {
    Q_OBJECT

public:
    explicit SwitchWorkingModeButton(QWidget* parent = nullptr);

    WorkingMode workingMode() const { return workingMode_; }
    bool isBusy() const { return busy_; }
    AppTap* tap() const { return tap_; }
    QLabel* label() const { return label_; }

    QSize sizeHint() const override;

private:
    void onTap();
    void setBusy(bool busy);
    void render();

    WorkingMode workingMode_ = WorkingMode::dev;
    bool busy_ = false;
    AppTap* tap_;
    QLabel* label_;
    ActivityIndicator* indicator_;
};

} // namespace zorv

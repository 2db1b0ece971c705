#pragma once

#include "utils/time/clock.h"

#include <QWidget>

namespace zorv {

class AppBlackText;

// Three boxes side by side with the hours, minutes and seconds of the local time (two digits
// each) above their units. Reads the program clock when shown and every second while shown.
class OclockWidget : public QWidget {
    Q_OBJECT

public:
    explicit OclockWidget(QWidget* parent = nullptr);
    ~OclockWidget() override;

    // "HH:MM:SS" as shown.
    QString shownTime() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void readTime();
    void schedule();
    void stop();
    void retranslate();

    AppBlackText* values_[3];
    AppBlackText* units_[3];
    Clock* clock_ = nullptr;
    Clock::TimerId timer_ = 0;
};

} // namespace zorv

#pragma once

#include "utils/time/clock.h"

#include <QWidget>

namespace zorv {

// The start-up wrapper: the splash with the logo on 0xFF2B5278. It reads authentication_bool
// once, when created; 500 ms after its first frame it clears the stack and shows the access
// screen (true) or the sign-in page (false or absent).
class Wrapper : public QWidget {
    Q_OBJECT

public:
    explicit Wrapper(QWidget* parent = nullptr);
    ~Wrapper() override;

    bool authenticated() const { return authenticated_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void afterFirstFrame();

    bool authenticated_ = false;
    bool firstFrameDone_ = false;
    QWidget* logoBox_ = nullptr;
    Clock* clock_ = nullptr; // the clock of the pending splash timer
    Clock::TimerId timer_ = 0;
};

} // namespace zorv

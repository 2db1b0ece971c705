#pragma once

#include "utils/time/clock.h"

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QWidget>

namespace zorv {

// The start-up wrapper: the splash with the logo on AppColors::splash. It reads authentication_bool
// once, when created; 500 ms after its first frame it clears the stack and shows the access
// screen (true) or the sign-in page (false or absent), or once start-up has opened the boxes
// when that comes later. When the store repaired damaged box
// files on opening, their notice comes first, and the stack is cleared once it is closed.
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
    static QCoro::Task<> goOn(QPointer<Wrapper> self);

    bool authenticated_ = false;
    bool firstFrameDone_ = false;
    QWidget* logoBox_ = nullptr;
    Clock* clock_ = nullptr; // the clock of the pending splash timer
    Clock::TimerId timer_ = 0;
};

} // namespace zorv

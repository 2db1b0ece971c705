#pragma once

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>

#include <qcoro/qcorotask.h>

namespace zorv {

// One key of the on-screen keyboard: a dark rounded face with a centred white
// label. Pressing it calls the action at once; while it is held the action is
// called again 400 ms after the press and then every 100 ms until the pointer
// goes up, the press is cancelled or the key is removed. The waits are timers
// of the program's clock. The key never takes the keyboard focus, so the
// field being typed into keeps it. An error thrown by the action goes to the
// asynchronous error hook and ends the repeat.
class MacbookKey : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFirstRepeat {400};
    static constexpr std::chrono::milliseconds kRepeatEvery {100};

    // Takes ownership of the label.
    MacbookKey(QWidget* label, std::function<void()> action, QWidget* parent = nullptr);

    bool released() const { return released_; }
    // One press and release: the action runs once, with no repeat.
    void press();
    QWidget* label() const { return label_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QCoro::Task<> checkWhile();
    void release();

    QWidget* label_;
    std::function<void()> action_;
    bool released_ = true;
};

} // namespace zorv

#include "features/common/presentation/widgets/keypad/display_focus.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace zorv {

namespace {

class DisplayFocus : public QObject {
public:
    DisplayFocus(QWidget* keys, QWidget* display)
        : QObject(keys)
        , keys_(keys)
        , display_(display)
    {
        keys->installEventFilter(this);
        display->installEventFilter(this);
        // A view switched away from under the display hands the focus to whatever shows next,
        // a busy or a failure view that takes no focus of its own: it comes back to the pad.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (!keys_ || !display_ || !now || now == keys_ || now == display_
                || !keys_->isAncestorOf(now) || now->focusPolicy() != Qt::NoFocus) {
                return;
            }
            (showing() ? display_ : keys_)->setFocus(Qt::OtherFocusReason);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!keys_ || !display_) {
            return false;
        }
        if (watched == keys_) {
            if (event->type() == QEvent::FocusIn && showing()) {
                display_->setFocus(static_cast<QFocusEvent*>(event)->reason());
            }
            return false;
        }
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (!keys_->isAncestorOf(display_)) {
                // A widget that takes the keys itself (not through a scope around the display):
                // what reaches the display is its.
                QCoreApplication::sendEvent(keys_, event);
                return true;
            }
            return false;
        case QEvent::Hide:
            // Before the page moves the focus on to whatever comes next.
            if (display_->hasFocus()) {
                keys_->setFocus(Qt::OtherFocusReason);
            }
            return false;
        case QEvent::Show:
            if (keys_->hasFocus()) {
                display_->setFocus(Qt::OtherFocusReason);
            }
            return false;
        default:
            return false;
        }
    }

private:
    bool showing() const { return display_->isVisibleTo(display_->window()); }

    QPointer<QWidget> keys_;
    QPointer<QWidget> display_;
};

} // namespace

void keepFocusOnDisplay(QWidget* keys, QWidget* display)
{
    display->setFocusPolicy(Qt::StrongFocus);
    new DisplayFocus(keys, display);
}

} // namespace zorv

#pragma once

#include "app/async/completion.h"
#include "app/async/spawn.h"
#include "app/navigation/app_navigation.h"

#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <utility>

namespace zorv {

// The one answer of a dialog on the route stack. The first of answer(), the route's going and
// the widget's destruction counts; the rest are ignored, so a second press, or Enter held while
// the dialog goes, acts on nothing.
template <class T> class DialogAnswer {
public:
    // The widget is not yet shown; attach() follows once it is made.
    DialogAnswer()
        : dialog_(std::make_shared<QPointer<QWidget>>())
    { }

    // Watches the widget: destroyed before it closed, it answers `dismissed`.
    void attach(QWidget* dialog, T dismissed)
    {
        *dialog_ = dialog;
        if (!dialog) {
            return;
        }
        QObject::connect(dialog, &QObject::destroyed,
            [answer = answer_, dismissed]() mutable { answer.complete(dismissed); });
    }

    // Answers and closes the dialog. The route goes after the awaiting handler has resumed, so
    // whoever watches the stack sees the answer's effects once the dialog is gone.
    void answer(T value) const
    {
        if (answer_.isCompleted()) {
            return;
        }
        auto completion = answer_;
        completion.complete(std::move(value));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [dialog = dialog_] {
                if (*dialog) {
                    AppNavigation::popRoute(*dialog);
                }
            },
            Qt::QueuedConnection);
    }

    // Awaits the route shown for the widget; its going without an answer answers `closed`.
    QCoro::Task<T> wait(QCoro::Task<RouteResult> shown, T closed) const
    {
        spawn(closeWith(std::move(shown), answer_, std::move(closed)));
        return answer_.wait();
    }

private:
    static QCoro::Task<> closeWith(QCoro::Task<RouteResult> shown, Completion<T> answer, T closed)
    {
        try {
            co_await shown;
        } catch (const WaitEnded&) {
            // The route went with the window: so does the answer's wait.
            answer.end();
            throw;
        }
        answer.complete(std::move(closed));
    }

    Completion<T> answer_;
    std::shared_ptr<QPointer<QWidget>> dialog_;
};

} // namespace zorv

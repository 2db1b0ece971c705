#pragma once

#include "app/async/async_error_hook.h"
#include "app/async/spawn.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"

#include <QColor>
#include <QCoreApplication>
#include <QEventLoop>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Readable failure messages for the Qt values the shell tests compare.
inline void PrintTo(const QColor& c, std::ostream* os)
{
    *os << c.name(QColor::HexArgb).toStdString();
}
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace zorv::test {

// The texts a widget shows through its text children (a dialog's message and its buttons), in
// the order they were made; none without the widget.
inline std::optional<QStringList> textsIn(const QWidget* widget)
{
    if (!widget) {
        return std::nullopt;
    }
    QStringList texts;
    for (const auto* text : widget->findChildren<AppBaseText*>()) {
        texts << text->text();
    }
    return texts;
}

// Collects every error handed to the asynchronous error hook while it lives.
class CapturedAsyncErrors {
public:
    CapturedAsyncErrors()
        : previous_(asyncErrorHook())
    {
        setAsyncErrorHook([this](std::exception_ptr e, const std::string&) {
            texts.push_back(describeError(e));
            return true;
        });
    }
    ~CapturedAsyncErrors() { setAsyncErrorHook(previous_); }
    CapturedAsyncErrors(const CapturedAsyncErrors&) = delete;
    CapturedAsyncErrors& operator=(const CapturedAsyncErrors&) = delete;

    std::vector<std::string> texts;

private:
    AsyncErrorHook previous_;
};

// Runs the queued work of the event loop (resumptions of awaiting coroutines, deferred
// deletes) without waiting for timers.
inline void drainEvents()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

} // namespace zorv::test

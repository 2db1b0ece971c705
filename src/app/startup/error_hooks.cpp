/*
 * Turns exceptions into reports sent through ExceptionUseCase::sendException.
 * notifyReportingErrors wraps QApplication::notify: errors from timer events and queued calls go
 * to reportAsyncError, and the rest go to onToolkitError once platformDispatcherOnError has run
 * (before that, to standard error only). Both hooks fill an ExceptionModel with the local time,
 * the error's description and fixed file, line and function labels. send then serialises the
 * model, with a fallback text when the preferences cannot be read.
 */
#include "app/startup/error_hooks.h"

#include "app/async/async_error_hook.h"
#include "features/common/data/models/exception_model.h"
#include "utils/exception/exception_use_case.h"
#include "utils/platform/stack_trace.h"
#include "utils/time/clock.h"

#include <QMetaEnum>

#include <iostream>

namespace zorv {

namespace {

bool& hooksInstalled()
{
    // Set once by platformDispatcherOnError and never cleared.
    static bool done = false;
    return done;
}

LocalDateTime localNow()
{
    const QDateTime now = Clock::current().now();
    const QDate d = now.date();
    const QTime t = now.time();
    // The last field is the milliseconds times 1000: 250 ms gives 250000.
    return LocalDateTime {
        d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec() * 1000};
}

std::string toolkitExceptionText(const ToolkitErrorDetails& d)
{
    // The fields are joined in a fixed order with "=>=>" between each label and its value.
    return "Exception =>=> " + d.exception + ", informationCollector =>=> " + d.informationCollector
        + ", library =>=> " + d.library + ",   silent =>=> " + (d.silent ? "true" : "false")
        + ", summary =>=>" + d.summary + ",   stackFilter =>=> " + d.stackFilter + ",";
}

void send(ExceptionModel model)
{
    std::string report;
    // Only a std::exception from toApi falls back to reportText; any other kind leaves send.
    try {
        report = model.toApi();
    } catch (const std::exception& e) {
        // Without the preferences the report still names the error.
        report = model.reportText(
            "org default name", "store def name", "cash box def name", "cashier box def name");
        std::cerr << "The report could not read the preferences: " << e.what() << std::endl;
    }
    ExceptionUseCase::sendException(report);
}

std::string eventName(QEvent::Type type)
{
    const char* name = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
    // Types without a key in the enum show as their number, for example "1001".
    return name ? name : std::to_string(static_cast<int>(type));
}

} // namespace

void onToolkitError(const ToolkitErrorDetails& details)
{
    ExceptionModel model;
    model.time = localNow();
    model.exception = toolkitExceptionText(details);
    model.fileName = "main";
    model.codeLine = 78;
    model.functionName = "platformDispatcherOnError -> onToolkitError";
    model.stackTrace = details.stackTrace;
    send(std::move(model));
}

bool onAsynchronousError(std::exception_ptr error, const std::string& stackTrace)
{
    ExceptionModel model;
    model.time = localNow();
    model.exception = describeError(error);
    model.fileName = "main";
    model.codeLine = 89;
    model.functionName = "platformDispatcherOnError -> ExceptionUseCase.sendException";
    model.stackTrace = stackTrace;
    send(std::move(model));
    // Always true, so every asynchronous error counts as handled.
    return true;
}

void platformDispatcherOnError()
{
    hooksInstalled() = true;
    // The flag is set before the asynchronous hook is registered.
    setAsyncErrorHook(&onAsynchronousError);
}

bool errorHooksInstalled()
{
    return hooksInstalled();
}

bool notifyReportingErrors(QApplication& app, QObject* receiver, QEvent* event)
{
    const QEvent::Type type = event->type();
    try {
        // The qualified call runs the base delivery without recursing into
        // ZorvApplication::notify.
        return app.QApplication::notify(receiver, event);
    } catch (...) {
        const auto error = std::current_exception();
        // Timer and queued-call errors take the asynchronous path; the event is reported as not
        // handled.
        if (type == QEvent::Timer || type == QEvent::MetaCall) {
            reportAsyncError(error);
            return false;
        }
        ToolkitErrorDetails details;
        details.exception = describeError(error);
        details.library = "Qt Widgets";
        details.summary = describeError(error) + " (while delivering " + eventName(type) + " to "
            + receiver->metaObject()->className() + ")";
        details.stackTrace = captureStackTrace();
        // Before the hooks are installed, the details go only to standard error, with the captured
        // stack.
        if (hooksInstalled()) {
            onToolkitError(details);
        } else {
            std::cerr << "Uncaught error: " << toolkitExceptionText(details) << "\n"
                      << details.stackTrace << std::flush;
        }
        return false;
    }
}

ZorvApplication::ZorvApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{ }

bool ZorvApplication::notify(QObject* receiver, QEvent* event)
{
    // Nested deliveries (events sent from inside a handler) come through here too, so an error
    // is caught at the innermost delivery and never unwinds through the toolkit.
    return notifyReportingErrors(*this, receiver, event);
}

} // namespace zorv

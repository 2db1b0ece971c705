#pragma once

#include <QApplication>

#include <exception>
#include <string>

namespace zorv {

// What the toolkit knows about an error it caught while delivering an event (building,
// laying out, painting a screen, handling input). Values the toolkit does not have are "null".
struct ToolkitErrorDetails {
    std::string exception;
    std::string informationCollector = "null";
    std::string library = "null";
    bool silent = false;
    std::string summary = "null";
    std::string stackFilter = "null";
    std::string stackTrace;
};

// The toolkit hook: the error becomes a report (line 78) handed to the exception use case.
void onToolkitError(const ToolkitErrorDetails& details);
// The asynchronous-error hook: the error becomes a report (line 89); returns true, the error
// counts as handled and the program goes on.
bool onAsynchronousError(std::exception_ptr error, const std::string& stackTrace);

// Installs both hooks, the toolkit hook first. Until then errors go to standard error only.
void platformDispatcherOnError();
bool errorHooksInstalled();

// Delivers an event, turning an exception that escapes the receiver into a report: timer
// events and queued calls through the asynchronous-error hook, every other event through the
// toolkit hook. The event then counts as not handled.
bool notifyReportingErrors(QApplication& app, QObject* receiver, QEvent* event);

// The program's application object: every event is delivered through notifyReportingErrors.
class ZorvApplication : public QApplication {
    Q_OBJECT

public:
    ZorvApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace zorv

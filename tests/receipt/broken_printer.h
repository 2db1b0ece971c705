#pragma once

// The three ways a shop's receipt printer fails most often, each on CUPS parts the stage makes
// itself and removes at its end: the saved printer's queue deleted (or renamed by a new
// driver), the printer switched off or unplugged (a queue whose device is a loopback port
// nothing listens on: the scheduler takes the job and retries), and a print service that takes
// every connection and never answers (CUPS_SERVER pointed at a loopback listener that says
// nothing). The print service it installs is the program's, with limits short enough for a
// test.

#include "features/printing/data/models/print_failure.h"
#include "features/printing/domain/print_service/cups_print_service.h"

#include "scratch_queue.h"

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorv::test {

enum class BrokenPrinter { deleted, switchedOff, serviceHung };

inline const BrokenPrinter kBrokenPrinters[]
    = {BrokenPrinter::deleted, BrokenPrinter::switchedOff, BrokenPrinter::serviceHung};

inline const char* brokenPrinterName(BrokenPrinter kind)
{
    switch (kind) {
    case BrokenPrinter::deleted:
        return "deleted";
    case BrokenPrinter::switchedOff:
        return "switched_off";
    case BrokenPrinter::serviceHung:
        break;
    }
    return "service_hung";
}

// What the cashier is told the receipt was not printed for.
inline PrintFailure brokenPrinterFailure(BrokenPrinter kind)
{
    switch (kind) {
    case BrokenPrinter::deleted:
        return PrintFailure::gone;
    case BrokenPrinter::switchedOff:
        return PrintFailure::timedOut;
    case BrokenPrinter::serviceHung:
        break;
    }
    return PrintFailure::serviceDown;
}

// A loopback port that nothing listens on (it was free a moment ago).
inline quint16 deadLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A loopback listener that takes every connection and never says a word.
class SilentListener {
public:
    SilentListener()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                held_.emplace_back(socket);
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }
    int connections() const { return static_cast<int>(held_.size()); }

private:
    QTcpServer server_;
    std::vector<std::unique_ptr<QTcpSocket>> held_;
};

// Points every later CUPS call of the process (the print service's threads start with the
// environment) at another server, for its own lifetime.
class ScopedCupsServer {
public:
    explicit ScopedCupsServer(const QByteArray& server)
        : previous_(qgetenv("CUPS_SERVER"))
        , hadPrevious_(qEnvironmentVariableIsSet("CUPS_SERVER"))
    {
        qputenv("CUPS_SERVER", server);
    }
    ~ScopedCupsServer()
    {
        if (hadPrevious_) {
            qputenv("CUPS_SERVER", previous_);
        } else {
            qunsetenv("CUPS_SERVER");
        }
    }
    ScopedCupsServer(const ScopedCupsServer&) = delete;
    ScopedCupsServer& operator=(const ScopedCupsServer&) = delete;

private:
    QByteArray previous_;
    bool hadPrevious_;
};

class BrokenPrinterStage {
public:
    // The limits of the stage's print service: a healthy scheduler answers well within them,
    // and a job is given a short time to print.
    static PrintLimits limits()
    {
        return {.answer = std::chrono::seconds(3), .printed = std::chrono::seconds(2)};
    }

    explicit BrokenPrinterStage(BrokenPrinter kind)
        : kind_(kind)
        , service_(limits())
    {
        switch (kind) {
        case BrokenPrinter::deleted: {
            ScratchQueue queue("ZorvDeletedReceipt", ScratchQueue::State::accepting);
            printer_ = queue.printer();
            break;
        }
        case BrokenPrinter::switchedOff:
            queue_.emplace("ZorvSwitchedOff", ScratchQueue::State::accepting,
                QStringLiteral("socket://127.0.0.1:%1").arg(deadLoopbackPort()));
            printer_ = queue_->printer();
            break;
        case BrokenPrinter::serviceHung:
            // The printer saved is a real queue: it is the service that does not answer.
            queue_.emplace("ZorvUnanswered", ScratchQueue::State::accepting);
            printer_ = queue_->printer();
            listener_.emplace();
            server_.emplace(QByteArray("127.0.0.1:") + QByteArray::number(listener_->port()));
            break;
        }
    }

    BrokenPrinter kind() const { return kind_; }
    PrintFailure failure() const { return brokenPrinterFailure(kind_); }
    // The printer to save as the till's receipt printer.
    const SystemPrinter& printer() const { return printer_; }
    PrintService& service() { return service_; }
    // How many connections the silent service has taken.
    int connections() const { return listener_ ? listener_->connections() : 0; }

    // The jobs left in the stage's queue, as lpstat lists them (empty when it holds none; a
    // deleted queue holds none). Asked of the real scheduler whatever the stage points at.
    QString jobsLeft()
    {
        if (!queue_) {
            return {};
        }
        server_.reset();
        return queue_->jobs();
    }

private:
    BrokenPrinter kind_;
    CupsPrintService service_;
    SystemPrinter printer_;
    std::optional<ScratchQueue> queue_;
    std::optional<SilentListener> listener_;
    std::optional<ScopedCupsServer> server_;
};

} // namespace zorv::test

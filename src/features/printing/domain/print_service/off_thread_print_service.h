#pragma once

#include "features/printing/domain/print_service/print_service.h"

#include <atomic>
#include <memory>

namespace zorv {

// The blocking calls of a platform's print service. Each returns when the service has
// answered, and at the latest when the limits say (a call that runs out of time throws). They
// are called on worker threads, several at a time, and must touch nothing of the screens.
class BlockingPrintCalls {
public:
    // Set by the waiting side once it has given up on the call: a call that sees it leaves
    // no job behind.
    using Abandoned = std::atomic<bool>;

    virtual ~BlockingPrintCalls() = default;

    // In the service's order. Throws PrintServiceError.
    virtual std::vector<SystemPrinter> readPrinters(const PrintLimits& limits) = 0;
    // Hands the document to the printer as one job and returns once the printer has printed
    // it. Throws PrintServiceError; a job that has not printed within the limits is cancelled
    // first.
    virtual void printPdf(const SystemPrinter& printer, const std::string& jobName,
        const QByteArray& pdf, const PdfPageFormat& format, const PrintLimits& limits,
        const Abandoned& abandoned)
        = 0;
};

// A print service whose blocking calls run off the screen's thread, each on a thread of its
// own that ends with the call: besides compaction, this is the one place where the program
// starts a thread. It cannot be done without one: libcups' requests block until the scheduler
// answers, and its only way to keep another loop turning while they wait is a callback from
// inside the wait, which on the screen's thread would be a nested event loop. Its own time-outs
// (BlockingPrintCalls honours the limits with them) end each such thread within the limits;
// the screen's side stops waiting in any case a little after them (the service then counts as
// not answering, and the call, abandoned, leaves no job when it gets through). The layout
// callback still runs on the calling (screen) thread, before the job is handed over; the
// worker gets copies of the printer, the name, the format and the bytes, and its result or
// error comes back to the caller's thread through the event loop.
class OffThreadPrintService : public PrintService {
public:
    explicit OffThreadPrintService(
        std::shared_ptr<BlockingPrintCalls> calls, PrintLimits limits = PrintLimits());

    QCoro::Task<std::vector<SystemPrinter>> listPrinters() override;
    QCoro::Task<> directPrintPdf(SystemPrinter printer, std::string jobName, PdfPageFormat format,
        LayoutCallback onLayout) override;

    const PrintLimits& limits() const { return limits_; }

private:
    std::shared_ptr<BlockingPrintCalls> calls_;
    PrintLimits limits_;
};

} // namespace zorv

#pragma once

#include "features/printing/domain/print_service/print_service.h"

#include <memory>

namespace zorv {

// The blocking calls of a platform's print service. Each returns when the service has
// answered, which for a queue that answers slowly (a network printer that is off) takes long.
// They are called on worker threads, several at a time, and must touch nothing of the screens.
class BlockingPrintCalls {
public:
    virtual ~BlockingPrintCalls() = default;

    // In the service's order. Throws PrintServiceError.
    virtual std::vector<SystemPrinter> readPrinters() = 0;
    // Hands the document to the printer as one job. Throws PrintServiceError.
    virtual void submitPdf(const SystemPrinter& printer, const std::string& jobName,
        const QByteArray& pdf, const PdfPageFormat& format)
        = 0;
};

// A print service whose blocking calls run off the screen's thread, each on a thread of its
// own that ends with the call: besides compaction, this is the one place where the program
// starts a thread. The layout callback still runs on the calling (screen) thread, before the
// job is handed over; the worker gets copies of the printer, the name, the format and the bytes,
// and its result or error comes back to the caller's thread through the event loop. A call
// whose caller has gone still runs to its end.
class OffThreadPrintService : public PrintService {
public:
    explicit OffThreadPrintService(std::shared_ptr<BlockingPrintCalls> calls);

    QCoro::Task<std::vector<SystemPrinter>> listPrinters() override;
    QCoro::Task<> directPrintPdf(SystemPrinter printer, std::string jobName, PdfPageFormat format,
        LayoutCallback onLayout) override;

private:
    std::shared_ptr<BlockingPrintCalls> calls_;
};

} // namespace zorv

#pragma once

#include "features/printing/domain/print_service/off_thread_print_service.h"

namespace zorv {

// The print service over the CUPS scheduler (the one libcups names: the local one, or the
// server CUPS_SERVER or client.conf set). A printer's url is its queue's unique URI
// ("printer-uri-supported"), so two queues of one name on different servers stay apart.
// Calls talk to the scheduler over a connection of their own and return when it has answered,
// or fail once the limits have passed: the service makes them off the screen's thread
// (OffThreadPrintService). CUPS keeps its last error per thread, so calls on several threads
// do not meet.
class CupsPrintService final : public OffThreadPrintService {
public:
    explicit CupsPrintService(PrintLimits limits = PrintLimits());

    // The blocking calls themselves, on the calling thread.
    class Calls final : public BlockingPrintCalls {
    public:
        std::vector<SystemPrinter> readPrinters(const PrintLimits& limits) override;
        void printPdf(const SystemPrinter& printer, const std::string& jobName,
            const QByteArray& pdf, const PdfPageFormat& format, const PrintLimits& limits,
            const Abandoned& abandoned) override;
    };

    // The queues the scheduler knows, read at each call, on the calling thread. Throws
    // PrintServiceError.
    static std::vector<SystemPrinter> readPrinters(const PrintLimits& limits = PrintLimits());
    // Sends one PDF document to the queue with the printer's url, on media of the format's
    // width and (when the format has no fixed length) the document's own length, and waits
    // until the job has printed; returns the job's id. A job that has not printed within the
    // limits (or once the call is abandoned) is cancelled, and the call throws.
    static int submitPdf(const SystemPrinter& printer, const std::string& jobName,
        const QByteArray& pdf, const PdfPageFormat& format,
        const PrintLimits& limits = PrintLimits(),
        const BlockingPrintCalls::Abandoned* abandoned = nullptr);
};

} // namespace zorv

#pragma once

#include "features/printing/domain/print_service/off_thread_print_service.h"

namespace zorv {

// The print service over the local CUPS scheduler. A printer's url is its queue's unique URI
// ("printer-uri-supported"), so two queues of one name on different servers stay apart.
// Calls talk to the scheduler over its local socket and return when it has answered: the
// service makes them off the screen's thread (OffThreadPrintService). CUPS keeps its
// connection and last error per thread, so calls on several threads do not meet.
class CupsPrintService final : public OffThreadPrintService {
public:
    CupsPrintService();

    // The blocking calls themselves, on the calling thread.
    class Calls final : public BlockingPrintCalls {
    public:
        std::vector<SystemPrinter> readPrinters() override;
        void submitPdf(const SystemPrinter& printer, const std::string& jobName,
            const QByteArray& pdf, const PdfPageFormat& format) override;
    };

    // The queues the scheduler knows, read at each call, on the calling thread. Throws
    // PrintServiceError.
    static std::vector<SystemPrinter> readPrinters();
    // Sends one PDF document to the queue with the printer's url, on media of the format's
    // width and (when the format has no fixed length) the document's own length; returns the
    // job's id.
    static int submitPdf(const SystemPrinter& printer, const std::string& jobName,
        const QByteArray& pdf, const PdfPageFormat& format);
};

} // namespace zorv

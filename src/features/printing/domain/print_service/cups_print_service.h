#pragma once

#include "features/printing/domain/print_service/print_service.h"

namespace zorv {

// The print service over the local CUPS scheduler. A printer's url is its queue's unique URI
// ("printer-uri-supported"), so two queues of one name on different servers stay apart.
// Calls talk to the scheduler over its local socket; they return when it has answered.
class CupsPrintService final : public PrintService {
public:
    QCoro::Task<std::vector<SystemPrinter>> listPrinters() override;
    QCoro::Task<> directPrintPdf(SystemPrinter printer, std::string jobName, PdfPageFormat format,
        LayoutCallback onLayout) override;

    // The queues the scheduler knows, read at each call. Throws PrintServiceError.
    static std::vector<SystemPrinter> readPrinters();
    // Sends one PDF document to the queue with the printer's url, on media of the format's
    // width and (when the format has no fixed length) the document's own length; returns the
    // job's id.
    static int submitPdf(const SystemPrinter& printer, const std::string& jobName,
        const QByteArray& pdf, const PdfPageFormat& format);
};

} // namespace zorv

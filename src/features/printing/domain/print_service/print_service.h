#pragma once

#include "features/printing/data/models/print_failure.h"
#include "features/printing/domain/print_service/pdf_page_format.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorv {

// One printer as the operating system lists it. `url` identifies it: it is what a saved
// printer keeps and is compared with character for character.
struct SystemPrinter {
    std::string url;
    std::string name;
    std::optional<std::string> model = {};
    std::optional<std::string> location = {};
    std::optional<std::string> comment = {};
    bool isDefault = false;
    bool isAvailable = true;

    bool operator==(const SystemPrinter&) const = default;
};

// How long the print service may take. A print service that hangs (a scheduler or print server
// that takes a connection and says nothing), or a printer that is off or unplugged (the service
// takes the job and retries for days), must neither hold the screen nor print a receipt hours
// after its sale.
struct PrintLimits {
    // One answer of the service: the list of printers, taking a job, a job's state.
    std::chrono::milliseconds answer {std::chrono::seconds(10)};
    // From the hand-over of a job until the printer has printed it; past it the job is
    // cancelled, so it never comes out later.
    std::chrono::milliseconds printed {std::chrono::seconds(15)};
};

// The operating system's print service: lists its printers and takes PDF documents without a
// print dialog. On Linux it is CUPS (cups_print_service.h); a Windows implementation would
// list the spooler's printers by their unique port-and-name address and send the same bytes.
// Tests may put in their own (ScopedPrintService).
class PrintService {
public:
    // Asked for the document's bytes once the job knows its page format.
    using LayoutCallback = std::function<QByteArray(const PdfPageFormat& format)>;

    virtual ~PrintService() = default;

    // In the service's order. Throws PrintServiceError, also when the service does not answer
    // within its limits.
    virtual QCoro::Task<std::vector<SystemPrinter>> listPrinters() = 0;

    // Sends the bytes that `onLayout` makes for `format` to `printer` as one job named
    // `jobName`, with the printer's own settings. Completes when the printer has printed the
    // job. Throws PrintServiceError when the printer is gone or refuses the job, when the
    // service does not answer within its limits, and when the job has not printed within them
    // (the job is cancelled first); an exception of `onLayout` passes through and no job is
    // left behind.
    virtual QCoro::Task<> directPrintPdf(
        SystemPrinter printer, std::string jobName, PdfPageFormat format, LayoutCallback onLayout)
        = 0;

    // The installed service: the platform's, unless a ScopedPrintService is alive.
    static PrintService& current();
};

// Puts a print service in place of the installed one for its own lifetime.
class ScopedPrintService {
public:
    explicit ScopedPrintService(PrintService& service);
    ~ScopedPrintService();
    ScopedPrintService(const ScopedPrintService&) = delete;
    ScopedPrintService& operator=(const ScopedPrintService&) = delete;

private:
    PrintService* previous_;
};

} // namespace zorv

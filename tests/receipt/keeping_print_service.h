#pragma once

// A print service in front of the system's that keeps a copy of every document it hands on,
// so a test can read what the queue was given beside what the queue wrote.

#include "features/printing/domain/print_service/print_service.h"

#include <QByteArray>
#include <QList>

#include <string>
#include <utility>
#include <vector>

namespace zorv::test {

class KeepingPrintService final : public PrintService {
public:
    explicit KeepingPrintService(PrintService& system)
        : system_(system)
    { }
    QList<QByteArray> documents;

    QCoro::Task<std::vector<SystemPrinter>> listPrinters() override
    {
        std::vector<SystemPrinter> printers = co_await system_.listPrinters();
        co_return printers;
    }
    QCoro::Task<> directPrintPdf(SystemPrinter printer, std::string jobName, PdfPageFormat format,
        LayoutCallback onLayout) override
    {
        LayoutCallback keeping = [this, onLayout](const PdfPageFormat& asked) {
            QByteArray pdf = onLayout(asked);
            documents << pdf;
            return pdf;
        };
        co_await system_.directPrintPdf(
            std::move(printer), std::move(jobName), format, std::move(keeping));
    }

private:
    PrintService& system_;
};

} // namespace zorv::test

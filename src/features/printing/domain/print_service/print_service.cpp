/*
 * Keeps the installed print service in one static pointer: current() returns it when set and
 * otherwise a lazily built CupsPrintService, while ScopedPrintService swaps it in and restores the
 * previous one. It also builds the roll page format.
 */
#include "features/printing/domain/print_service/print_service.h"

#include "features/printing/domain/print_service/cups_print_service.h"

namespace zorv {

namespace {

PrintService*& installedService()
{
    static PrintService* service = nullptr;
    return service;
}

} // namespace

PdfPageFormat PdfPageFormat::forPaperSize(std::optional<std::int64_t> paperSize)
{
    PdfPageFormat format;
    // Only 80 picks the wide roll, 80 × 72/25.4 ≈ 226.77 points; 58 or no size gives 57 mm ≈
    // 161.57 points.
    format.width = (paperSize && *paperSize == 80 ? 80.0 : 57.0) * mm;
    format.height = unbounded;
    format.marginLeft = format.marginTop = format.marginRight = format.marginBottom = 5.0 * mm;
    return format;
}

PrintService& PrintService::current()
{
    if (auto* service = installedService()) {
        return *service;
    }
    static CupsPrintService platform;
    return platform;
}

ScopedPrintService::ScopedPrintService(PrintService& service)
    : previous_(installedService())
{
    installedService() = &service;
}

ScopedPrintService::~ScopedPrintService()
{
    // Restores the previous service rather than clearing it, so nested scopes unwind correctly
    // only when destroyed in reverse order.
    installedService() = previous_;
}

} // namespace zorv

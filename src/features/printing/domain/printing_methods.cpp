#include "features/printing/domain/printing_methods.h"

#include "features/payment/data/models/order_model.h"
#include "features/printing/domain/sell_receipt.h"
#include "storage/nusk/nusk_boxes.h"

namespace zorv {

std::optional<PrintingMethods::Choice> PrintingMethods::choosePrinter(
    const std::vector<PrinterModel>& saved, const std::vector<SystemPrinter>& listed)
{
    std::optional<Choice> choice;
    // The last saved printer that is listed wins: the loop goes on after a match.
    for (const PrinterModel& printer : saved) {
        if (!printer.url) {
            continue;
        }
        for (const SystemPrinter& system : listed) {
            if (system.url == *printer.url) {
                choice = Choice {printer, system};
                break;
            }
        }
    }
    return choice;
}

QCoro::Task<> PrintingMethods::printSellReceipt(OrderModel order)
{
    const std::vector<PrinterModel> saved = NuskBoxes::getPrinters().values().toList();
    if (saved.empty()) {
        // No printer chosen: the sale goes on without a receipt, and without asking a print
        // service that may not answer.
        co_return;
    }
    PrintService& service = PrintService::current();
    QCoro::Task<std::vector<SystemPrinter>> listing = service.listPrinters();
    const std::vector<SystemPrinter> listed = co_await std::move(listing);
    const std::optional<Choice> choice = choosePrinter(saved, listed);
    if (!choice) {
        // A printer was chosen and is gone (its queue deleted, or renamed by a new driver):
        // a receipt that silently never comes out would pass for printed.
        std::string urls;
        for (const PrinterModel& printer : saved) {
            urls += (urls.empty() ? "" : ", ") + printer.url.value_or("(none)");
        }
        throw PrintServiceError(
            "No saved printer is listed by the print service: " + urls, PrintFailure::gone);
    }
    const PdfPageFormat format = PdfPageFormat::forPaperSize(choice->saved.paperSize);
    // Arguments and the task are named: GCC 12 destroys temporaries of a co_await expression
    // twice.
    PrintService::LayoutCallback layout = [order = std::move(order)](const PdfPageFormat& asked) {
        return SellReceipt::generate(order, asked);
    };
    QCoro::Task<> job = service.directPrintPdf(choice->printer, jobName, format, std::move(layout));
    co_await std::move(job);
}

} // namespace zorv

#pragma once

#include "features/printing/data/models/printer_model.h"
#include "features/printing/domain/print_service/print_service.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace zorv {

struct OrderModel;

// Printing without a dialog on the till's receipt printer.
class PrintingMethods {
public:
    // The job name every receipt is sent under.
    static constexpr const char* jobName = "Document";

    // Sends the receipt of the order to the saved printer chosen by choosePrinter, as a job
    // named "Document" on the page of that printer's paper size. Completes once the printer
    // has printed it, or at once when no printer is saved (nothing is printed, nothing is
    // reported). Throws PrintServiceError (gone) when printers are saved but the service lists
    // none of them; errors of the print service (a job not printed in time among them) and of
    // the receipt pass to the caller.
    static QCoro::Task<> printSellReceipt(OrderModel order);

    struct Choice {
        PrinterModel saved;
        SystemPrinter printer;
    };
    // Of the saved printers in key order, the last one whose url the service lists, paired
    // with the first listed printer of that url; none when no saved printer is listed.
    static std::optional<Choice> choosePrinter(
        const std::vector<PrinterModel>& saved, const std::vector<SystemPrinter>& listed);
};

} // namespace zorv

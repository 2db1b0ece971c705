/*
 * Keeps the add-printer dialog's printer and paper width, and builds from them the record to save.
 * selectPrinter and setPaperSize each rebuild the record once both are known, so it pairs the
 * latest of each. addPrinterToNusk stores the record unless its url is already saved, and each
 * change emits changed.
 */
#include "features/printing/presentation/printer_select_dialog_provider.h"

#include "features/printing/data/models/printer_model.h"
#include "storage/nusk/nusk_boxes.h"

#include <algorithm>

namespace zorv {

PrinterSelectDialogProvider::PrinterSelectDialogProvider(QObject* parent)
    : QObject(parent)
{ }

PrinterSelectDialogProvider::~PrinterSelectDialogProvider()
{
    *alive_ = false;
}

void PrinterSelectDialogProvider::buildPrinterModel()
{
    // Requires a chosen printer: the callers build only after one is set.
    const SystemPrinter& printer = *selectedPrinter_;
    printerModel_
        = std::make_unique<PrinterModel>(printer.name, printer.url, printer.model.value_or(""),
            printer.location.value_or(""), printer.comment.value_or(""), paperSize_);
}

void PrinterSelectDialogProvider::selectPrinter(int index, SystemPrinter printer)
{
    selectedIndex_ = index;
    selectedPrinter_ = std::move(printer);
    // A width of 0 means none is chosen yet, so the record waits for it.
    if (paperSize_ != 0) {
        buildPrinterModel();
    }
    emit changed();
}

QCoro::Task<> PrinterSelectDialogProvider::setPaperSize(std::int64_t size)
{
    if (!selectedPrinter_) {
        const auto alive = alive_;
        QCoro::Task<std::vector<SystemPrinter>> listing = PrintService::current().listPrinters();
        std::vector<SystemPrinter> printers = co_await std::move(listing);
        if (!*alive) {
            co_return; // the dialog closed while the list was on its way
        }
        if (printers.empty()) {
            co_return;
        }
        // A printer tapped while the list was on its way is the one chosen last.
        if (!selectedPrinter_) {
            // selectedIndex_ is still 0 here, which is the row of this front printer.
            selectedPrinter_ = std::move(printers.front());
        }
    }
    // The width is set only after a printer is known, so an empty list or a listing error leaves
    // it unchanged.
    paperSize_ = size;
    buildPrinterModel();
    emit changed();
}

QCoro::Task<> PrinterSelectDialogProvider::addPrinterToNusk()
{
    if (!printerModel_) {
        co_return;
    }
    auto printers = NuskBoxes::getPrinters();
    for (const PrinterModel& saved : printers.values()) {
        if (saved.url == printerModel_->url) {
            co_return;
        }
    }
    printers.add(*printerModel_);
    emit changed();
}

} // namespace zorv

#pragma once

#include "features/printing/domain/print_service/print_service.h"

#include <qcoro/qcorotask.h>

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>

namespace zorv {

struct PrinterModel;

// The choices of the add-printer dialog: the system printer and the paper width, and the
// record the add button saves, always built from the printer and the width chosen last.
// Created with the dialog and released with it; `changed` asks the dialog to rebuild.
// (The record type is only declared here: moc cannot read the store's headers.)
// A setPaperSize still waiting for the printer list when the holder goes does nothing when
// the list arrives.
class PrinterSelectDialogProvider : public QObject {
    Q_OBJECT

public:
    explicit PrinterSelectDialogProvider(QObject* parent = nullptr);
    ~PrinterSelectDialogProvider() override;

    std::int64_t paperSize() const { return paperSize_; }
    int selectedIndex() const { return selectedIndex_; }
    const std::optional<SystemPrinter>& selectedPrinter() const { return selectedPrinter_; }
    // The record to save, null while none is built; bound to no box until addPrinterToNusk
    // stores it.
    const PrinterModel* printerModel() const { return printerModel_.get(); }

    // The cashier tapped row `index` of the system printer list.
    void selectPrinter(int index, SystemPrinter printer);
    // The cashier chose a paper width. Without a tapped printer the first one the print
    // service lists is taken (after the list arrives); with no listed printer nothing changes.
    QCoro::Task<> setPaperSize(std::int64_t size);
    // Adds the record to the box "printers" unless a saved printer has its url (then nothing
    // is stored and nothing notifies). Completes when the record is stored or refused.
    QCoro::Task<> addPrinterToNusk();

signals:
    void changed();

private:
    void buildPrinterModel();

    std::int64_t paperSize_ = 0;
    int selectedIndex_ = 0;
    std::optional<SystemPrinter> selectedPrinter_;
    std::unique_ptr<PrinterModel> printerModel_;
    // Cleared by the destructor; a continuation checks it after every wait.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zorv

#pragma once

// A CUPS queue of the test's own, in a state the test chooses, removed when the test ends. It
// writes through cups-pdf like the receipt queues, so a job it takes is a file, unless the test
// names another device.

#include "features/printing/domain/print_service/cups_print_service.h"

#include "receipt_stage.h"

#include <QString>

#include <unistd.h>

namespace zorv::test {

class ScratchQueue {
public:
    enum class State { accepting, stopped, rejecting };

    ScratchQueue(const QString& name, State state,
        const QString& device = QStringLiteral("cups-pdf:/zorv-a"))
        : name_(QStringLiteral("%1%2").arg(name).arg(getpid()))
    {
        runTool("lpadmin", {"-p", name_, "-E", "-v", device});
        if (state == State::stopped) {
            runTool("cupsdisable", {"-r", "paused by the test", name_});
        } else if (state == State::rejecting) {
            runTool("cupsreject", {"-r", "rejecting by the test", name_});
        }
        for (const SystemPrinter& printer : CupsPrintService::readPrinters()) {
            if (printer.name == name_.toStdString()) {
                printer_ = printer;
            }
        }
    }
    ~ScratchQueue()
    {
        runTool("cancel", {"-a", name_});
        runTool("lpadmin", {"-x", name_});
    }
    ScratchQueue(const ScratchQueue&) = delete;
    ScratchQueue& operator=(const ScratchQueue&) = delete;

    const SystemPrinter& printer() const { return printer_; }
    // The jobs the queue holds, as lpstat lists them (empty when it holds none).
    QString jobs() const { return runTool("lpstat", {"-o", name_}).trimmed(); }

private:
    QString name_;
    SystemPrinter printer_;
};

} // namespace zorv::test

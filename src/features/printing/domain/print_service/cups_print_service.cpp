#include "features/printing/domain/print_service/cups_print_service.h"

#include <cups/cups.h>

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace zorv {

namespace {

struct DestList {
    cups_dest_t* dests = nullptr;
    int count = 0;

    DestList() { count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests); }
    ~DestList() { cupsFreeDests(count, dests); }
    DestList(const DestList&) = delete;
    DestList& operator=(const DestList&) = delete;
};

std::optional<std::string> option(const cups_dest_t& dest, const char* name)
{
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

std::string displayName(const cups_dest_t& dest)
{
    std::string name = dest.name;
    if (dest.instance != nullptr) {
        name += '/';
        name += dest.instance;
    }
    return name;
}

SystemPrinter printerOf(const cups_dest_t& dest)
{
    SystemPrinter printer;
    // The queue's own URI; an instance of a queue is told apart by its name after a slash,
    // as CUPS writes it.
    printer.url = option(dest, "printer-uri-supported").value_or(std::string());
    if (dest.instance != nullptr) {
        printer.url += '/';
        printer.url += dest.instance;
    }
    printer.name = displayName(dest);
    printer.model = option(dest, "printer-make-and-model");
    printer.location = option(dest, "printer-location");
    printer.comment = option(dest, "printer-info");
    printer.isDefault = dest.is_default != 0;
    const auto state = option(dest, "printer-state");
    const auto accepting = option(dest, "printer-is-accepting-jobs");
    printer.isAvailable = state != std::optional<std::string>("5")
        && accepting != std::optional<std::string>("false");
    return printer;
}

// The kind of the scheduler's last refusal; `otherwise` when its status tells no more.
PrintFailure failureOf(ipp_status_t status, PrintFailure otherwise)
{
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return PrintFailure::refusing;
    case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
        return PrintFailure::stopped;
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_GONE:
        return PrintFailure::gone;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_DEVICE:
    case IPP_STATUS_ERROR_TIMEOUT:
        return PrintFailure::unreachable;
    default:
        return otherwise;
    }
}

[[noreturn]] void fail(const std::string& what, PrintFailure otherwise = PrintFailure::other)
{
    throw PrintServiceError(
        what + ": " + cupsLastErrorString(), failureOf(cupsLastError(), otherwise));
}

struct DestInfo {
    cups_dinfo_t* info;
    explicit DestInfo(cups_dest_t* dest)
        : info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest))
    { }
    ~DestInfo() { cupsFreeDestInfo(info); }
    DestInfo(const DestInfo&) = delete;
    DestInfo& operator=(const DestInfo&) = delete;
};

// The height of the document's first page in points, 0 when it cannot be read.
double firstPageHeight(const QByteArray& pdf)
{
    static const QRegularExpression mediaBox(
        R"re(/MediaBox\s*\[\s*[-\d.]+\s+[-\d.]+\s+[-\d.]+\s+([-\d.]+)\s*\])re");
    const auto match = mediaBox.match(QString::fromLatin1(pdf.left(64 * 1024)));
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

// The paper of the job: a roll as wide as the format, cut as long as the document (a roll
// printer would otherwise take its default sheet and shrink the receipt onto it).
std::string customMedia(const PdfPageFormat& format, const QByteArray& pdf)
{
    double length = format.hasUnboundedHeight() ? firstPageHeight(pdf) : format.height;
    if (format.width <= 0 || length <= 0) {
        return {};
    }
    // Media are named upright: a sheet shorter than wide would be turned, and the receipt with
    // it. A short receipt is cut at least as long as the roll is wide.
    length = std::max(length, format.width);
    return "Custom." + QByteArray::number(format.width, 'f', 2).toStdString() + "x"
        + QByteArray::number(length, 'f', 2).toStdString();
}

} // namespace

std::vector<SystemPrinter> CupsPrintService::readPrinters()
{
    DestList list;
    if (list.count == 0 && cupsLastError() > IPP_STATUS_OK_CONFLICTING
        && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
        // Without a list nothing can be printed at all: the service itself is down.
        throw PrintServiceError(
            std::string("The printers cannot be listed: ") + cupsLastErrorString(),
            PrintFailure::serviceDown);
    }
    std::vector<SystemPrinter> printers;
    printers.reserve(static_cast<std::size_t>(list.count));
    for (int i = 0; i < list.count; ++i) {
        printers.push_back(printerOf(list.dests[i]));
    }
    return printers;
}

int CupsPrintService::submitPdf(const SystemPrinter& printer, const std::string& jobName,
    const QByteArray& pdf, const PdfPageFormat& format)
{
    DestList list;
    cups_dest_t* dest = nullptr;
    for (int i = 0; i < list.count && dest == nullptr; ++i) {
        if (printerOf(list.dests[i]).url == printer.url) {
            dest = &list.dests[i];
        }
    }
    if (dest == nullptr) {
        throw PrintServiceError(
            "The printer " + printer.name + " (" + printer.url + ") is not there any more",
            PrintFailure::gone);
    }
    // A stopped queue would take the job and hold it: the receipt would come out whenever the
    // queue is started again, long after the sale. It is refused here instead, so the cashier
    // hears of it now.
    if (option(*dest, "printer-state") == std::optional<std::string>("5")) {
        const std::string why = option(*dest, "printer-state-message").value_or(std::string());
        throw PrintServiceError("The printer " + printer.name + " is stopped"
                + (why.empty() ? std::string() : ": " + why),
            PrintFailure::stopped);
    }
    DestInfo info(dest);
    if (info.info == nullptr) {
        fail("The printer " + printer.name + " cannot be reached", PrintFailure::unreachable);
    }
    cups_option_t* options = nullptr;
    int optionCount = 0;
    const std::string media = customMedia(format, pdf);
    if (!media.empty()) {
        optionCount = cupsAddOption("media", media.c_str(), optionCount, &options);
    }
    const std::unique_ptr<cups_option_t, std::function<void(cups_option_t*)>> ownedOptions(
        options, [optionCount](cups_option_t* o) { cupsFreeOptions(optionCount, o); });
    int jobId = 0;
    if (cupsCreateDestJob(
            CUPS_HTTP_DEFAULT, dest, info.info, &jobId, jobName.c_str(), optionCount, options)
        > IPP_STATUS_OK_CONFLICTING) {
        fail("The printer " + printer.name + " refused the job", PrintFailure::refusing);
    }
    const auto abandon = [&](const std::string& what) {
        const std::string reason = cupsLastErrorString();
        const PrintFailure failure = failureOf(cupsLastError(), PrintFailure::notSent);
        cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest, jobId);
        throw PrintServiceError(what + ": " + reason, failure);
    };
    if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest, info.info, jobId, jobName.c_str(),
            CUPS_FORMAT_PDF, 0, nullptr, 1)
        != HTTP_STATUS_CONTINUE) {
        abandon("The printer " + printer.name + " did not take the document");
    }
    if (cupsWriteRequestData(
            CUPS_HTTP_DEFAULT, pdf.constData(), static_cast<std::size_t>(pdf.size()))
        != HTTP_STATUS_CONTINUE) {
        abandon("The document could not be sent to " + printer.name);
    }
    if (cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest, info.info) > IPP_STATUS_OK_CONFLICTING) {
        fail("The printer " + printer.name + " did not accept the document", PrintFailure::notSent);
    }
    return jobId;
}

CupsPrintService::CupsPrintService()
    : OffThreadPrintService(std::make_shared<Calls>())
{ }

std::vector<SystemPrinter> CupsPrintService::Calls::readPrinters()
{
    return CupsPrintService::readPrinters();
}

void CupsPrintService::Calls::submitPdf(const SystemPrinter& printer, const std::string& jobName,
    const QByteArray& pdf, const PdfPageFormat& format)
{
    CupsPrintService::submitPdf(printer, jobName, pdf, format);
}

} // namespace zorv

#include "features/printing/domain/print_service/cups_print_service.h"

#include <cups/cups.h>

#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace zorv {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How often a job's state is read while it waits to be printed.
constexpr std::chrono::milliseconds kJobPoll {200};

std::string inMs(std::chrono::milliseconds bound)
{
    return std::to_string(bound.count()) + " ms";
}

// One connection to the scheduler for one call. Every wait on it ends by its deadline: a
// scheduler or print server that takes the connection and then says nothing would otherwise
// hold the call for minutes (libcups waits, reconnects and waits again).
class Connection {
public:
    explicit Connection(SteadyClock::time_point deadline)
        : deadline_(deadline)
    {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
            static_cast<int>(std::max<std::int64_t>(1, left.count())), nullptr);
        if (http_ == nullptr) {
            const int error = errno;
            throw PrintServiceError(std::string("The print service at ") + cupsServer()
                    + " cannot be reached: " + std::strerror(error),
                PrintFailure::serviceDown);
        }
        // libcups asks every quarter of a second of silence whether to go on waiting.
        httpSetTimeout(http_, 0.25, &Connection::keepWaiting, this);
    }
    ~Connection() { httpClose(http_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* http() const { return http_; }
    void setDeadline(SteadyClock::time_point deadline) { deadline_ = deadline; }
    // From now on the call gets one more answer's time.
    void allowAnswer(const PrintLimits& limits) { deadline_ = SteadyClock::now() + limits.answer; }
    bool overdue() const { return SteadyClock::now() >= deadline_; }

private:
    static int keepWaiting(http_t*, void* self)
    {
        return static_cast<const Connection*>(self)->overdue() ? 0 : 1;
    }

    http_t* http_ = nullptr;
    SteadyClock::time_point deadline_;
};

struct DestList {
    cups_dest_t* dests = nullptr;
    int count = 0;

    explicit DestList(const Connection& connection)
    {
        count = cupsGetDests2(connection.http(), &dests);
    }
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

// The scheduler's last refusal on the connection; a call that ran out of time is the service
// not answering, whatever libcups made of it.
[[noreturn]] void fail(const Connection& connection, const std::string& what,
    PrintFailure otherwise = PrintFailure::other)
{
    if (connection.overdue()) {
        throw PrintServiceError(
            what + ": the print service did not answer in time", PrintFailure::serviceDown);
    }
    throw PrintServiceError(
        what + ": " + cupsLastErrorString(), failureOf(cupsLastError(), otherwise));
}

// Throws when the scheduler gave no list of its queues: it is down, or did not answer in time.
void requireList(const DestList& list, const Connection& connection)
{
    if (list.count == 0
        && (connection.overdue()
            || (cupsLastError() > IPP_STATUS_OK_CONFLICTING
                && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND))) {
        // Without a list nothing can be printed at all: the service itself is down.
        throw PrintServiceError(std::string("The printers cannot be listed: ")
                + (connection.overdue() ? "the print service did not answer in time"
                                        : cupsLastErrorString()),
            PrintFailure::serviceDown);
    }
}

struct DestInfo {
    cups_dinfo_t* info;
    DestInfo(const Connection& connection, cups_dest_t* dest)
        : info(cupsCopyDestInfo(connection.http(), dest))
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

// The job's state as the scheduler tells it; none when it does not tell.
std::optional<ipp_jstate_t> jobState(
    const Connection& connection, const char* printerUri, int jobId)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    ippAddString(
        request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const wanted[] = {"job-state"};
    ippAddStrings(
        request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, wanted);
    ipp_t* response = cupsDoRequest(connection.http(), request, "/");
    std::optional<ipp_jstate_t> state;
    if (response != nullptr) {
        ipp_attribute_t* attribute = ippFindAttribute(response, "job-state", IPP_TAG_ENUM);
        if (ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING && attribute != nullptr) {
            state = static_cast<ipp_jstate_t>(ippGetInteger(attribute, 0));
        }
        ippDelete(response);
    }
    return state;
}

// Waits until the printer has printed the job. A job still waiting when the limit has passed
// (the printer is off or unplugged: the scheduler took the job and retries for days) is
// cancelled, so that the receipt never comes out long after its sale.
void awaitPrinted(Connection& connection, cups_dest_t& dest, int jobId, const std::string& name,
    const PrintLimits& limits, const BlockingPrintCalls::Abandoned* abandoned)
{
    const auto deadline = SteadyClock::now() + limits.printed;
    connection.setDeadline(deadline);
    const std::string uri = option(dest, "printer-uri-supported")
                                .value_or("ipp://localhost/printers/" + std::string(dest.name));
    for (;;) {
        const std::optional<ipp_jstate_t> state = jobState(connection, uri.c_str(), jobId);
        if (state == IPP_JSTATE_COMPLETED) {
            return;
        }
        if (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED) {
            throw PrintServiceError("The job on " + name + " was "
                    + (state == IPP_JSTATE_CANCELED ? "cancelled" : "aborted")
                    + " before it printed",
                PrintFailure::notSent);
        }
        const auto now = SteadyClock::now();
        if (now >= deadline || (abandoned != nullptr && abandoned->load())) {
            break;
        }
        std::this_thread::sleep_for(std::min<SteadyClock::duration>(kJobPoll, deadline - now));
    }
    connection.allowAnswer(limits);
    const ipp_status_t cancelled = cupsCancelDestJob(connection.http(), &dest, jobId);
    if (cancelled == IPP_STATUS_ERROR_NOT_POSSIBLE
        && jobState(connection, uri.c_str(), jobId) == IPP_JSTATE_COMPLETED) {
        return; // it printed just now
    }
    if (cancelled > IPP_STATUS_OK_CONFLICTING) {
        throw PrintServiceError("The job on " + name + " did not print within "
                + inMs(limits.printed) + ", and the print service did not cancel it: "
                + (connection.overdue() ? std::string("no answer in time")
                                        : std::string(cupsLastErrorString())),
            PrintFailure::serviceDown);
    }
    throw PrintServiceError("The job on " + name + " did not print within " + inMs(limits.printed)
            + " and was cancelled",
        PrintFailure::timedOut);
}

} // namespace

std::vector<SystemPrinter> CupsPrintService::readPrinters(const PrintLimits& limits)
{
    const Connection connection(SteadyClock::now() + limits.answer);
    const DestList list(connection);
    requireList(list, connection);
    std::vector<SystemPrinter> printers;
    printers.reserve(static_cast<std::size_t>(list.count));
    for (int i = 0; i < list.count; ++i) {
        printers.push_back(printerOf(list.dests[i]));
    }
    return printers;
}

int CupsPrintService::submitPdf(const SystemPrinter& printer, const std::string& jobName,
    const QByteArray& pdf, const PdfPageFormat& format, const PrintLimits& limits,
    const BlockingPrintCalls::Abandoned* abandoned)
{
    Connection connection(SteadyClock::now() + limits.answer);
    const DestList list(connection);
    requireList(list, connection);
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
    DestInfo info(connection, dest);
    if (info.info == nullptr) {
        fail(connection, "The printer " + printer.name + " cannot be reached",
            PrintFailure::unreachable);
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
            connection.http(), dest, info.info, &jobId, jobName.c_str(), optionCount, options)
        > IPP_STATUS_OK_CONFLICTING) {
        fail(
            connection, "The printer " + printer.name + " refused the job", PrintFailure::refusing);
    }
    // From here a job exists: every way out that does not end printed cancels it.
    const auto abandon = [&](const std::string& what, PrintFailure otherwise) {
        std::string reason = cupsLastErrorString();
        PrintFailure failure = failureOf(cupsLastError(), otherwise);
        if (connection.overdue()) {
            reason = "the print service did not answer in time";
            failure = PrintFailure::serviceDown;
        }
        connection.allowAnswer(limits);
        cupsCancelDestJob(connection.http(), dest, jobId);
        throw PrintServiceError(what + ": " + reason, failure);
    };
    if (cupsStartDestDocument(connection.http(), dest, info.info, jobId, jobName.c_str(),
            CUPS_FORMAT_PDF, 0, nullptr, 1)
        != HTTP_STATUS_CONTINUE) {
        abandon(
            "The printer " + printer.name + " did not take the document", PrintFailure::notSent);
    }
    if (cupsWriteRequestData(
            connection.http(), pdf.constData(), static_cast<std::size_t>(pdf.size()))
        != HTTP_STATUS_CONTINUE) {
        abandon("The document could not be sent to " + printer.name, PrintFailure::notSent);
    }
    if (cupsFinishDestDocument(connection.http(), dest, info.info) > IPP_STATUS_OK_CONFLICTING) {
        abandon(
            "The printer " + printer.name + " did not accept the document", PrintFailure::notSent);
    }
    awaitPrinted(connection, *dest, jobId, printer.name, limits, abandoned);
    return jobId;
}

CupsPrintService::CupsPrintService(PrintLimits limits)
    : OffThreadPrintService(std::make_shared<Calls>(), limits)
{ }

std::vector<SystemPrinter> CupsPrintService::Calls::readPrinters(const PrintLimits& limits)
{
    return CupsPrintService::readPrinters(limits);
}

void CupsPrintService::Calls::printPdf(const SystemPrinter& printer, const std::string& jobName,
    const QByteArray& pdf, const PdfPageFormat& format, const PrintLimits& limits,
    const Abandoned& abandoned)
{
    CupsPrintService::submitPdf(printer, jobName, pdf, format, limits, &abandoned);
}

} // namespace zorv

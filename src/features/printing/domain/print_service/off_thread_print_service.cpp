#include "features/printing/domain/print_service/off_thread_print_service.h"

#include <qcoro/qcorofuture.h>

#include <QFuture>
#include <QPromise>

#include <exception>
#include <functional>
#include <thread>
#include <type_traits>
#include <utility>

namespace zorv {

namespace {

// Runs the call on a thread of its own; the future finishes with its result or its error.
template <class T> QFuture<T> onWorker(std::function<T()> call)
{
    QPromise<T> promise;
    QFuture<T> future = promise.future();
    promise.start();
    std::thread([promise = std::move(promise), call = std::move(call)]() mutable {
        try {
            if constexpr (std::is_void_v<T>) {
                call();
            } else {
                promise.addResult(call());
            }
        } catch (...) {
            promise.setException(std::current_exception());
        }
        promise.finish();
    }).detach();
    return future;
}

} // namespace

OffThreadPrintService::OffThreadPrintService(std::shared_ptr<BlockingPrintCalls> calls)
    : calls_(std::move(calls))
{ }

QCoro::Task<std::vector<SystemPrinter>> OffThreadPrintService::listPrinters()
{
    QFuture<std::vector<SystemPrinter>> listed
        = onWorker<std::vector<SystemPrinter>>([calls = calls_] { return calls->readPrinters(); });
    co_return co_await listed;
}

QCoro::Task<> OffThreadPrintService::directPrintPdf(
    SystemPrinter printer, std::string jobName, PdfPageFormat format, LayoutCallback onLayout)
{
    // The document is made here, before the job exists: a layout that fails leaves no job
    // behind, and the page painting stays on the screen's thread.
    QByteArray pdf = onLayout(format);
    QFuture<void> sent = onWorker<void>(
        [calls = calls_, printer = std::move(printer), jobName = std::move(jobName),
            pdf = std::move(pdf), format] { calls->submitPdf(printer, jobName, pdf, format); });
    co_await sent;
}

} // namespace zorv

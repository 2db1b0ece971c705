#include "features/printing/domain/print_service/off_thread_print_service.h"

#include "app/async/completion.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QPromise>
#include <QTimer>

#include <exception>
#include <functional>
#include <thread>
#include <type_traits>
#include <utility>

namespace zorv {

namespace {

using Abandoned = BlockingPrintCalls::Abandoned;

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

// The future's result, or a refusal once the bound has passed without it: the call is then
// abandoned (it leaves no job behind when it gets through).
template <class T>
QCoro::Task<T> within(
    QFuture<T> future, std::chrono::milliseconds bound, std::shared_ptr<Abandoned> abandoned)
{
    Completion<bool> settled;
    QFutureWatcher<T> watcher;
    QObject::connect(
        &watcher, &QFutureWatcherBase::finished, [settled]() mutable { settled.complete(true); });
    watcher.setFuture(future);
    // The watcher is the timer's context: the timer goes with this wait.
    QTimer::singleShot(bound, &watcher, [settled]() mutable { settled.complete(false); });
    const bool finished = co_await settled.wait();
    if (!finished) {
        abandoned->store(true);
        throw PrintServiceError(
            "The print service did not answer within " + std::to_string(bound.count()) + " ms",
            PrintFailure::serviceDown);
    }
    // Passes on the call's error.
    if constexpr (std::is_void_v<T>) {
        future.waitForFinished();
    } else {
        co_return future.result();
    }
}

} // namespace

OffThreadPrintService::OffThreadPrintService(
    std::shared_ptr<BlockingPrintCalls> calls, PrintLimits limits)
    : calls_(std::move(calls))
    , limits_(limits)
{ }

QCoro::Task<std::vector<SystemPrinter>> OffThreadPrintService::listPrinters()
{
    auto abandoned = std::make_shared<Abandoned>(false);
    QFuture<std::vector<SystemPrinter>> listed = onWorker<std::vector<SystemPrinter>>(
        [calls = calls_, limits = limits_] { return calls->readPrinters(limits); });
    // The call's own bound, and one answer more for libcups' last try after it.
    QCoro::Task<std::vector<SystemPrinter>> waiting
        = within(std::move(listed), limits_.answer * 2, abandoned);
    co_return co_await std::move(waiting);
}

QCoro::Task<> OffThreadPrintService::directPrintPdf(
    SystemPrinter printer, std::string jobName, PdfPageFormat format, LayoutCallback onLayout)
{
    // The document is made here, before the job exists: a layout that fails leaves no job
    // behind, and the page painting stays on the screen's thread.
    QByteArray pdf = onLayout(format);
    auto abandoned = std::make_shared<Abandoned>(false);
    QFuture<void> sent = onWorker<void>(
        [calls = calls_, printer = std::move(printer), jobName = std::move(jobName),
            pdf = std::move(pdf), format, limits = limits_,
            abandoned] { calls->printPdf(printer, jobName, pdf, format, limits, *abandoned); });
    // Handing over, printing, and the cancel of a job not printed, each within its bound.
    QCoro::Task<> waiting
        = within(std::move(sent), limits_.answer * 3 + limits_.printed, abandoned);
    co_await std::move(waiting);
}

} // namespace zorv

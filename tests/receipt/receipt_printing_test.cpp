// Receipts printed through the real CUPS scheduler on the cups-pdf queues that
// scripts/start-cups.sh creates, and read back from the files those queues write.
#include "features/payment/data/models/order_model.h"
#include "features/printing/domain/print_service/cups_print_service.h"
#include "features/printing/domain/printing_methods.h"
#include "features/printing/domain/sell_receipt.h"
#include "l10n/app_localizations.h"
#include "l10n/print_error_text.h"
#include "storage/nusk/nusk_boxes.h"

#include "print_failure_texts.h"
#include "receipt_pdf.h"
#include "receipt_stage.h"
#include "sale_samples.h"
#include "scratch_queue.h"

#include "shell/wait_until.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <QTimer>

#include <cups/cups.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include <unistd.h>

namespace zorv {
namespace {

// Queues A and B each write their PDFs into one of these folders, and printedFile searches the one
// named for the queue it expects.
const QString spoolA = "/var/spool/cups-pdf/zorv-a";
const QString spoolB = "/var/spool/cups-pdf/zorv-b";

// Lists and prints through CUPS, and remembers what it was asked to print.
class RecordingPrintService final : public PrintService {
public:
    // One record per directPrintPdf call, with the printer, title and page format the app asked
    // for.
    struct Job {
        SystemPrinter printer;
        std::string name;
        PdfPageFormat format;
    };

    // Counted so that a test can prove that no listing happened at all, as the no-printer test
    // does.
    QCoro::Task<std::vector<SystemPrinter>> listPrinters() override
    {
        ++listings;
        co_return CupsPrintService::readPrinters();
    }
    QCoro::Task<> directPrintPdf(SystemPrinter printer, std::string jobName, PdfPageFormat format,
        LayoutCallback onLayout) override
    {
        // Recorded before the job is handed to CUPS, so a job that CUPS then refuses still shows
        // up in jobs.
        jobs.push_back({printer, jobName, format});
        QCoro::Task<> job = cups.directPrintPdf(
            std::move(printer), std::move(jobName), format, std::move(onLayout));
        co_await std::move(job);
    }

    CupsPrintService cups;
    std::vector<Job> jobs;
    int listings = 0;
};

class ReceiptPrintingTest : public test::ReceiptStage {
protected:
    // Maps each CUPS queue name to its URL, so tests can save printer records with real addresses;
    // an ASSERT failing here ends the test before its body runs.
    void SetUp() override
    {
        for (const SystemPrinter& printer : CupsPrintService::readPrinters()) {
            urls[printer.name] = printer.url;
        }
        for (const char* queue : {"ZorvReceiptA", "ZorvReceiptB", "ZorvReceiptRefusing"}) {
            ASSERT_TRUE(urls.count(queue)) << queue << " is missing: run scripts/start-cups.sh";
        }
    }

    // Adds one record to the stored printer list; paper is the value the chosen job's format is
    // later expected to match through PdfPageFormat::forPaperSize.
    static void save(
        const std::string& name, const std::string& url, std::optional<std::int64_t> paper)
    {
        NuskBoxes::getPrinters().add(PrinterModel(name, url, "", "", "", paper));
    }

    // A sale whose number no other test prints.
    static OrderModel uniqueOrder()
    {
        // The process id keeps test processes that share the spool folders apart, and the counter
        // keeps sales within one process apart, e.g. "ZV-4321-1", then "ZV-4321-2".
        static std::atomic<int> counter {0};
        OrderModel order;
        order.externalId = "ZV-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
        order.createdAt = "2024-05-01 09:05:07.000";
        // One product at quantity 2; the layout test below looks for its printed line "2*12 500 =
        // 25 000".
        order.items = {test::product(5, "Olma", 1250000, 12).toOrderItem(Number(2))};
        // With a single item, the sale's total is that item's total.
        order.totalPrice = order.items.front().totalPrice;
        return order;
    }

    static void print(const OrderModel& order)
    {
        // Drives the coroutine to completion here; a PrintServiceError it raises reaches the
        // caller, which several tests catch.
        test::runToEnd(PrintingMethods::printSellReceipt(order));
    }

    // The file a queue wrote for the sale: its name carries the job's title, its text the
    // sale's number. Empty when none turned up within the bound.
    static QString printedFile(const QString& spool, const OrderModel& order)
    {
        QString found;
        test::waitUntil(
            [&] {
                for (const QFileInfo& file :
                    QDir(spool).entryInfoList({"*.pdf"}, QDir::Files, QDir::Time)) {
                    // Files older than 600 seconds are skipped so that receipts left by earlier
                    // runs are not read; QDir::Time lists the newest first.
                    if (file.lastModified().secsTo(QDateTime::currentDateTime()) > 600) {
                        continue;
                    }
                    QProcess text;
                    text.start("pdftotext", {file.absoluteFilePath(), "-"});
                    // Each file gets up to 30000 ms for pdftotext before its text is searched.
                    text.waitForFinished(30000);
                    if (QString::fromUtf8(text.readAllStandardOutput())
                            .contains(QString::fromStdString(order.externalId))) {
                        found = file.absoluteFilePath();
                        // Returning true ends the wait; the second argument to waitUntil bounds
                        // how long the spool is polled.
                        return true;
                    }
                }
                return false;
            },
            180000);
        return found;
    }

    // Queue name to URL, filled in SetUp from what CUPS lists.
    std::map<std::string, std::string> urls;
    RecordingPrintService service;
    // Declared after service, so it is destroyed before the service it refers to; the tests read
    // service.jobs after printing, so their prints are expected to reach it.
    ScopedPrintService scoped {service};
};

TEST_F(ReceiptPrintingTest, TheLastSavedListedPrinterIsChosenWhateverComesAfterIt)
{
    // Builds a CUPS listing whose printers carry the given URLs, each with a name derived from its
    // URL.
    const auto listed = [](std::initializer_list<const char*> urls) {
        std::vector<SystemPrinter> printers;
        for (const char* url : urls) {
            SystemPrinter printer;
            printer.url = url;
            printer.name = std::string("queue ") + url;
            printers.push_back(printer);
        }
        return printers;
    };
    std::vector<PrinterModel> saved;
    saved.emplace_back("A", "ipp://a", "", "", "", 80);
    saved.emplace_back("B", "ipp://b", "", "", "", 58);
    saved.emplace_back("C", "ipp://c", "", "", "", 58);
    // A record with neither name nor URL; no listed printer can match it, so it is never the
    // choice.
    saved.emplace_back(std::nullopt, std::nullopt, "", "", "", 80);

    struct Case {
        std::vector<SystemPrinter> system;
        std::optional<std::string> chosen;
    };
    const Case cases[] = {
        {listed({"ipp://a", "ipp://b"}), "B"},
        {listed({"ipp://b", "ipp://a"}), "B"},
        {listed({"ipp://a"}), "A"},
        {listed({"ipp://c", "ipp://a"}), "C"},
        {listed({"ipp://x"}), std::nullopt},
        {listed({"IPP://A", "ipp://a/"}), std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto choice = PrintingMethods::choosePrinter(saved, c.system);
        ASSERT_EQ(choice.has_value(), c.chosen.has_value());
        if (choice) {
            EXPECT_EQ(choice->saved.name, c.chosen);
            // The chosen system printer is the one whose URL equals the saved URL.
            EXPECT_EQ(choice->printer.url, *choice->saved.url);
        }
    }
}

TEST_F(ReceiptPrintingTest, OfTwoListedSavedPrintersTheLaterOneGetsTheReceiptOnItsPaper)
{
    // B is saved after A, so B is expected to get the receipt, on its 58 paper rather than A's 80.
    save("A", urls["ZorvReceiptA"], 80);
    save("B", urls["ZorvReceiptB"], 58);
    const OrderModel order = uniqueOrder();
    print(order);

    ASSERT_EQ(service.jobs.size(), 1u);
    EXPECT_EQ(service.jobs[0].printer.name, "ZorvReceiptB");
    EXPECT_EQ(service.jobs[0].name, "Document");
    EXPECT_EQ(service.jobs[0].format, PdfPageFormat::forPaperSize(58));
    EXPECT_NEAR(service.jobs[0].format.marginLeft, 14.17, 0.01);

    // B's queue writes into spoolB, so that is where the receipt must appear.
    const QString file = printedFile(spoolB, order);
    ASSERT_FALSE(file.isEmpty()) << "no receipt in " << spoolB.toStdString();
    EXPECT_TRUE(QFileInfo(file).fileName().contains("Document")) << file.toStdString();
    const auto pdf = test::readPdfFile(file);
    EXPECT_EQ(pdf.pages, 1);
    // About 161.57 points wide, so the queue printed the job's own page format rather than its
    // default.
    EXPECT_NEAR(pdf.pageWidth, 161.57, 1.0) << "the 57 mm roll, not the queue's A4";
    EXPECT_TRUE(test::textLines(pdf.layoutText).contains("2*12 500 = 25 000"))
        << pdf.layoutText.toStdString();
}

TEST_F(ReceiptPrintingTest, WithTheLaterPrintersQueueDeletedTheReceiptGoesToTheEarlierOne)
{
    // A throwaway queue, named with the process id so runs do not clash, exists only long enough
    // to learn the URL CUPS gives it.
    const QString queue = QStringLiteral("ZorvReceiptGone%1").arg(getpid());
    test::runTool("lpadmin", {"-p", queue, "-E", "-v", "cups-pdf:/zorv-b"});
    std::string goneUrl;
    for (const SystemPrinter& printer : CupsPrintService::readPrinters()) {
        if (printer.name == queue.toStdString()) {
            goneUrl = printer.url;
        }
    }
    test::runTool("lpadmin", {"-x", queue});
    // Asserted only after the queue is deleted, so a failed lookup still leaves no queue behind.
    ASSERT_FALSE(goneUrl.empty());

    save("A", urls["ZorvReceiptA"], 80);
    // B is later but its queue no longer exists, so the choice falls back to A on 80 paper.
    save("B", goneUrl, 58);
    const OrderModel order = uniqueOrder();
    print(order);

    ASSERT_EQ(service.jobs.size(), 1u);
    EXPECT_EQ(service.jobs[0].printer.name, "ZorvReceiptA");
    EXPECT_EQ(service.jobs[0].format, PdfPageFormat::forPaperSize(80));
    const QString file = printedFile(spoolA, order);
    ASSERT_FALSE(file.isEmpty()) << "no receipt in " << spoolA.toStdString();
    // About 226.77 points, the page width that goes with paper 80.
    EXPECT_NEAR(test::readPdfFile(file).pageWidth, 226.77, 1.0);
}

TEST_F(ReceiptPrintingTest, WithNoPrinterSavedNothingIsPrintedAndNoServiceIsAsked)
{
    // The store is empty, so the service must be neither asked for a list nor given a job.
    print(uniqueOrder());
    EXPECT_TRUE(service.jobs.empty());
    EXPECT_EQ(service.listings, 0);
}

// A printer was chosen, and the service lists none of the saved ones (the queue deleted, or
// renamed by a new driver; a record without an address): the receipt is not printed, and the
// caller hears why rather than taking it for printed.
TEST_F(ReceiptPrintingTest, SavedPrintersTheServiceDoesNotListAreToldAsGone)
{
    // Each case is the set of saved URLs: a queue CUPS does not have, an empty string, no URL, and
    // all three at once.
    const std::vector<std::vector<std::optional<std::string>>> cases = {
        {"ipp://localhost/printers/NotThere"},
        {""},
        {std::nullopt},
        {"ipp://localhost/printers/NotThere", "", std::nullopt},
    };
    for (const auto& urls : cases) {
        SCOPED_TRACE(urls.size());
        // Cleared per case, since all cases share one store within this test.
        NuskBoxes::getPrinters().clear();
        for (const auto& url : urls) {
            NuskBoxes::getPrinters().add(PrinterModel("Gone", url, "", "", "", 80));
        }
        std::optional<PrintServiceError> refusal;
        try {
            print(uniqueOrder());
        } catch (const PrintServiceError& e) {
            refusal = e;
        }
        ASSERT_TRUE(refusal.has_value()) << "the lost receipt passed for printed";
        EXPECT_EQ(refusal->failure(), PrintFailure::gone) << refusal->what();
    }
    // Across all cases, no job ever reached the service.
    EXPECT_TRUE(service.jobs.empty());
}

TEST_F(ReceiptPrintingTest, APrinterThatRefusesTheJobFailsThePrintWithItsReason)
{
    // R is saved later, so the refusing queue is chosen, and its name must appear in the error.
    save("A", urls["ZorvReceiptA"], 80);
    save("R", urls["ZorvReceiptRefusing"], 80);
    try {
        print(uniqueOrder());
        FAIL() << "the refused job passed for printed";
    } catch (const PrintServiceError& e) {
        EXPECT_NE(std::string(e.what()).find("ZorvReceiptRefusing"), std::string::npos) << e.what();
    }
}

// The CUPS calls, each held until the test lets it go, as a queue that answers slowly holds
// them; each notes the thread it was made on. A call on the screen's thread is not held: the
// test runs on that thread and would wait on itself.
class HeldCupsCalls final : public BlockingPrintCalls {
public:
    std::vector<SystemPrinter> readPrinters(const PrintLimits& limits) override
    {
        // Held before the real call, so the test can see the call in flight and check its thread.
        hold();
        return CupsPrintService::readPrinters(limits);
    }
    void printPdf(const SystemPrinter& printer, const std::string& jobName, const QByteArray& pdf,
        const PdfPageFormat& format, const PrintLimits& limits, const Abandoned& abandoned) override
    {
        hold();
        CupsPrintService::submitPdf(printer, jobName, pdf, format, limits, &abandoned);
    }

    // How many calls have begun, counting the ones made on the screen's thread.
    int entered()
    {
        std::lock_guard lock(mutex_);
        return static_cast<int>(threads_.size());
    }
    // True when no recorded call was made on the given thread.
    bool allOffThe(std::thread::id screen)
    {
        std::lock_guard lock(mutex_);
        return std::none_of(
            threads_.begin(), threads_.end(), [&](auto id) { return id == screen; });
    }
    // Call number n goes on once releaseOne has been called n times.
    void releaseOne()
    {
        std::lock_guard lock(mutex_);
        ++released_;
        changed_.notify_all();
    }

private:
    // Each call takes its place in arrival order; e.g. the second call waits until released_
    // reaches 2. The two-minute cap keeps a test that never releases from hanging for good; after
    // it the call goes on anyway.
    void hold()
    {
        std::unique_lock lock(mutex_);
        threads_.push_back(std::this_thread::get_id());
        const int mine = static_cast<int>(threads_.size());
        if (std::this_thread::get_id() == screen_) {
            return;
        }
        changed_.wait_for(lock, std::chrono::minutes(2), [&] { return released_ >= mine; });
    }

    // The thread that built this object; the test builds it on the screen's thread.
    const std::thread::id screen_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread::id> threads_;
    int released_ = 0;
};

// Notes the thread the receipt's bytes are made on.
class LayoutThreadNoting final : public PrintService {
public:
    explicit LayoutThreadNoting(PrintService& inner)
        : inner_(inner)
    { }
    std::optional<std::thread::id> layoutThread;

    QCoro::Task<std::vector<SystemPrinter>> listPrinters() override
    {
        // Listing is passed through unchanged; only layout is watched.
        co_return co_await inner_.listPrinters();
    }
    QCoro::Task<> directPrintPdf(SystemPrinter printer, std::string jobName, PdfPageFormat format,
        LayoutCallback onLayout) override
    {
        // Wraps the caller's layout callback so the thread it runs on is noted before the bytes
        // are made; onLayout is captured by copy, as the wrapper outlives this frame's locals.
        LayoutCallback noting = [this, onLayout](const PdfPageFormat& asked) {
            layoutThread = std::this_thread::get_id();
            return onLayout(asked);
        };
        co_await inner_.directPrintPdf(
            std::move(printer), std::move(jobName), format, std::move(noting));
    }

private:
    PrintService& inner_;
};

TEST_F(ReceiptPrintingTest, AQueueThatAnswersSlowlyHoldsNeitherTheListNorTheJobOnTheScreensThread)
{
    // Here printing goes through noting, then the off-thread service, then the held calls, rather
    // than through the fixture's recorder.
    save("A", urls["ZorvReceiptA"], 80);
    const auto calls = std::make_shared<HeldCupsCalls>();
    OffThreadPrintService slow(calls);
    LayoutThreadNoting noting(slow);
    ScopedPrintService scopedSlow(noting);
    const std::thread::id screen = std::this_thread::get_id();
    const OrderModel order = uniqueOrder();

    bool printed = false;
    // Started without waiting, so the test keeps the thread free to run events; order is taken by
    // value and printed by reference to the local above.
    spawn([](OrderModel order, bool& printed) -> QCoro::Task<> {
        co_await PrintingMethods::printSellReceipt(std::move(order));
        printed = true;
    }(order, printed));

    // While each call waits for the queue, the screen's thread goes on with its events.
    for (int call = 1; call <= 2; ++call) {
        ASSERT_TRUE(test::waitUntil([&] { return calls->entered() == call; })) << "call " << call;
        EXPECT_TRUE(calls->allOffThe(screen)) << "call " << call << " ran on the screen's thread";
        bool ticked = false;
        QTimer::singleShot(0, [&] { ticked = true; });
        EXPECT_TRUE(test::waitUntil([&] { return ticked; })) << "call " << call;
        EXPECT_FALSE(printed);
        calls->releaseOne();
    }
    ASSERT_TRUE(test::waitUntil([&] { return printed; }));
    // The layout itself is expected on the screen's thread, unlike the CUPS calls.
    EXPECT_EQ(noting.layoutThread, std::optional<std::thread::id>(screen))
        << "the receipt is laid out on the screen's thread";
    EXPECT_FALSE(printedFile(spoolA, order).isEmpty()) << "the job reached the queue";
}

// Calls that never return, as libcups' would if its own time-outs did not hold (a host name
// that takes minutes to resolve, a server that drops every packet); each notes whether it was
// abandoned once it is let go.
class StuckCalls final : public BlockingPrintCalls {
public:
    // Held until release, then lists nothing.
    std::vector<SystemPrinter> readPrinters(const PrintLimits&) override
    {
        hold();
        return {};
    }
    void printPdf(const SystemPrinter&, const std::string&, const QByteArray&, const PdfPageFormat&,
        const PrintLimits&, const Abandoned& abandoned) override
    {
        hold();
        std::lock_guard lock(mutex_);
        // Read only after the release, to see whether the service gave up on this print while it
        // was stuck.
        printAbandoned_ = abandoned.load();
    }
    void release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    std::optional<bool> printAbandoned()
    {
        std::lock_guard lock(mutex_);
        return printAbandoned_;
    }

private:
    // Waits with no time limit; only release lets a call go, and one release frees every held call
    // at once.
    void hold()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return released_; });
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    std::optional<bool> printAbandoned_;
};

// The screen's side never waits longer than the limits allow, whatever the platform's calls
// do: a call stuck past them is the service not answering, and a print given up on leaves no
// job when its call gets through.
TEST_F(ReceiptPrintingTest, ACallStuckPastTheLimitsIsTheServiceNotAnsweringAndIsAbandoned)
{
    const auto calls = std::make_shared<StuckCalls>();
    // Both limits are 200 ms, so the service must give up long before the stuck calls return.
    OffThreadPrintService stuck(calls,
        {.answer = std::chrono::milliseconds(200), .printed = std::chrono::milliseconds(200)});
    // Runs a task to its end and returns the PrintServiceError it raised, or nothing when it
    // finished.
    const auto refusalOf = [](QCoro::Task<> task) -> std::optional<PrintServiceError> {
        try {
            test::runToEnd(std::move(task));
        } catch (const PrintServiceError& e) {
            return e;
        }
        return std::nullopt;
    };
    // The listing call is stuck, so once the limit passes the listing must fail as the service
    // being down.
    const auto listing = refusalOf(
        [](PrintService& service) -> QCoro::Task<> { co_await service.listPrinters(); }(stuck));
    ASSERT_TRUE(listing.has_value()) << "the listing waited for the stuck call";
    EXPECT_EQ(listing->failure(), PrintFailure::serviceDown);

    SystemPrinter printer;
    printer.url = "ipp://a";
    printer.name = "A";
    const auto printing = refusalOf(stuck.directPrintPdf(printer, "Document",
        PdfPageFormat::forPaperSize(80), [](const PdfPageFormat&) { return QByteArray("%PDF"); }));
    ASSERT_TRUE(printing.has_value()) << "the print waited for the stuck call";
    EXPECT_EQ(printing->failure(), PrintFailure::serviceDown);

    // Lets both stuck calls return; the print call then reports whether it had been abandoned,
    // which must be true.
    calls->release();
    ASSERT_TRUE(test::waitUntil([&] { return calls->printAbandoned().has_value(); }));
    EXPECT_EQ(calls->printAbandoned(), std::optional<bool>(true));
}

// The scheduler's refusals each tell their kind, which reaches the cashier in the screen's
// language while the scheduler's own English goes to the log; a stopped queue is refused
// before it holds a job that would print long after the sale.
TEST_F(ReceiptPrintingTest, TheSchedulersRefusalsAreToldByTheirKindInTheScreensLanguage)
{
    test::ScratchQueue stopped("ZorvStopped", test::ScratchQueue::State::stopped);
    test::ScratchQueue rejecting("ZorvRejecting", test::ScratchQueue::State::rejecting);
    SystemPrinter gone;
    {
        // The queue lives only in this block, so gone keeps the record of a queue that no longer
        // exists.
        test::ScratchQueue queue("ZorvDeleted", test::ScratchQueue::State::accepting);
        gone = queue.printer();
    }
    ASSERT_FALSE(stopped.printer().url.empty());
    ASSERT_FALSE(rejecting.printer().url.empty());
    ASSERT_FALSE(gone.url.empty());
    const PdfPageFormat format = PdfPageFormat::forPaperSize(80);
    // Made once and submitted to every queue below.
    const QByteArray pdf = SellReceipt::generate(uniqueOrder(), format);

    // With the scheduler out of reach (a socket where none listens, on that thread alone),
    // there is no list of printers.
    std::optional<PrintServiceError> unlisted;
    // cupsSetServer affects only the calling thread in libcups, so the bad server is set on a
    // thread of its own and put back with nullptr before it ends.
    std::thread([&] {
        cupsSetServer("/nonexistent/zorv-cups.sock");
        try {
            CupsPrintService::readPrinters();
        } catch (const PrintServiceError& e) {
            unlisted = e;
        }
        cupsSetServer(nullptr);
    }).join();
    ASSERT_TRUE(unlisted.has_value()) << "the printers were listed without a scheduler";

    struct Case {
        const char* what;
        std::function<void()> attempt;
        PrintFailure failure;
    };
    // Captures pdf and format by reference, which outlive the cases, and the printer by value.
    const auto submitTo = [&](SystemPrinter printer) {
        return [&pdf, &format, printer] {
            CupsPrintService::submitPdf(printer, "Document", pdf, format);
        };
    };
    const Case cases[] = {
        {"a stopped queue", submitTo(stopped.printer()), PrintFailure::stopped},
        {"a queue that rejects jobs", submitTo(rejecting.printer()), PrintFailure::refusing},
        {"a deleted queue", submitTo(gone), PrintFailure::gone},
        {"no scheduler", [&] { throw *unlisted; }, PrintFailure::serviceDown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<PrintServiceError> refusal;
        try {
            c.attempt();
        } catch (const PrintServiceError& e) {
            refusal = e;
        }
        ASSERT_TRUE(refusal.has_value()) << "the job passed";
        EXPECT_EQ(refusal->failure(), c.failure) << refusal->what();
        // For each language, the text shown must match the expected translation, and exactly one
        // log line must carry the category prefix and the scheduler's own message; the
        // localizations are reset afterwards.
        for (const char* language : {"uz", "ru"}) {
            auto texts = lookupAppLocalizations(QLocale(QString::fromLatin1(language)));
            setCurrentLocalizations(texts.get());
            test::LogCatcher log;
            const QString shown = printErrorText(*refusal);
            const test::PrintFailureText expected = test::expectedText(c.failure);
            EXPECT_EQ(shown,
                QString::fromUtf8(std::string(language) == "uz" ? expected.uz : expected.ru));
            ASSERT_EQ(test::LogCatcher::lines().size(), 1);
            EXPECT_TRUE(test::LogCatcher::lines()[0].startsWith(QStringLiteral("zorv.printing: ")));
            EXPECT_TRUE(test::LogCatcher::lines()[0].contains(QString::fromUtf8(refusal->what())))
                << test::LogCatcher::lines()[0].toStdString();
            setCurrentLocalizations(nullptr);
        }
    }
    // The stopped queue must have refused the job rather than held it.
    EXPECT_TRUE(stopped.jobs().isEmpty())
        << "the stopped queue holds " << stopped.jobs().toStdString();

    // The document itself not made: a layout error, not the printer's.
    auto texts = lookupAppLocalizations(QLocale(QStringLiteral("ru")));
    setCurrentLocalizations(texts.get());
    // An error that is not a PrintServiceError is expected to come out as the layout message.
    EXPECT_EQ(printErrorText(std::runtime_error("The receipt document cannot be written")),
        QString::fromUtf8("не удалось подготовить документ чека. Попробуйте снова; если ошибка "
                          "повторится, переустановите программу."));
    setCurrentLocalizations(nullptr);
}

} // namespace
} // namespace zorv

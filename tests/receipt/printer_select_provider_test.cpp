// The choices of the add-printer dialog, over a print service that lists what the test says.
#include "app/async/completion.h"
#include "app/async/spawn.h"
#include "features/printing/data/models/printer_model.h"
#include "features/printing/presentation/printer_select_dialog_provider.h"
#include "storage/nusk/nusk_boxes.h"

#include "receipt_stage.h"

#include "shell/wait_until.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace zorv {
namespace {

using test::markWhenDone;

// Fake print service: it lists the printers a test sets, can hold a listing until released, and
// refuses to print.
class ListedPrinters final : public PrintService {
public:
    QCoro::Task<std::vector<SystemPrinter>> listPrinters() override
    {
        // Counted before any wait, so a held listing shows as started at once.
        ++listings;
        if (hold) {
            Completion<bool> wait = *hold;
            co_await wait.wait();
        }
        // The list is copied after the wait, so a listing returns printers as they stand when it
        // is released.
        std::vector<SystemPrinter> listed = printers;
        co_return listed;
    }
    QCoro::Task<> directPrintPdf(SystemPrinter, std::string, PdfPageFormat, LayoutCallback) override
    {
        // Every print attempt throws; the co_return is there only to make this a coroutine.
        throw PrintServiceError("nothing prints in this test");
        co_return;
    }

    std::vector<SystemPrinter> printers;
    std::optional<Completion<bool>> hold;
    int listings = 0;
};

SystemPrinter systemPrinter(const std::string& name, std::optional<std::string> model = {})
{
    // The url is the name under a local IPP printers path. model stays empty unless given, and
    // every other field keeps its default.
    SystemPrinter printer;
    printer.url = "ipp://localhost/printers/" + name;
    printer.name = name;
    printer.model = std::move(model);
    return printer;
}

// Sets *done once the task has finished (what it needs lives in its parameters, not in a
// closure that would be gone when it resumes).
class PrinterSelectProviderTest : public test::ReceiptStage {
protected:
    PrinterSelectProviderTest()
    {
        // Three printers, only the first with a model, so the default choice is easy to recognise.
        service.printers
            = {systemPrinter("Xprinter", "XP-80"), systemPrinter("Rongta"), systemPrinter("Epson")};
    }

    // Runs the task to its end before returning.
    static void wait(QCoro::Task<> task) { test::runToEnd(std::move(task)); }
    static std::vector<PrinterModel> saved() { return NuskBoxes::getPrinters().values().toList(); }

    // Member order matters: the service is installed before the provider is built, and the spy
    // counts every changed signal from the start.
    ListedPrinters service;
    ScopedPrintService scoped {service};
    PrinterSelectDialogProvider provider;
    QSignalSpy changes {&provider, &PrinterSelectDialogProvider::changed};
};

TEST_F(PrinterSelectProviderTest, AWidthWithoutATappedPrinterTakesTheFirstListedOne)
{
    // Before anything is chosen: index 0, width 0 and no record.
    EXPECT_EQ(provider.selectedIndex(), 0);
    EXPECT_EQ(provider.paperSize(), 0);
    EXPECT_EQ(provider.printerModel(), nullptr);

    // With no printer tapped, setting a width lists the printers and takes the first, Xprinter,
    // emitting one change.
    wait(provider.setPaperSize(80));
    EXPECT_EQ(changes.count(), 1);
    ASSERT_NE(provider.printerModel(), nullptr);
    EXPECT_EQ(provider.printerModel()->name, "Xprinter");
    EXPECT_EQ(provider.printerModel()->url, "ipp://localhost/printers/Xprinter");
    EXPECT_EQ(provider.printerModel()->model, "XP-80");
    EXPECT_EQ(provider.printerModel()->location, "") << "what the service leaves out is empty";
    EXPECT_EQ(provider.printerModel()->comment, "");
    EXPECT_EQ(provider.printerModel()->paperSize, 80);

    // Saving emits a second change.
    wait(provider.addPrinterToNusk());
    ASSERT_EQ(saved().size(), 1u);
    EXPECT_EQ(saved()[0].url, "ipp://localhost/printers/Xprinter");
    EXPECT_EQ(saved()[0].paperSize, 80);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(PrinterSelectProviderTest, TheRecordHoldsThePrinterAndTheWidthChosenLastInEitherOrder)
{
    wait(provider.setPaperSize(58));
    provider.selectPrinter(2, service.printers[2]);
    EXPECT_EQ(provider.selectedIndex(), 2);
    EXPECT_EQ(provider.printerModel()->name, "Epson");
    EXPECT_EQ(provider.printerModel()->paperSize, 58);

    // Tapping Rongta replaces Epson, and the next width keeps the tap without listing again.
    provider.selectPrinter(1, service.printers[1]);
    const int listings = service.listings;
    wait(provider.setPaperSize(80));
    EXPECT_EQ(service.listings, listings) << "a tapped printer needs no list";
    EXPECT_EQ(provider.printerModel()->name, "Rongta");
    EXPECT_EQ(provider.printerModel()->paperSize, 80);

    wait(provider.addPrinterToNusk());
    ASSERT_EQ(saved().size(), 1u);
    EXPECT_EQ(saved()[0].name, "Rongta");
    EXPECT_EQ(saved()[0].paperSize, 80);
}

TEST_F(PrinterSelectProviderTest, TappingAPrinterBeforeAWidthBuildsNoRecord)
{
    provider.selectPrinter(1, service.printers[1]);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(provider.printerModel(), nullptr);
    wait(provider.addPrinterToNusk());
    EXPECT_TRUE(saved().empty());
}

TEST_F(PrinterSelectProviderTest, APrinterIsSavedOnceAndKeepsItsSavedWidth)
{
    // A printer with the same url is already saved at 58 mm. Adding it again at 80 keeps one
    // record at 58 and emits nothing.
    NuskBoxes::getPrinters().add(
        PrinterModel("Xprinter", "ipp://localhost/printers/Xprinter", "", "", "", 58));
    wait(provider.setPaperSize(80));
    const int before = changes.count();
    wait(provider.addPrinterToNusk());
    ASSERT_EQ(saved().size(), 1u);
    EXPECT_EQ(saved()[0].paperSize, 58);
    EXPECT_EQ(changes.count(), before) << "a refused add does not notify";
}

TEST_F(PrinterSelectProviderTest, WithNoSystemPrinterAWidthChangesNothing)
{
    // An empty list leaves the width unset as well as the printer, and nothing is signalled.
    service.printers.clear();
    wait(provider.setPaperSize(80));
    EXPECT_EQ(provider.paperSize(), 0);
    EXPECT_EQ(provider.printerModel(), nullptr);
    EXPECT_FALSE(provider.selectedPrinter());
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(PrinterSelectProviderTest, AWidthWhoseListArrivesAfterTheDialogClosedDoesNothing)
{
    service.hold = Completion<bool>();
    // A provider of its own, so it can be destroyed while its width task waits on the held
    // listing.
    auto dialogHolder = std::make_unique<PrinterSelectDialogProvider>();
    bool finished = false;
    spawn(markWhenDone(dialogHolder->setPaperSize(80), &finished));
    ASSERT_EQ(service.listings, 1);
    dialogHolder.reset(); // the dialog closes while the list is on its way

    Completion<bool> hold = *service.hold;
    service.hold.reset();
    hold.complete(true);
    // Passes once the task finishes after the list arrives for a provider that is gone.
    EXPECT_TRUE(test::waitUntil([&] { return finished; }, 30000));
}

TEST_F(PrinterSelectProviderTest, APrinterTappedWhileTheListIsOnItsWayIsKept)
{
    service.hold = Completion<bool>();
    bool finished = false;
    // The width task is held in its listing when Epson is tapped. After release, the tapped
    // printer stays, with width 58.
    spawn(markWhenDone(provider.setPaperSize(58), &finished));
    provider.selectPrinter(2, service.printers[2]);
    Completion<bool> hold = *service.hold;
    service.hold.reset();
    hold.complete(true);
    ASSERT_TRUE(test::waitUntil([&] { return finished; }, 30000));
    EXPECT_EQ(provider.printerModel()->name, "Epson");
    EXPECT_EQ(provider.printerModel()->paperSize, 58);
}

} // namespace
} // namespace zorv

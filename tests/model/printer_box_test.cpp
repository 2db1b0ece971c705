// A saved printer is bound to its entry of the box "printers".
#include "features/printing/data/models/printer_adapter.h"
#include "storage/nusk/init_nusk.h"
#include "store/nusk.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

class PrinterBox : public ::testing::Test {
protected:
    PrinterBox()
    {
        // Adapters are registered on the process-wide root before the box is opened, so that the
        // box can read and write PrinterModel records.
        nusk::nuskRegisterAdapters(store::Nusk());
        open();
    }
    // Closing the root after each test lets the next test open "printers" again in its own new
    // temp folder.
    ~PrinterBox() override { store::Nusk().close(); }

    store::Box<PrinterModel> open()
    {
        return store::Nusk().openBox<PrinterModel>("printers", dir_ / "printers");
    }

    test::TempDir dir_;
};

TEST_F(PrinterBox, PrinterWithEveryFieldAbsentIsBoundAndReadsBackBound)
{
    auto printer = std::make_shared<PrinterModel>();
    store::Box<PrinterModel> box = store::Nusk().box<PrinterModel>("printers");
    EXPECT_EQ(printer->box(), nullptr);
    // put binds the shared printer object to this box's impl under key 3, even though every field
    // is absent.
    box.put(3, printer);
    EXPECT_EQ(printer->box(), &box.impl());
    EXPECT_EQ(printer->key(), store::Key(3));

    // The handle is closed, then replaced by a new one from open(), so the get below reads from
    // the file and not from the object that was put.
    box.close();
    box = open();
    const std::shared_ptr<PrinterModel> read = box.getShared(3);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->name || read->url || read->model || read->location || read->comment
        || read->paperSize);
    // The record read back is bound to the new box's impl and to key 3, like the printer that was
    // put.
    EXPECT_EQ(read->box(), &box.impl());
    EXPECT_EQ(read->key(), store::Key(3));
}

TEST_F(PrinterBox, DeletingTheEntryUnbindsThePrinter)
{
    auto printer = std::make_shared<PrinterModel>("PDF", "cups-pdf:/", "", "", "", 80);
    store::Box<PrinterModel> box = store::Nusk().box<PrinterModel>("printers");
    box.put(0, printer);
    // Deleting key 0 unbinds the printer held outside the box: box() becomes null and key() empty.
    box.deleteKey(0);
    EXPECT_EQ(printer->box(), nullptr);
    EXPECT_FALSE(printer->key());
}

} // namespace
} // namespace zorv

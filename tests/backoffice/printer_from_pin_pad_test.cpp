// The receipt printer set up the way a cashier does it: the settings level of the access screen,
// its PIN, the printers section over the real CUPS scheduler; then a sale through the real sell
// and payment screens printed on that queue, read back from the file cups-pdf wrote.
#include "backoffice_stage.h"
#include "receipt/keeping_print_service.h"

#include "features/access_level/domain/access_pin.h"
#include "features/access_level/presentation/access_level_page.h"
#include "features/access_level/presentation/widgets/access_level.h"
#include "features/access_level/presentation/widgets/pin_code_level.h"
#include "features/common/presentation/widgets/app_radio.h"
#include "features/common/presentation/widgets/buttons/app_add_new_button.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/orders/presentation/orders_dialog.h"
#include "features/payment/presentation/payment_page.h"
#include "features/payment/presentation/widgets/right_of_payment.h"
#include "features/printing/data/models/printer_model.h"
#include "features/printing/domain/print_service/cups_print_service.h"
#include "features/printing/domain/print_service/print_service.h"
#include "features/printing/presentation/printers_content.h"
#include "features/sell/data/models/product_model.h"
#include "features/sell/presentation/bloc/sell_bloc.h"
#include "features/sell/presentation/pages/sell_page.h"
#include "features/settings/presentation/settings_dialog.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>

namespace zorv {
namespace {

using test::shownTexts;

using test::KeepingPrintService;

using test::click;
using test::TillStage;

// The queue scripts/start-cups.sh makes for these tests, and the folder cups-pdf writes it to.
const QString kQueue = QStringLiteral("ZorvBackoffice");
const QString kSpool = QStringLiteral("/var/spool/cups-pdf/zorv-backoffice");

// Searches the queues that CUPS reports for the one named kQueue and returns its URL. It returns
// an empty string when no queue has that name, and the test checks for that case first.
std::string queueUri()
{
    for (const SystemPrinter& p : CupsPrintService::readPrinters()) {
        if (QString::fromStdString(p.name) == kQueue) {
            return p.url;
        }
    }
    return {};
}

QStringList spoolFiles()
{
    // Lists only the .pdf files in the folder, sorted by name. A folder that does not exist gives
    // an empty list, so that every file found later counts as new.
    return QDir(kSpool).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

QString run(const QString& tool, const QStringList& arguments)
{
    // Runs the tool and waits up to 60 s for it to finish. Only standard output is returned. A
    // tool that cannot start, or prints nothing, gives an empty string.
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every text the widget shows, its own and its children's.
ProductModel bread()
{
    // The product the scanner sells. Its barcode 4601 is the one typed on the sell screen, and its
    // stock of 50 leaves room for the one unit sold.
    ProductModel p = ProductModel().getMock(1);
    p.id = 1;
    p.name = "Non";
    p.barcode = "4601";
    ProductStoreModel store = p.productStore;
    store.price = 400000;
    store.stock = 50;
    p.productStore = store;
    return p;
}

PaymentTypeModel cash()
{
    // Stored under key 0 to match its id. The name "Naqt" is the label that the payment screen's
    // button is looked up by.
    PaymentTypeModel t;
    t.id = 0;
    t.name = "Naqt";
    t.kind = {"cash", "Naqt"};
    return t;
}

// The page width pdfinfo reads from a PDF file, once the file reads as a whole document.
double pageWidth(const QString& path)
{
    // pdfinfo prints a line such as "Page size: 161.57 x 595 pts", and the first capture is the
    // width. A missing or half-written file prints no such line, which gives 0.0, so callers poll
    // until the result is above 0.
    const auto size = QRegularExpression(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"))
                          .match(run(QStringLiteral("pdfinfo"), {path}));
    return size.hasMatch() ? size.captured(1).toDouble() : 0.0;
}

class PrinterFromPinPad : public ::testing::Test {
protected:
    PrinterFromPinPad()
    {
        // These preferences are written before restart() so that the restarted program starts from
        // them. With shift_opened set to true, the sell level goes straight to the sell screen
        // without the starting-cash view. With askForCount set to false, a scan adds one unit
        // without asking for a count.
        Pref::setBool(PrefKeys::authentication_bool, true);
        Pref::setBool(PrefKeys::shift_opened, true);
        Pref::setBool(PrefKeys::askForCount, false);
        Pref::setBool(PrefKeys::isNegativeSold, false);
        // The product and the payment type are stored before the restart, so the sell and payment
        // screens find them when they first load.
        NuskBoxes::getProducts().put(store::Key(1), bread());
        NuskBoxes::getPaymentTypes().put(store::Key(0), cash());
        test::drainEvents();
        till.restart(); // signed in: the access screen
    }

    AccessLevelPage* access() const { return test::topRoute<AccessLevelPage>(till.navigator()); }

    // The level's button, then the PIN typed on the keyboard.
    void pass(AccessLevelEnum level)
    {
        // An ASSERT inside this helper ends only the helper, so each caller checks the route it
        // expects afterwards.
        ASSERT_TRUE(test::waitUntil(
            [&] { return access() && access()->view()->findChild<AccessLevel*>(); }));
        click(access()->view()->findChild<AccessLevel*>()->button(level));
        till.settle();
        auto* pad = access()->view()->findChild<PinCodeLevel*>();
        ASSERT_NE(pad, nullptr);
        // Each digit becomes a key through Qt::Key_0 plus its value, so '4' becomes Qt::Key_4.
        // drainEvents after each key lets every press be handled before the next one.
        for (const QChar c : QString::fromStdString(accessPin())) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : pad;
            QTest::keyClick(target, static_cast<Qt::Key>(Qt::Key_0 + c.digitValue()));
            test::drainEvents();
        }
        till.settle();
    }

    PrinterSelectDialog* openAddPrinter(SettingsDialog& settings)
    {
        click(settings.printersContent()->addButton());
        till.settle();
        // Returns nullptr when something other than a PrinterSelectDialog is on top, and the
        // callers assert on that.
        return test::topRoute<PrinterSelectDialog>(till.navigator());
    }

    // The row of the queue once the service's list has come, tapped; then the width.
    void choose(PrinterSelectDialog& dialog, int widthRadio)
    {
        AppTap* row = nullptr;
        ASSERT_TRUE(test::waitUntil(
            [&] {
                // The printer list arrives after the dialog opens, so the rows are searched on
                // each poll for up to 20 s. A row counts when its accessible name is the queue's
                // name.
                for (AppTap* r : dialog.printerRows()) {
                    if (r->accessibleName() == kQueue) {
                        row = r;
                    }
                }
                return row != nullptr;
            },
            20000))
            << "the scheduler lists " << kQueue.toStdString();
        click(row);
        till.settle();
        // The index picks the paper width: the test uses index 1 for 58 mm and index 0 for 80 mm.
        click(dialog.paperRadios().at(widthRadio)->tap());
        // The add button starts disabled, and it is enabled only once a queue and a width are both
        // chosen.
        ASSERT_TRUE(test::waitUntil([&] { return !dialog.addButton()->params().disabled; }, 20000));
    }

    TillStage till;
};

TEST_F(PrinterFromPinPad, TheQueueSavedInTheSettingsPrintsTheNextSaleOnA58Roll)
{
    // The test needs the queue that the script creates. Without it, nothing below could print.
    ASSERT_FALSE(queueUri().empty())
        << "the CUPS queue " << kQueue.toStdString() << " (scripts/start-cups.sh)";
    ASSERT_EQ(till.routeNames(), QStringList {QStringLiteral("AccessLevelPage")});
    pass(AccessLevelEnum::settings);
    auto* settings = test::topRoute<SettingsDialog>(till.navigator());
    ASSERT_NE(settings, nullptr) << till.routeNames().join(", ").toStdString();
    // A fresh till has no printers, so the printers section shows its empty-state label.
    ASSERT_NE(settings->printersContent()->emptyLabel(), nullptr);
    EXPECT_EQ(
        settings->printersContent()->emptyLabel()->text(), QStringLiteral("Ma'lumotlar topilmadi"));

    auto* dialog = openAddPrinter(*settings);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->addButton()->params().disabled);
    choose(*dialog, 1); // 58
    click(dialog->addButton()->tap());
    // Adding closes the select dialog, and the settings dialog is then the top route again.
    ASSERT_TRUE(test::waitUntil(
        [&] { return test::topRoute<SettingsDialog>(till.navigator()) == settings; }, 20000));
    till.settle();
    // There must be exactly one row, labelled with the queue name, after the add.
    ASSERT_EQ(settings->printersContent()->printerRows().size(), 1u);
    EXPECT_EQ(settings->printersContent()->printerRows()[0]->label(), kQueue);
    till.shot(QStringLiteral("pin_pad_printer_saved"));

    // Tapping outside closes the settings: back on the access screen's menu.
    QTest::mouseClick(settings->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    till.settle();
    ASSERT_TRUE(test::waitUntil(
        [&] { return till.routeNames() == QStringList {QStringLiteral("AccessLevelPage")}; }));

    // A sale: the sell level, the product's barcode, F5, cash for the whole amount, Enter.
    const QStringList before = spoolFiles();
    // Wraps the print service in use. The queue still receives the receipt, as the spool check
    // below shows, while keeping.documents holds what the queue was handed.
    KeepingPrintService keeping(PrintService::current());
    // Stays installed until the end of the test, which covers both the sale and the reprint.
    ScopedPrintService keepingScope(keeping);
    pass(AccessLevelEnum::sell);
    SellPage* sell = nullptr;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            sell = test::topRoute<SellPage>(till.navigator());
            return sell != nullptr;
        },
        20000))
        << till.routeNames().join(", ").toStdString();
    till.settle();
    // The scanner types the barcode on the main row and Enter.
    for (const QChar c : QStringLiteral("4601")) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sell,
            static_cast<Qt::Key>(Qt::Key_0 + c.digitValue()));
    }
    QTest::keyClick(
        QApplication::focusWidget() ? QApplication::focusWidget() : sell, Qt::Key_Return);
    // A non-empty basket shows that the barcode matched the stored product.
    ASSERT_TRUE(test::waitUntil([&] { return !sell->bloc().state().currentTab.basket.empty(); }));
    till.advance(std::chrono::seconds(1));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sell, Qt::Key_F5);
    PaymentPage* payment = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        payment = test::topRoute<PaymentPage>(till.navigator());
        return payment != nullptr;
    })) << till.routeNames().join(", ").toStdString();
    till.settle();
    click(payment->right()->paymentTypeButton(QStringLiteral("Naqt")));
    QTest::keyClick(
        QApplication::focusWidget() ? QApplication::focusWidget() : payment, Qt::Key_Return);
    // The payment stores the sale as the only order, and the till then goes back to the sell
    // screen.
    ASSERT_TRUE(test::waitUntil([&] { return NuskBoxes::getOrders().length() == 1; }, 20000));
    ASSERT_TRUE(test::waitUntil(
        [&] { return test::topRoute<SellPage>(till.navigator()) != nullptr; }, 20000))
        << till.routeNames().join(", ").toStdString();

    QStringList added;
    // cups-pdf writes the file some time after the job is sent, so the folder is polled for up to
    // 120 s.
    ASSERT_TRUE(test::waitUntil(
        [&] {
            added.clear();
            for (const QString& file : spoolFiles()) {
                if (!before.contains(file)) {
                    added << file;
                }
            }
            return !added.isEmpty();
        },
        120000))
        << "no receipt in " << kSpool.toStdString();
    // Exactly one new file is expected. A second one would mean the receipt was printed twice.
    ASSERT_EQ(added.size(), 1) << added.join(' ').toStdString();
    const QString file = kSpool + QLatin1Char('/') + added[0];
    double printedWidth = 0;
    // The file can appear before cups-pdf finishes writing it. pdfinfo finds no size until the
    // document is whole, so the poll waits for a width above 0.
    ASSERT_TRUE(test::waitUntil([&] { return (printedWidth = pageWidth(file)) > 0; }, 60000))
        << "the queue's file never read as a document";
    // The queue passes the page through PostScript, which keeps whole points only.
    EXPECT_NEAR(printedWidth, 161.57, 1.0)
        << "the 57 mm page of the 58 mm roll, not the queue's A4";
    // The only stored order's number, which the printed receipt must contain.
    const std::string number = NuskBoxes::getOrders().values().toList()[0].externalId;
    // Giving "-" as the output makes pdftotext write the text to standard output, which run()
    // returns.
    EXPECT_TRUE(run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")})
                    .contains(QString::fromStdString(number)))
        << number;
    // The bytes handed to the service are written to a temporary file so that pdfinfo can read
    // them.
    ASSERT_EQ(keeping.documents.size(), 1);
    test::TempDir sent;
    const QString sentPath = QString::fromStdString((sent / "receipt.pdf").string());
    QFile out(sentPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(keeping.documents[0]);
    out.close();
    // This document has not passed through PostScript, so its width has to match to 0.01 pt rather
    // than 1 pt.
    EXPECT_NEAR(pageWidth(sentPath), 161.57, 0.01) << "the document the queue was handed";
    // The file is removed only after every read of it is done.
    QFile::remove(file);

    // The orders dialog prints the sale's receipt again on the same queue.
    auto* orders = till.showDialog<OrdersDialog>(AppPage::ordersDialog);
    ASSERT_NE(orders, nullptr);
    ASSERT_NE(orders->printButton(), nullptr);
    click(orders->printButton()->tap());
    QString reprinted;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            for (const QString& name : spoolFiles()) {
                // Names that were in the spool before the sale, and the first receipt, are both
                // excluded. Whatever is left is the reprint.
                if (!before.contains(name) && name != added[0]) {
                    reprinted = kSpool + QLatin1Char('/') + name;
                }
            }
            return !reprinted.isEmpty() && pageWidth(reprinted) > 0;
        },
        120000))
        << "no reprint in " << kSpool.toStdString();
    EXPECT_NEAR(pageWidth(reprinted), 161.57, 1.0);
    EXPECT_TRUE(run(QStringLiteral("pdftotext"), {reprinted, QStringLiteral("-")})
                    .contains(QString::fromStdString(number)));
    QFile::remove(reprinted);
    click(orders->closeButton());
    till.settle();

    // The same queue again with 80: nothing stored, the width kept, the cashier told.
    settings = till.showDialog<SettingsDialog>(AppPage::settingsDialog);
    ASSERT_NE(settings, nullptr);
    dialog = openAddPrinter(*settings);
    ASSERT_NE(dialog, nullptr);
    choose(*dialog, 0); // 80
    click(dialog->addButton()->tap());
    AppInfoDialog* told = nullptr;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            told = test::topRoute<AppInfoDialog>(till.navigator());
            return told != nullptr;
        },
        20000));
    // Instead of storing a second record, the till shows an info dialog with this text.
    EXPECT_TRUE(shownTexts(told).contains(
        QStringLiteral("Bu printer allaqachon saqlangan, uning qog'oz o'lchami o'zgarmadi")))
        << shownTexts(told).join(" | ").toStdString();
    EXPECT_EQ(test::topRoute<PrinterSelectDialog>(till.navigator()), nullptr)
        << "the add dialog closed";
    till.shot(QStringLiteral("pin_pad_printer_again"));

    // Restarting makes the checks below read the printers back from storage rather than from the
    // running screens.
    till.restart();
    const auto printers = NuskBoxes::getPrinters().values().toList();
    ASSERT_EQ(printers.size(), 1u) << "one record on disk";
    // The one record still points at the queue's URL and keeps the 58 mm width it was first saved
    // with.
    EXPECT_EQ(printers[0].url, queueUri());
    EXPECT_EQ(printers[0].paperSize, std::optional<std::int64_t>(58));
}

} // namespace
} // namespace zorv

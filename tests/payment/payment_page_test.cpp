/*
 * Drives the real payment page as a cashier would, through key clicks, taps and accessibility
 * actions on its widgets. It checks what the page shows, in Uzbek and Russian, against what the
 * store keeps and what the print service receives. The fixture registers the screens and seeds two
 * payment types, cash "Naqt" (id 0) and card "Karta" (id 1). open() builds the page through the
 * page registry, pushes it and starts result on the push; result is done once the page pops, with
 * true for a completed sale and no value for leaving. Looping tests reset result and the current
 * localizations, and delete any snack bar, before the next case.
 */
#include "app/async/completion.h"
#include "app/language_provider.h"
#include "app/page_registry.h"
#include "features/client/presentation/client_screens.h"
#include "features/client/presentation/client_search_dialog.h"
#include "features/client/presentation/widgets/client_list.h"
#include "features/common/presentation/widgets/app_bar_icon_button.h"
#include "features/common/presentation/widgets/bottom_layer_of_sell_page.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/buttons/app_sub_page_back_button.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/network_image/network_image_view.h"
#include "features/common/presentation/widgets/snack_bar/snack_bar_host.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/payment/presentation/payment_page.h"
#include "features/payment/presentation/payment_screens.h"
#include "features/payment/presentation/widgets/comment_dialog.h"
#include "features/payment/presentation/widgets/left_of_payment.h"
#include "features/payment/presentation/widgets/right_of_payment.h"
#include "features/printing/data/models/printer_model.h"
#include "features/printing/domain/print_service/print_service.h"
#include "l10n/app_localizations.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "utils/shortcuts/scanner_keys.h"

#include "payment_stage.h"
#include "receipt/broken_printer.h"
#include "receipt/keeping_print_service.h"
#include "receipt/print_failure_texts.h"
#include "receipt/scratch_queue.h"
#include "sell_page/key_input.h"
#include "shell/gallery.h"
#include "shell/held_element.h"
#include "shell/navigator_stage.h"
#include "shell/picture_server.h"
#include "shell/wait_until.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <csignal>

#include <sys/resource.h>

namespace zorv {
namespace {

using test::KeepingPrintService;

using test::Awaited;
using test::NavigatorStage;

PaymentTypeModel pageType(std::int64_t id, std::string name, std::string kind)
{
    PaymentTypeModel t;
    t.id = id;
    t.name = std::move(name);
    t.kind = {std::move(kind), kind == "cash" ? "Naqt" : "Karta"};
    return t;
}

class PaymentPageTest : public ::testing::Test {
protected:
    // lookup is declared before lookupScope_, so it is built before the scope that takes it and
    // destroyed after it.
    PaymentPageTest()
        : lookupScope_(lookup)
    {
        // This registration lets PageRegistry::create in open() build the payment page.
        registerPaymentScreens();
        registerClientScreens();
        // Only these two types exist at first, so the page shows two type buttons, found by name
        // in the tests.
        NuskBoxes::getPaymentTypes().putAll(
            {{0, pageType(0, "Naqt", "cash")}, {1, pageType(1, "Karta", "card")}});
    }
    // Clears any localizations a test left set, since tests pass in raw pointers to texts objects
    // they own.
    ~PaymentPageTest() override { setCurrentLocalizations(nullptr); }

    // A basket of 30 000: three products of 10 000.
    static PaymentPageArgs basketOf30000()
    {
        // 1 000 000 hundredths × 3 = 3 000 000, shown as "30 000". The start time is passed as
        // milliseconds since the epoch.
        ProductModel p;
        p.id = 1;
        p.name = "Non";
        p.productStore.price = 1000000;
        return {std::nullopt, {{p, Number(3)}},
            QDateTime(QDate(2024, 3, 5), QTime(9, 0)).toMSecsSinceEpoch()};
    }
    // 0.25 kg of a product weighed at 1 234.56: 308.64, which whole units cannot pay exactly.
    static PaymentPageArgs weighedBasket()
    {
        // 123 456 × 0.25 = 30 864 hundredths.
        ProductModel p;
        p.id = 2;
        p.name = "Go'sht";
        p.productStore.price = 123456;
        return {std::nullopt, {{p, Number(0.25)}},
            QDateTime(QDate(2024, 3, 5), QTime(9, 0)).toMSecsSinceEpoch()};
    }
    PaymentPage* open(PaymentPageArgs args = basketOf30000())
    {
        // The page is built through the registry with the arguments in a std::any, as the app
        // opens it. result starts on the push and completes when the page is popped.
        auto* page = qobject_cast<PaymentPage*>(
            PageRegistry::create(AppPage::payment, std::any(std::move(args))));
        EXPECT_NE(page, nullptr);
        result.start(AppNavigation::push(page));
        stage.settle();
        return page;
    }
    // Saves the system's queue of that name as the receipt printer.
    static void savePrinter(const std::string& queue, std::int64_t paperSize)
    {
        Awaited listed;
        std::vector<SystemPrinter> printers;
        // The system's printers are listed in a spawned coroutine, and the test waits up to 10 s
        // for a non-empty list. The queue with the given name is stored with the given paper size,
        // and its optional fields are stored as empty strings.
        spawn([](std::vector<SystemPrinter>& out) -> QCoro::Task<> {
            out = co_await PrintService::current().listPrinters();
        }(printers));
        ASSERT_TRUE(test::waitUntil([&] { return !printers.empty(); }, 10000));
        for (const auto& printer : printers) {
            if (printer.name == queue) {
                NuskBoxes::getPrinters().add(
                    PrinterModel(printer.name, printer.url, printer.model.value_or(""),
                        printer.location.value_or(""), printer.comment.value_or(""), paperSize));
                return;
            }
        }
        FAIL() << "no CUPS queue " << queue << " (scripts/start-cups.sh makes it)";
    }

    static void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key goes to whichever widget has focus, as a real keyboard does; the page takes
        // focus when it opens.
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(k), modifiers);
    }
    void typeDigits(const QString& digits, bool keypad = false)
    {
        // Qt::Key_0 to Qt::Key_9 are consecutive, so Key_0 + digit is that digit's key. With
        // keypad set, each click carries KeypadModifier, as the numeric block sends.
        for (QChar d : digits)
            key(Qt::Key_0 + d.digitValue(), keypad ? Qt::KeypadModifier : Qt::NoModifier);
        stage.settle();
    }
    void tap(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        // Clicks at the widget's centre, then settles so the bloc's state and the widgets are
        // updated before the next check.
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        stage.settle();
    }

    test::AllBoxesStage boxes;
    test::FixedLookup lookup;
    NavigatorStage stage;
    Awaited result;

private:
    ScopedHostLookup lookupScope_;
};

TEST_F(PaymentPageTest, CashOverTheTotalShowsTheChange)
{
    auto* page = open();
    // The page holds focus on opening, so typed keys reach it. Before any payment, paid shows "_",
    // card shows "0", and completion is disabled.
    EXPECT_TRUE(page->hasFocus());
    EXPECT_EQ(page->left()->remainderLabel(), QStringLiteral("Осталось"));
    EXPECT_EQ(page->left()->remainderAmount(), QStringLiteral("30 000"));
    EXPECT_EQ(page->left()->paidValue(), QStringLiteral("_"));
    EXPECT_EQ(page->left()->cardValue(), QStringLiteral("0"));
    EXPECT_EQ(page->left()->totalValue(), QStringLiteral("30 000"));
    EXPECT_TRUE(page->right()->completeButton()->params().disabled);

    typeDigits(QStringLiteral("500"));
    // The two keypad zeros after "500" make 50 000.
    typeDigits(QStringLiteral("00"), true); // the numeric keypad types alike
    EXPECT_EQ(page->right()->displayValue(), QStringLiteral("50 000"));
    tap(page->right()->paymentTypeButton(QStringLiteral("Naqt")));

    // Cash is not cut to the total. Paying 50 000 against 30 000 switches the remainder label to
    // the change wording, shows -20 000 and enables completion.
    EXPECT_EQ(page->left()->remainderLabel(), QStringLiteral("Сдача"));
    EXPECT_EQ(page->left()->remainderAmount(), QStringLiteral("-20 000"));
    EXPECT_EQ(page->left()->paidValue(), QStringLiteral("50 000"));
    EXPECT_EQ(page->right()->displayValue(), QStringLiteral("0"));
    EXPECT_FALSE(page->right()->completeButton()->params().disabled);
    EXPECT_EQ(page->right()->completeButton()->background(), QColor(0xFFEB4143u));
    test::saveToGallery(stage.window().grab().toImage(), QStringLiteral("payment_change_ru"));
}

TEST_F(PaymentPageTest, CardTakesOnlyWhatIsLeftAndEscapeLeavesWithoutStoring)
{
    auto* page = open();
    // 50 000 is typed, but the card gets only the 30 000 left.
    typeDigits(QStringLiteral("50000"));
    tap(page->right()->paymentTypeButton(QStringLiteral("Karta")));
    ASSERT_EQ(page->left()->rows().size(), 1);
    EXPECT_EQ(page->left()->rows()[0]->accessibleName(), QStringLiteral("Karta 30 000"));
    EXPECT_EQ(page->left()->remainderAmount(), QStringLiteral("0"));
    EXPECT_EQ(page->left()->cardValue(), QStringLiteral("30 000"));

    // Down from no selection chooses the first row; Delete then removes the chosen payment, and
    // the remainder is back at 30 000.
    key(Qt::Key_Down);
    stage.settle();
    EXPECT_TRUE(page->left()->rows()[0]->property("selected").toBool());
    key(Qt::Key_Delete);
    stage.settle();
    EXPECT_TRUE(page->left()->rows().isEmpty());
    EXPECT_EQ(page->left()->remainderAmount(), QStringLiteral("30 000"));
    EXPECT_TRUE(page->right()->completeButton()->params().disabled);
    EXPECT_EQ(page->right()->completeButton()->background(), QColor(AppButton::kDisabledColour));

    // Return with something left completes nothing. Escape then leaves with no value and stores
    // nothing.
    key(Qt::Key_Return);
    stage.settle();
    EXPECT_FALSE(result.done());
    key(Qt::Key_Escape);
    stage.settle();
    ASSERT_TRUE(result.done());
    EXPECT_FALSE(result.result().has_value());
    EXPECT_TRUE(NuskBoxes::getOrders().isEmpty());
}

// A total with hundredths (a weighed product, 308.64) is shown to the hundredth: what is left
// and the change read what the order then records, so the cashier takes and hands back what
// the receipt and the report count. Cash pressed with nothing typed takes what is left, parts
// of a unit included.
TEST_F(PaymentPageTest, AFractionalTotalShowsWhatIsLeftAndTheChangeToTheHundredth)
{
    const struct {
        const char* what;
        int language;
        QString cash; // typed ("" nothing), then cash pressed
        QString left; // the remainder then
        bool closable;
        QString card; // typed, then card pressed ("" none)
        std::vector<std::int64_t> payments; // stored, in hundredths
        std::int64_t change;
    } cases[] = {
        {"64 tiyin short, then the rest by card", 1, "308", "0.64", false, "1", {30800, 64}, 0},
        {"64 tiyin short, then the rest by card", 0, "308", "0.64", false, "1", {30800, 64}, 0},
        {"a whole amount over the total", 1, "309", "-0.36", true, "", {30900}, 36},
        {"cash for what is left", 0, "", "0", true, "", {30864}, 0},
    };
    // Each case opens a fresh page on the 308.64 basket in the case's language. The localizations
    // are cleared at the end of the iteration, before texts goes out of scope.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool uz = c.language == 1;
        auto texts = lookupAppLocalizations(QLocale(uz ? "uz" : "ru"));
        setCurrentLocalizations(texts.get());
        auto* page = open(weighedBasket());
        EXPECT_EQ(page->left()->totalValue(), QStringLiteral("308.64"));
        EXPECT_EQ(page->left()->remainderAmount(), QStringLiteral("308.64"));

        // First case: "308" in cash pays 30 800 of 30 864, leaving 64, shown "0.64". The card,
        // typed 1 (100), then gets only those 64. Third case: 309 in cash is 30 900, change 36,
        // shown "-0.36". Fourth case: nothing typed, so cash takes all 30 864.
        typeDigits(c.cash);
        tap(page->right()->paymentTypeButton(QStringLiteral("Naqt")));
        EXPECT_EQ(page->left()->remainderAmount(), c.left);
        EXPECT_EQ(page->left()->remainderLabel(),
            c.left.startsWith('-') ? (uz ? QStringLiteral("Qaytim") : QStringLiteral("Сдача"))
                                   : (uz ? QStringLiteral("Qoldi") : QStringLiteral("Осталось")));
        EXPECT_EQ(!page->right()->completeButton()->params().disabled, c.closable);
        if (!c.closable) {
            EXPECT_EQ(page->left()->remainderLabel(),
                uz ? QStringLiteral("Qoldi") : QStringLiteral("Осталось"));
            test::saveToGallery(stage.window().grab().toImage(),
                QStringLiteral("payment_fraction_left_%1").arg(uz ? "uz" : "ru"));
        }
        if (!c.card.isEmpty()) {
            typeDigits(c.card);
            tap(page->right()->paymentTypeButton(QStringLiteral("Karta")));
            EXPECT_EQ(page->left()->remainderAmount(), QStringLiteral("0"));
            EXPECT_FALSE(page->right()->completeButton()->params().disabled);
        }

        key(Qt::Key_Return);
        // Allows up to 20 s for storing and printing to finish before the page pops.
        ASSERT_TRUE(test::waitUntil([&] { return result.done(); }, 20000));
        EXPECT_EQ(resultAs<bool>(result.result()), std::optional<bool>(true));
        auto orders = NuskBoxes::getOrders();
        ASSERT_EQ(orders.length(), 1u);
        const std::int64_t key = orders.keys()[0].asInt();
        const OrderModel order = *orders.get(key);
        EXPECT_EQ(order.totalPrice, 30864);
        std::vector<std::int64_t> payments;
        for (const auto& payment : order.payments)
            payments.push_back(payment.amount);
        EXPECT_EQ(payments, c.payments);
        EXPECT_EQ(order.changeAmount, c.change);
        // The upload marks the order sent; the next case starts from an empty box.
        ASSERT_TRUE(test::waitUntil([&] { return NuskBoxes::getOrders().get(key)->isUploaded; }));
        // The box is cleared only after the upload has marked the order. result is reset so the
        // next push starts its own wait.
        orders.clear();
        stage.settle();
        result = Awaited();
        setCurrentLocalizations(nullptr);
    }
}

// The keys take at most 13 digits, as every amount field does, so the largest amount they take
// is one the store keeps exactly and a sale paid with it is stored.
TEST_F(PaymentPageTest, TheKeysTakeThirteenDigitsAndTheLargestAmountIsStored)
{
    auto* page = open();
    // Fifteen nines keep 13 digits, and the tapped 9 key is refused in the same way.
    typeDigits(QString(15, QLatin1Char('9')));
    EXPECT_EQ(page->right()->displayValue(), QStringLiteral("9 999 999 999 999"));
    tap(page->right()->key(QStringLiteral("9")));
    EXPECT_EQ(page->right()->displayValue(), QStringLiteral("9 999 999 999 999"));
    tap(page->right()->paymentTypeButton(QStringLiteral("Naqt")));
    key(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return result.done(); }, 20000));
    EXPECT_EQ(resultAs<bool>(result.result()), std::optional<bool>(true)) << "no storage error";
    auto orders = NuskBoxes::getOrders();
    ASSERT_EQ(orders.length(), 1u);
    const OrderModel order = *orders.get(orders.keys()[0].asInt());
    ASSERT_EQ(order.payments.size(), 1u);
    // 9 999 999 999 999 units in hundredths; the change is that less the 3 000 000 total.
    EXPECT_EQ(order.payments[0].amount, 999999999999900);
    EXPECT_EQ(order.changeAmount, 999999999999900 - 3000000);
}

TEST_F(PaymentPageTest, KeypadKeysBackspaceAndListButtonsByTap)
{
    auto* page = open();
    for (const char* label : {"1", "2", "3"})
        tap(page->right()->key(QString::fromLatin1(label)));
    EXPECT_EQ(page->right()->displayValue(), QStringLiteral("123"));
    // Tapping the erase key and pressing Backspace both drop the last digit; C clears the display
    // to 0.
    tap(page->right()->key(kEraseKey));
    EXPECT_EQ(page->right()->displayValue(), QStringLiteral("12"));
    key(Qt::Key_Backspace);
    stage.settle();
    EXPECT_EQ(page->right()->displayValue(), QStringLiteral("1"));
    tap(page->right()->key(QStringLiteral("C")));
    EXPECT_EQ(page->right()->displayValue(), QStringLiteral("0"));

    typeDigits(QStringLiteral("10000"));
    // The card takes the typed 10 000. Cash with nothing typed then takes the 20 000 left.
    tap(page->right()->paymentTypeButton(QStringLiteral("Karta")));
    tap(page->right()->paymentTypeButton(QStringLiteral("Naqt")));
    ASSERT_EQ(page->left()->rows().size(), 2);
    // Up from no selection chooses the last row. A tap on row 0 moves the choice there, and delete
    // removes the card, leaving the cash row.
    tap(page->left()->listButton(PaymentListButtonType::up));
    EXPECT_TRUE(page->left()->rows()[1]->property("selected").toBool());
    tap(page->left()->rows()[0]);
    EXPECT_TRUE(page->left()->rows()[0]->property("selected").toBool());
    tap(page->left()->listButton(PaymentListButtonType::delete_));
    ASSERT_EQ(page->left()->rows().size(), 1);
    EXPECT_EQ(page->left()->rows()[0]->accessibleName(), QStringLiteral("Naqt 20 000"));
    // Tapping the back bar leaves the page with no value, as Escape does.
    tap(page->backBar()->row());
    ASSERT_TRUE(result.done());
    EXPECT_FALSE(result.result().has_value());
}

// A barcode scanned on the payment screen types no amount and completes nothing: its digits
// come with their Enter within a few milliseconds of each other, as no hand types them. The
// display shows again what it showed, the payments stay, and the cashier reads why in the
// screen's language. Digits typed by hand still make the amount, and Enter still completes.
TEST_F(PaymentPageTest, ACodeScannedHereIsNeitherAnAmountNorACompletion)
{
    struct Case {
        const char* name;
        QString before; // typed by hand first
        QString keys;
        int gapMs;
        bool scan;
    };
    const Case cases[] = {
        {"an EAN-13 at scanner speed", {}, QStringLiteral("4780001000024"), 2, true},
        {"a code after an amount typed by hand", QStringLiteral("5"), QStringLiteral("4601"), 10,
            true},
        {"digits typed by hand", {}, QStringLiteral("125"), 150, false},
        {"two quick digits", {}, QStringLiteral("12"), 5, false},
    };
    for (const bool uz : {false, true}) {
        auto texts = lookupAppLocalizations(QLocale(uz ? "uz" : "ru"));
        setCurrentLocalizations(texts.get());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (uz ? " (uz)" : " (ru)"));
            NuskBoxes::getOrders().clear();
            result = Awaited {};
            auto* page = open();
            // Each case first pays the whole 30 000 in cash, so an Enter that got through would
            // complete the sale, and a refused Enter shows.
            typeDigits(QStringLiteral("30000"));
            tap(page->right()->paymentTypeButton(QStringLiteral("Naqt")));
            ASSERT_TRUE(page->bloc().state().getEnabledToComplete());
            // Key times are given explicitly. Hand digits are 400 ms apart, and the code's keys
            // are c.gapMs apart, starting 400 ms after the last hand digit. Gaps of 2 and 10 ms
            // count as a scan; 150 ms does not, nor does a two-digit code even at 5 ms.
            quint64 stamp = 100000;
            for (QChar d : c.before) {
                test::typeDigitAt(page, d.digitValue(), stamp);
                stamp += 400;
            }
            // A digit typed by hand reaches the keypad once no scanner's key followed it.
            ASSERT_TRUE(test::waitUntil([] { return !ScannerKeys::instance()->holdsKeys(); }));
            stage.settle();
            // The display before the code, which a scan must leave unchanged.
            const std::string shownBefore = page->bloc().state().displayText;
            // typeCodeAt also sends the code's Enter. In the cases that are not scans, that Enter
            // completes the sale without a further Return.
            stamp = test::typeCodeAt(page, c.keys, stamp + 400, c.gapMs);
            stage.settle();
            if (c.scan) {
                EXPECT_FALSE(result.done()) << "the scan's Enter completes nothing";
                EXPECT_EQ(NuskBoxes::getOrders().length(), 0u);
                EXPECT_EQ(page->bloc().state().displayText, shownBefore);
                EXPECT_EQ(page->bloc().state().getPaidAmount(), 3000000);
                EXPECT_EQ(SnackBarHost::of(&stage.window()).currentText(),
                    uz ? QStringLiteral("Shtrix-kod to'lov oynasida qabul qilinmaydi: mahsulot "
                                        "qo'shish uchun to'lovdan chiqing.")
                       : QStringLiteral("Штрихкод на экране оплаты не принимается: чтобы "
                                        "добавить товар, выйдите из оплаты."));
                if (c.before.isEmpty()) {
                    test::saveToGallery(stage.window().grab().toImage(),
                        QStringLiteral("payment_scan_refused_%1").arg(uz ? "uz" : "ru"));
                }
                // The cashier's own Enter still completes the sale.
                key(Qt::Key_Return);
            }
            ASSERT_TRUE(test::waitUntil([&] { return result.done(); }));
            EXPECT_EQ(NuskBoxes::getOrders().length(), 1u);
            stage.settle();
            // Deleting the snack bar lets the next case read its own message.
            if (auto* bar = SnackBarHost::of(&stage.window()).current()) {
                delete bar;
            }
        }
        setCurrentLocalizations(nullptr);
    }
}

TEST_F(PaymentPageTest, CommentIsTrimmedAndTheBarrierKeepsIt)
{
    auto* page = open();
    tap(page->commentButton());
    auto* dialog = qobject_cast<CommentDialog*>(stage.navigator().topRoute());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->field()->hasFocus());
    // Spaces at both ends are trimmed when Return saves the comment.
    QTest::keyClicks(dialog->field(), QStringLiteral("  eshik oldida  "));
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    stage.settle();
    EXPECT_EQ(page->bloc().state().comment, "eshik oldida");

    tap(page->commentButton());
    dialog = qobject_cast<CommentDialog*>(stage.navigator().topRoute());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->field()->text(), QStringLiteral("eshik oldida"));
    // An edit closed by a click on the barrier at (5, 5) is dropped, and the saved comment stays.
    dialog->field()->setText(QStringLiteral("boshqa"));
    QTest::mouseClick(dialog->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    stage.settle();
    EXPECT_EQ(stage.navigator().topRoute(), page);
    EXPECT_EQ(page->bloc().state().comment, "eshik oldida");
}

// The receipts cups-pdf wrote for the queue ZorvPayment (scripts/start-cups.sh).
QStringList paymentQueueFiles()
{
    // Sorted by name. Tests compare this list against one taken before printing to find only the
    // new receipts.
    return QDir(QStringLiteral("/var/spool/cups-pdf/zorv-payment"))
        .entryList({"*.pdf"}, QDir::Files, QDir::Name);
}

// The text of a PDF document, as pdftotext reads it.
QString pdfText(const QByteArray& pdf)
{
    QProcess tool;
    // "-" makes the tool read the PDF from stdin and write the text to stdout, keeping the layout.
    // Starting and finishing are each limited to 30 s.
    tool.start(QStringLiteral("pdftotext"),
        {QStringLiteral("-layout"), QStringLiteral("-"), QStringLiteral("-")});
    tool.waitForStarted(30000);
    tool.write(pdf);
    tool.closeWriteChannel();
    tool.waitForFinished(30000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

TEST_F(PaymentPageTest, CashSaleIsStoredOnceNumberedPrintedAndUploaded)
{
    // The queue's existing files are listed before the sale, so only a receipt added by this sale
    // counts.
    savePrinter("ZorvPayment", 80);
    const QStringList before = paymentQueueFiles();
    // The keeping service wraps the current service and keeps each document it is given. It is in
    // place before the page opens, so the sale's receipt goes through it.
    KeepingPrintService keeping(PrintService::current());
    ScopedPrintService keepingScope(keeping);
    auto* page = open();
    typeDigits(QStringLiteral("50000"));
    tap(page->right()->paymentTypeButton(QStringLiteral("Naqt")));
    EXPECT_EQ(page->left()->remainderAmount(), QStringLiteral("-20 000"));
    key(Qt::Key_Return);
    // A second completion key right after Return must not make a second order or a second receipt.
    key(Qt::Key_Enter, Qt::KeypadModifier); // twice, quickly
    ASSERT_TRUE(test::waitUntil([&] { return result.done(); }, 20000));
    EXPECT_EQ(resultAs<bool>(result.result()), std::optional<bool>(true));
    stage.settle();
    // After the page pops, only the screen beneath remains.
    EXPECT_EQ(stage.navigator().routeCount(), 1);

    auto orders = NuskBoxes::getOrders();
    ASSERT_EQ(orders.length(), 1u);
    const std::int64_t key = orders.keys()[0].asInt();
    const OrderModel order = *orders.get(key);
    // The app numbers this order itself, unlike the bloc test's recorder. Its nuskId is its store
    // key, and 50 000 in cash against 30 000 leaves 2 000 000 in change.
    EXPECT_EQ(order.externalId, "ZV-0001");
    EXPECT_EQ(order.nuskId, key);
    EXPECT_EQ(order.totalPrice, 3000000);
    EXPECT_EQ(order.changeAmount, 2000000);
    ASSERT_EQ(order.payments.size(), 1u);
    EXPECT_EQ(order.payments[0].amount, 5000000);
    EXPECT_EQ(order.payments[0].type, "cash");
    // The upload was started: the fixed gateway accepts the order.
    EXPECT_TRUE(test::waitUntil([&] { return NuskBoxes::getOrders().get(key)->isUploaded; }));

    // Exactly one receipt reached the queue, and it reads as the sale.
    QStringList added;
    // Polls for up to 60 s until a new file shows in the queue folder. Exactly one must have been
    // added, and the kept document is then read back as text.
    ASSERT_TRUE(test::waitUntil(
        [&] {
            added.clear();
            for (const QString& file : paymentQueueFiles())
                if (!before.contains(file))
                    added << file;
            return !added.isEmpty();
        },
        60000));
    ASSERT_EQ(added.size(), 1) << added.join(' ').toStdString();
    ASSERT_EQ(keeping.documents.size(), 1);
    const QString text = pdfText(keeping.documents[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("HAMMASI"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("30 000"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ZV-0001"))) << text.toStdString();
}

// A receipt that does not reach the printer still completes the stored sale, and the cashier
// reads why in the screen's language after the sale's own words, never in the scheduler's
// English: a queue that rejects jobs and one that is stopped.
TEST_F(PaymentPageTest, RefusedPrintStillCompletesTheStoredSaleAndSaysWhyInTheScreensLanguage)
{
    // This queue is stopped for the test. Its name is only known at run time, so the second case
    // uses an empty queue string.
    test::ScratchQueue stopped("ZorvPaymentStopped", test::ScratchQueue::State::stopped);
    const struct {
        const char* queue;
        PrintFailure failure;
        const char* picture;
    } cases[] = {
        {"ZorvReceiptRefusing", PrintFailure::refusing, "payment_print_rejected"},
        {"", PrintFailure::stopped, "payment_print_stopped"},
    };
    for (const int language : {1, 0}) {
        for (const auto& c : cases) {
            const bool uz = language == 1;
            SCOPED_TRACE(std::string(c.picture) + (uz ? " uz" : " ru"));
            auto texts = lookupAppLocalizations(QLocale(uz ? "uz" : "ru"));
            setCurrentLocalizations(texts.get());
            NuskBoxes::getPrinters().clear();
            NuskBoxes::getOrders().clear();
            // An empty queue string means the stopped scratch queue.
            savePrinter(*c.queue ? std::string(c.queue) : stopped.printer().name, 80);
            auto* page = open();
            // Cash with nothing typed pays all 30 000, so Return completes at once.
            tap(page->right()->paymentTypeButton(QStringLiteral("Naqt")));
            QWidget* window = &stage.window();
            key(Qt::Key_Return);
            ASSERT_TRUE(test::waitUntil([&] { return result.done(); }, 60000));
            EXPECT_EQ(resultAs<bool>(result.result()), std::optional<bool>(true));
            EXPECT_EQ(NuskBoxes::getOrders().length(), 1u);
            const QString shown = SnackBarHost::of(window).currentText();
            // The message starts with the localized words that the sale was saved, then names the
            // failure's cause. It contains none of the scheduler's English phrases.
            EXPECT_EQ(shown, PaymentBloc::printErrorText(test::expectedText(c.failure, uz)));
            EXPECT_TRUE(shown.startsWith(
                uz ? QStringLiteral("Sotuv saqlandi") : QString::fromUtf8("Продажа сохранена")))
                << shown.toStdString();
            EXPECT_FALSE(shown.contains(QLatin1String("The printer"))
                || shown.contains(QLatin1String("Destination")))
                << shown.toStdString();
            test::saveToGallery(stage.window().grab().toImage(),
                QStringLiteral("%1_%2").arg(QLatin1String(c.picture), uz ? "uz" : "ru"));
            // The whole message shows, on as many lines as it takes.
            auto* label = SnackBarHost::of(window).current()->findChild<QLabel*>();
            ASSERT_NE(label, nullptr);
            // The height needed for the text when wrapped at the label's width, given an ample
            // height. The label must be at least that tall and must end inside the snack bar.
            const QRect needed = label->fontMetrics().boundingRect(
                QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, label->text());
            EXPECT_LE(needed.height(), label->height()) << "the message is cut off";
            EXPECT_LE(label->geometry().bottom(), SnackBarHost::of(window).current()->height());
            // The next sale's message shows at once, not after this one's time.
            delete SnackBarHost::of(window).current();
            result = Awaited();
            setCurrentLocalizations(nullptr);
        }
    }
    // After all cases, no job is left waiting in the stopped queue.
    EXPECT_TRUE(stopped.jobs().isEmpty()) << stopped.jobs().toStdString();
}

// A printer whose queue is gone, one switched off and a print service that never answers:
// the sale is stored, the payment screen returns to selling once the limits have passed, the
// cashier reads that the receipt was not printed and why, and no job is left to print later.
TEST_F(PaymentPageTest, APrinterGoneOffOrUnansweredIsToldAndThePaymentReturnsToSelling)
{
    for (const bool uz : {true, false}) {
        // Each broken kind is tried in both languages. Printers and orders are cleared so each
        // case stores and prints only its own sale.
        for (const test::BrokenPrinter kind : test::kBrokenPrinters) {
            const QString name = QStringLiteral("payment_printer_%1_%2")
                                     .arg(QLatin1String(test::brokenPrinterName(kind)),
                                         uz ? QStringLiteral("uz") : QStringLiteral("ru"));
            SCOPED_TRACE(name.toStdString());
            auto texts = lookupAppLocalizations(QLocale(uz ? "uz" : "ru"));
            setCurrentLocalizations(texts.get());
            NuskBoxes::getPrinters().clear();
            NuskBoxes::getOrders().clear();
            test::BrokenPrinterStage broken(kind);
            ASSERT_FALSE(broken.printer().url.empty());
            // Saved with empty model, location and comment, and a paper size of 80.
            NuskBoxes::getPrinters().add(
                PrinterModel(broken.printer().name, broken.printer().url, "", "", "", 80));
            KeepingPrintService keeping(broken.service());
            ScopedPrintService scoped(keeping);
            auto* page = open();
            QWidget* window = &stage.window();
            tap(page->right()->paymentTypeButton(QStringLiteral("Naqt")));
            key(Qt::Key_Return);
            // Up to 60 s: the page must return even when the printer never answers.
            ASSERT_TRUE(test::waitUntil([&] { return result.done(); }, 60000))
                << "the payment screen is held by the printer";
            EXPECT_EQ(resultAs<bool>(result.result()), std::optional<bool>(true));
            stage.settle();
            EXPECT_EQ(stage.navigator().routeCount(), 1) << "back on the screen beneath";
            EXPECT_EQ(NuskBoxes::getOrders().length(), 1u);
            EXPECT_EQ(SnackBarHost::of(window).currentText(),
                PaymentBloc::printErrorText(test::expectedText(broken.failure(), uz)));
            test::saveToGallery(stage.window().grab().toImage(), name);
            EXPECT_EQ(keeping.documents.size(), kind == test::BrokenPrinter::switchedOff ? 1 : 0)
                << "a receipt is made only for a printer the service lists";
            // No job remains queued for later printing, whatever the kind of failure.
            EXPECT_TRUE(broken.jobsLeft().isEmpty()) << broken.jobsLeft().toStdString();
            delete SnackBarHost::of(window).current();
            result = Awaited();
            setCurrentLocalizations(nullptr);
        }
    }
}

// No printer saved: the sale completes without a receipt and without a word, asking no print
// service (one that does not answer holds nothing).
TEST_F(PaymentPageTest, WithNoPrinterSavedTheSaleCompletesSilentlyAskingNoPrintService)
{
    // A stage whose service hangs and counts connections. No printer is saved, so the sale must
    // not connect to it.
    test::BrokenPrinterStage broken(test::BrokenPrinter::serviceHung);
    KeepingPrintService keeping(broken.service());
    ScopedPrintService scoped(keeping);
    auto* page = open();
    tap(page->right()->paymentTypeButton(QStringLiteral("Naqt")));
    key(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return result.done(); }));
    EXPECT_EQ(resultAs<bool>(result.result()), std::optional<bool>(true));
    stage.settle();
    EXPECT_EQ(NuskBoxes::getOrders().length(), 1u);
    EXPECT_EQ(SnackBarHost::of(&stage.window()).current(), nullptr);
    EXPECT_EQ(broken.connections(), 0) << "the print service was asked";
}

TEST_F(PaymentPageTest, WhileCompletingTheSaleCannotBeLeftAndItsPopTakesThePageItself)
{
    Completion<bool> printing;
    PaymentPage::Options options;
    int uploads = 0;
    // The page is built directly with options: uploads are counted, and the receipt print waits on
    // printing until the test completes it.
    options.startUpload = [&] { ++uploads; };
    options.steps.printReceipt = [printing](const OrderModel&) -> QCoro::Task<> {
        // The inner coroutine lambda takes the completion as a parameter, so the completion lives
        // in the coroutine frame. The outer lambda only starts it and is not a coroutine.
        return [](Completion<bool> held) -> QCoro::Task<> { co_await held.wait(); }(printing);
    };
    auto* page = new PaymentPage(basketOf30000(), options);
    result.start(AppNavigation::push(page));
    stage.settle();
    // Card with nothing typed takes the 30 000 left, so completion is allowed.
    tap(page->right()->paymentTypeButton(QStringLiteral("Karta")));
    tap(page->right()->completeButton()->tap());
    EXPECT_TRUE(page->bloc().state().completing);
    EXPECT_TRUE(page->right()->completeButton()->params().loading);

    // While the sale completes, Escape, the back bar, the comment and client buttons and another
    // Return all do nothing: no pop, no dialog on top.
    key(Qt::Key_Escape);
    tap(page->backBar()->row());
    tap(page->commentButton());
    tap(page->clientSearchButton());
    EXPECT_FALSE(result.done());
    EXPECT_EQ(stage.navigator().topRoute(), page);
    key(Qt::Key_Return);

    // Something else on top when the sale completes: the completion takes the page, not it.
    auto* other = new AppInfoDialog(QStringLiteral("boshqa"));
    Awaited otherShown;
    otherShown.start(appShowDialog(other));
    stage.settle();
    // Releasing the print completes the sale. Its pop removes the payment page from beneath the
    // dialog, the dialog stays on top and not done, and the upload starts once.
    printing.complete(true);
    ASSERT_TRUE(test::waitUntil([&] { return result.done(); }));
    stage.settle();
    EXPECT_EQ(resultAs<bool>(result.result()), std::optional<bool>(true));
    EXPECT_FALSE(otherShown.done());
    EXPECT_EQ(stage.navigator().topRoute(), other);
    EXPECT_EQ(uploads, 1);
    EXPECT_EQ(NuskBoxes::getOrders().length(), 1u);
}

TEST_F(PaymentPageTest, ClientChosenHereShowsInTheStatusBarAndGoesIntoTheOrder)
{
    ClientModel stored;
    stored.id = 7;
    stored.name = "Kamola";
    // A client is stored under id 7 so the search dialog has one to list.
    NuskBoxes::getClients().put(7, stored);
    auto* page = open();
    EXPECT_EQ(page->statusBar()->value(BottomLayerOfSellPage::Pair::client), QString());
    tap(page->clientSearchButton());
    auto* dialog = qobject_cast<ClientSearchDialog*>(stage.navigator().topRoute());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return dialog->list()->isVisible(); }));
    // Clicks the centre of the first row in the dialog's list.
    QTest::mouseClick(dialog->list()->viewport(), Qt::LeftButton, {},
        dialog->list()->visualRect(dialog->list()->model()->index(0, 0)).center());
    // The pick waits half a second of the program's clock.
    ASSERT_TRUE(test::waitUntil([&] { return stage.navigator().topRoute() == page; }, 10000));

    // The chosen client is expected to equal getMock(7). The status bar shows its name, and the
    // completed order carries id 7 and that name.
    const ClientModel sample = ClientModel {}.getMock(7);
    EXPECT_EQ(page->bloc().state().client, std::optional<ClientModel>(sample));
    EXPECT_EQ(page->statusBar()->value(BottomLayerOfSellPage::Pair::client),
        QString::fromStdString(sample.name));
    EXPECT_EQ(result.done(), false);

    tap(page->right()->paymentTypeButton(QStringLiteral("Naqt")));
    key(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return result.done(); }, 20000));
    const OrderModel order = NuskBoxes::getOrders().values().toList().at(0);
    EXPECT_EQ(order.clientId, std::optional<std::int64_t>(7));
    EXPECT_EQ(order.clientFullName, sample.name);
}

TEST_F(PaymentPageTest, PaymentTypeAddedWhileOpenShowsUpAtOnce)
{
    auto* page = open();
    EXPECT_EQ(page->right()->paymentTypeButtons().size(), 2);
    // Putting a type into the box while the page is open adds its button without reopening the
    // page.
    NuskBoxes::getPaymentTypes().put(5, pageType(5, "Payme", "card"));
    ASSERT_TRUE(test::waitUntil([&] { return page->right()->paymentTypeButtons().size() == 3; }));
    EXPECT_NE(page->right()->paymentTypeButton(QStringLiteral("Payme")), nullptr);
}

TEST_F(PaymentPageTest, TheAmountTheKeysAndTheListButtonsSpeakInTheScreensLanguage)
{
    for (int language : {1, 0}) {
        const bool uz = language == 1;
        auto texts = lookupAppLocalizations(QLocale(uz ? "uz" : "ru"));
        setCurrentLocalizations(texts.get());
        auto* page = open();
        // Presses go through each widget's accessible action interface, as a screen reader would,
        // not through mouse clicks.
        const auto of = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w); };
        const auto press = [&](QWidget* w) {
            of(w)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            stage.settle();
        };
        QAccessibleInterface* amount
            = of(page->right()->findChild<QWidget*>(QStringLiteral("PaymentDisplay")));
        ASSERT_NE(amount, nullptr);
        // The display reads as editable text named with the localized amount label, and it has
        // exactly one label relation.
        EXPECT_EQ(amount->role(), QAccessible::EditableText);
        EXPECT_EQ(amount->text(QAccessible::Name),
            uz ? QStringLiteral("Hisoblash") : QStringLiteral("Расчет"));
        ASSERT_EQ(amount->relations(QAccessible::Label).size(), 1);
        for (const char* label : {"2", "5", "0", "0", "0"})
            press(page->right()->key(QString::fromLatin1(label)));
        // The typed 25000 is read back grouped by spaces.
        EXPECT_EQ(amount->textInterface()->text(0, 10), QStringLiteral("25 000"));
        EXPECT_EQ(amount->valueInterface(), nullptr) << "no value that a press could raise";

        QWidget* erase = page->right()->key(kEraseKey);
        EXPECT_EQ(of(erase)->text(QAccessible::Name),
            uz ? QStringLiteral("Raqamni o'chirish") : QStringLiteral("Стереть цифру"));
        press(erase);
        // After the erase, the accessible value reads "2 500".
        EXPECT_EQ(amount->text(QAccessible::Value), QStringLiteral("2 500"));

        tap(page->right()->paymentTypeButton(QStringLiteral("Karta")));
        tap(page->right()->paymentTypeButton(QStringLiteral("Naqt")));
        ASSERT_EQ(page->left()->rows().size(), 2);
        const struct {
            PaymentListButtonType type;
            QString uz;
            QString ru;
        } buttons[] = {
            {PaymentListButtonType::up, "Oldingi to'lov", "Предыдущий платёж"},
            {PaymentListButtonType::down, "Keyingi to'lov", "Следующий платёж"},
            {PaymentListButtonType::delete_, "To'lovni o'chirish", "Удалить платёж"},
        };
        for (const auto& b : buttons)
            EXPECT_EQ(
                of(page->left()->listButton(b.type))->text(QAccessible::Name), uz ? b.uz : b.ru);
        // Up from no selection marks the last row selected and the first not; delete then removes
        // it, as a tap would.
        press(page->left()->listButton(PaymentListButtonType::up));
        EXPECT_FALSE(of(page->left()->rows()[0])->state().selected);
        EXPECT_TRUE(of(page->left()->rows()[1])->state().selected)
            << "the chosen payment is marked";
        press(page->left()->listButton(PaymentListButtonType::delete_));
        EXPECT_EQ(page->left()->rows().size(), 1) << "the press deletes, as a tap does";

        key(Qt::Key_Escape);
        stage.settle();
        ASSERT_TRUE(result.done());
        result = Awaited();
        setCurrentLocalizations(nullptr);
    }
}

TEST_F(PaymentPageTest, AButtonShowsItsTypesIconForTheThemeFromTheNetworkAboveTheName)
{
    // A temporary home for the image cache, and a local server with two 64×64 single-colour PNGs,
    // one per theme.
    test::TempDir home;
    test::PictureServer server;
    server.route(
        "/payme_light.png", {.body = test::PictureServer::png({64, 64}, QColor(0xFF12B76Au))});
    server.route(
        "/payme_dark.png", {.body = test::PictureServer::png({64, 64}, QColor(0xFF1D2939u))});
    NetworkImageLoader::useCacheFolder(home / "image_cache");
    PaymentTypeModel payme = pageType(5, "Payme", "card");
    // The icons pair lists the dark address first and the light one second. The page picks between
    // them by the dark-mode preference set below.
    payme.icons = {server.address("/payme_dark.png").toStdString(),
        server.address("/payme_light.png").toStdString()};
    NuskBoxes::getPaymentTypes().put(5, payme);

    for (const bool dark : {false, true}) {
        Pref::setBool(PrefKeys::is_dark_mode, dark);
        const QString address = server.address(dark ? "/payme_dark.png" : "/payme_light.png");
        for (int language : {1, 0}) {
            auto texts = lookupAppLocalizations(QLocale(language == 1 ? "uz" : "ru"));
            setCurrentLocalizations(texts.get());
            auto* page = open();
            AppTap* button = page->right()->paymentTypeButton(QStringLiteral("Payme"));
            ASSERT_NE(button, nullptr);
            auto* icon = button->findChild<NetworkImageView*>(QStringLiteral("PaymentTypeIcon"));
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->address(), address);
            ASSERT_TRUE(test::waitUntil(
                [&] { return icon->status() == NetworkImageLoader::Status::ready; }, 10000));
            // The drawn icon's centre pixel must be the colour of the image for the current theme.
            const QImage drawn = icon->grab().toImage();
            EXPECT_EQ(
                drawn.pixelColor(drawn.rect().center()).rgb(), dark ? 0xFF1D2939u : 0xFF12B76Au);
            // The icon's bottom edge must be at or above the top of the name text, counting one
            // pixel of overlap.
            EXPECT_LT(icon->mapTo(button, QPoint(0, icon->height())).y(),
                button->findChild<AppBlackText*>()->mapTo(button, QPoint(0, 0)).y() + 1)
                << "the icon stands above the name";
            EXPECT_EQ(page->right()
                          ->paymentTypeButton(QStringLiteral("Naqt"))
                          ->findChild<NetworkImageView*>(),
                nullptr)
                << "a type without an icon shows its name alone";
            if (!dark) {
                test::saveToGallery(stage.window().grab().toImage(),
                    QStringLiteral("payment_type_icons_%1").arg(language == 1 ? "uz" : "ru"));
            }
            key(Qt::Key_Escape);
            stage.settle();
            ASSERT_TRUE(result.done());
            result = Awaited();
            setCurrentLocalizations(nullptr);
        }
    }
    // In the light theme the page opened twice, once per language.
    EXPECT_EQ(server.requests("/payme_light.png"), 1) << "one request however often the page opens";
    // Points the loader at no cache folder again before home is removed.
    NetworkImageLoader::useCacheFolder({});
}

TEST_F(PaymentPageTest, LabelsFollowTheLanguage)
{
    for (int language : {1, 0}) {
        const bool uz = language == 1;
        auto texts = lookupAppLocalizations(QLocale(uz ? "uz" : "ru"));
        setCurrentLocalizations(texts.get());
        auto* page = open();
        typeDigits(QStringLiteral("10000"));
        tap(page->right()->paymentTypeButton(QStringLiteral("Karta")));
        EXPECT_EQ(page->left()->remainderLabel(),
            uz ? QStringLiteral("Qoldi") : QStringLiteral("Осталось"));
        EXPECT_EQ(page->right()->completeButton()->params().label,
            uz ? QStringLiteral("Yopish") : QStringLiteral("Закрыть"));
        test::saveToGallery(stage.window().grab().toImage(),
            uz ? QStringLiteral("payment_uz") : QStringLiteral("payment_ru"));
        // The comment dialog is opened for the picture and popped; Escape then leaves the page.
        tap(page->commentButton());
        test::saveToGallery(stage.window().grab().toImage(),
            uz ? QStringLiteral("payment_comment_uz") : QStringLiteral("payment_comment_ru"));
        AppNavigation::pop();
        stage.settle();
        key(Qt::Key_Escape);
        stage.settle();
        ASSERT_TRUE(result.done());
        result = Awaited();
        setCurrentLocalizations(nullptr);
    }
}

// Every figure of the payment screen is shown to the hundredth, so the figures a cashier and a
// customer read together add up and are what the order keeps: "To'lash" is "Jami" and "Qoldi"
// (or less the change under "Qaytim"), "Jami" is the payment rows, "Karta" the rows that are
// not cash. Each figure is read back here from the text shown, in hundredths.
TEST_F(PaymentPageTest, TheFiguresOfAFractionalSaleAddUpOnTheScreen)
{
    struct Step {
        const char* typed; // "" nothing
        const char* type;
    };
    const struct {
        const char* what;
        std::int64_t price;
        double quantity;
        std::vector<Step> steps;
    } cases[] = {
        {"cash takes what is due", 123456, 0.25, {{"", "Naqt"}}},
        {"cash short by the part of a unit, the card the rest", 123456, 0.25,
            {{"308", "Naqt"}, {"", "Karta"}}},
        {"a card, then cash over the rest", 99999, 0.333, {{"100", "Karta"}, {"300", "Naqt"}}},
        {"the card takes what is due", 1234500, 0.171, {{"", "Karta"}}},
        {"a card amount above what is left", 123456, 0.25, {{"200", "Naqt"}, {"500", "Karta"}}},
        {"a whole total and change", 1000000, 3, {{"50000", "Naqt"}}},
    };
    // The hundredths a figure reads as: "1 234.05" is 123405, "-0.36" is -36, "_" nothing.
    const auto shown = [](QString text) -> std::int64_t {
        // Nothing paid shows "_", which is read as 0.
        if (text == QLatin1String("_")) {
            return 0;
        }
        text.remove(QLatin1Char(' '));
        const bool negative = text.startsWith(QLatin1Char('-'));
        const QStringList parts = text.mid(negative ? 1 : 0).split(QLatin1Char('.'));
        // A fractional part must have exactly two digits, so "0.6" would fail here.
        EXPECT_TRUE(parts.size() == 1 || parts[1].size() == 2) << text.toStdString();
        const std::int64_t tiyin
            = parts[0].toLongLong() * 100 + (parts.size() > 1 ? parts[1].toLongLong() : 0);
        return negative ? -tiyin : tiyin;
    };
    for (const int language : {1, 0}) {
        auto texts = lookupAppLocalizations(QLocale(language == 1 ? "uz" : "ru"));
        setCurrentLocalizations(texts.get());
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (language == 1 ? " uz" : " ru"));
            PaymentPageArgs args = weighedBasket();
            auto& [product, quantity] = args.products.front();
            product.productStore.price = c.price;
            // Integral quantities such as 3 are passed as integer Numbers, others as doubles.
            quantity = c.quantity == static_cast<std::int64_t>(c.quantity)
                ? Number(static_cast<std::int64_t>(c.quantity))
                : Number(c.quantity);
            auto* page = open(args);
            // The exact total: price × quantity in thousandths, cut to the tiyin.
            const std::int64_t total
                = c.price * static_cast<std::int64_t>(c.quantity * 1000 + 0.5) / 1000;
            ASSERT_EQ(page->bloc().state().getTotalAmount(), total);
            for (const Step& step : c.steps) {
                typeDigits(QString::fromLatin1(step.typed));
                tap(page->right()->paymentTypeButton(QString::fromLatin1(step.type)));

                const PaymentState& state = page->bloc().state();
                std::int64_t paid = 0;
                std::int64_t card = 0;
                std::int64_t shownRows = 0;
                std::int64_t shownCardRows = 0;
                // Rows follow the order of the state's payments. Each accessible name is the type
                // name, a space, and the amount.
                ASSERT_EQ(page->left()->rows().size(), static_cast<int>(state.payments.size()));
                int row = 0;
                for (const auto& [type, amount] : state.payments) {
                    paid += amount;
                    const QString name = QString::fromStdString(type.name);
                    const QString label = page->left()->rows()[row++]->accessibleName();
                    ASSERT_TRUE(label.startsWith(name + QLatin1Char(' '))) << label.toStdString();
                    const std::int64_t rowShown = shown(label.mid(name.size() + 1));
                    EXPECT_EQ(rowShown, amount) << label.toStdString();
                    shownRows += rowShown;
                    if (!type.isCash()) {
                        card += amount;
                        shownCardRows += rowShown;
                    }
                }
                // Third case: the total is 33 299; the card typed 100 gets 10 000; cash 300 adds
                // 30 000. Paid is then 40 000, and left is −6 701, shown as "-67.01".
                const std::int64_t left = total - paid;
                EXPECT_EQ(shown(page->left()->totalValue()), total);
                EXPECT_EQ(shown(page->left()->paidValue()), paid);
                EXPECT_EQ(shown(page->left()->cardValue()), card);
                EXPECT_EQ(shown(page->left()->remainderAmount()), left);
                // The figures shown add up.
                EXPECT_EQ(shown(page->left()->totalValue()),
                    shown(page->left()->paidValue()) + shown(page->left()->remainderAmount()));
                EXPECT_EQ(shown(page->left()->paidValue()), shownRows);
                EXPECT_EQ(shown(page->left()->cardValue()), shownCardRows);
                // Nothing reads as paid while something is left.
                EXPECT_EQ(shown(page->left()->remainderAmount()) > 0,
                    page->right()->completeButton()->params().disabled);
            }
            // Only this case is saved as a picture.
            if (std::string(c.what) == "cash short by the part of a unit, the card the rest") {
                test::saveToGallery(stage.window().grab().toImage(),
                    QStringLiteral("payment_fraction_figures_%1").arg(language == 1 ? "uz" : "ru"));
            }
            key(Qt::Key_Escape);
            stage.settle();
            ASSERT_TRUE(result.done());
            result = Awaited();
        }
        setCurrentLocalizations(nullptr);
    }
}

// A sale that cannot be stored is told in the screen's language with its common cause; the
// system's own words ("File too large") go to the log only.
TEST_F(PaymentPageTest, AStoreThatCannotBeWrittenIsToldInTheScreensLanguage)
{
    const struct {
        int language;
        QString text;
    } cases[] = {
        {1,
            QString::fromUtf8(
                "Buyurtma saqlanmadi: diskda bo'sh joy qolmagan. Diskda joy bo'shating va "
                "qayta urinib ko'ring.")},
        {0,
            QString::fromUtf8(
                "Заказ не сохранён: на диске не осталось места. Освободите место на диске "
                "и попробуйте снова.")},
    };
    for (const auto& c : cases) {
        auto texts = lookupAppLocalizations(QLocale(c.language == 1 ? "uz" : "ru"));
        setCurrentLocalizations(texts.get());
        auto* page = open();
        tap(page->right()->paymentTypeButton(QStringLiteral("Naqt")));
        // No file of the process may grow: the sale's write fails.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved {};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit none = saved;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
        // Return and the first settle run under the zero limit, so the sale's write fails; only
        // then is the limit restored.
        key(Qt::Key_Return);
        stage.settle();
        setrlimit(RLIMIT_FSIZE, &saved);
        stage.settle();
        // The error dialog's texts must include the localized cause. Nothing is stored, and after
        // the dialog is popped, Escape leaves the page.
        auto* dialog = stage.window().findChild<AppInfoDialog*>();
        ASSERT_NE(dialog, nullptr);
        QStringList shown;
        for (auto* text : dialog->findChildren<AppBaseText*>()) {
            shown << text->text();
        }
        EXPECT_TRUE(shown.contains(c.text)) << shown.join(" | ").toStdString();
        test::saveToGallery(stage.window().grab().toImage(),
            QStringLiteral("payment_store_error_%1").arg(c.language == 1 ? "uz" : "ru"));
        EXPECT_TRUE(NuskBoxes::getOrders().isEmpty());
        AppNavigation::pop();
        stage.settle();
        key(Qt::Key_Escape);
        stage.settle();
        result = Awaited();
        setCurrentLocalizations(nullptr);
    }
}

// A screen reader holds the element the cashier is on: the rows of the payments stay the same
// objects, with the same interfaces, while one or the other is chosen through the layer, a
// payment is taken off and another added, and the language changes; each says whether it is
// the chosen one.
TEST_F(PaymentPageTest, ThePaymentRowsStayTheSameObjectsWhileTheyAreChosenAddedAndTakenOff)
{
    // Starts in Uzbek through the provider, so a later change of language can be made and checked.
    LanguageProvider language(LanguageProvider::uzbek);
    auto* page = open();
    typeDigits(QStringLiteral("10000"));
    tap(page->right()->paymentTypeButton(QStringLiteral("Karta")));
    tap(page->right()->paymentTypeButton(QStringLiteral("Naqt")));
    ASSERT_EQ(page->left()->rows().size(), 2);
    // Each row's accessible element is held as a screen reader would hold it; expectStillHeld
    // checks that the same object and interface remain.
    const test::HeldElement first = test::holdElement(page->left()->rows()[0], "the first row");
    const test::HeldElement second = test::holdElement(page->left()->rows()[1], "the second row");
    const auto chosen = [](const test::HeldElement& h) {
        return QAccessible::queryAccessibleInterface(h.object)->state().selected;
    };
    // First, second, then first again are chosen through the accessibility layer, and exactly one
    // row is selected each time.
    for (const test::HeldElement* row : {&first, &second, &first}) {
        test::pressThroughTheLayer(row->object);
        stage.settle();
        test::expectStillHeld(first, "after a row was chosen");
        test::expectStillHeld(second, "after a row was chosen");
        EXPECT_TRUE(chosen(*row));
        EXPECT_NE(chosen(first), chosen(second));
    }
    language.changeLanguage(LanguageProvider::russian);
    stage.settle();
    test::expectStillHeld(first, "after a change of language");
    test::expectStillHeld(second, "after a change of language");
    EXPECT_EQ(page->left()->remainderLabel(), QStringLiteral("Осталось"));

    // The second row, cash, is chosen and deleted. The first row, card, must stay the same object
    // with its name unchanged.
    test::pressThroughTheLayer(second.object);
    stage.settle();
    tap(page->left()->listButton(PaymentListButtonType::delete_));
    ASSERT_EQ(page->left()->rows().size(), 1);
    test::expectStillHeld(first, "after the other payment was taken off");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(first.object)->text(QAccessible::Name),
        QStringLiteral("Karta 10 000"));
    // Adding 5 000 in cash makes a new second row while the first row is kept.
    typeDigits(QStringLiteral("5000"));
    tap(page->right()->paymentTypeButton(QStringLiteral("Naqt")));
    ASSERT_EQ(page->left()->rows().size(), 2);
    test::expectStillHeld(first, "after a payment was added");
    test::saveToGallery(stage.window().grab().toImage(), QStringLiteral("payment_rows_kept_ru"));
    language.changeLanguage(LanguageProvider::uzbek);
    stage.settle();
    test::saveToGallery(stage.window().grab().toImage(), QStringLiteral("payment_rows_kept_uz"));
}

} // namespace
} // namespace zorv

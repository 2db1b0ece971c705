// The figures of a weighed sale through every screen that shows an amount, in the real program
// on its own data folder: the basket and its total, the payment screen, the receipt's text read
// from its PDF, the orders dialog, the refund dialog of one of its lines, the product search,
// the X and Z reports, the shift's close and the finance dialogs. Each figure shown is the one
// worked out here from the stored records (never by the code that shows it), to the hundredth;
// the identities a shop checks hold (the expected cash is the starting cash plus the cash less
// the change, the sales are the cash, card and cashback less the change); every amount sent to
// the back office is in hundredths. One row per payment mix, and rows for the edge amounts: a
// hundredth, thirteen digits, a weighed thousandth.
#include "features/access_level/domain/access_pin.h"
#include "features/access_level/presentation/widgets/access_level.h"
#include "features/common/presentation/widgets/app_summa_text_field/app_summa_text_field.h"
#include "features/finance/presentation/bloc/create_operation_bloc.h"
#include "features/finance/presentation/finance_dialogs.h"
#include "features/finance/presentation/finance_page.h"
#include "features/orders/domain/orders_use_case.h"
#include "features/orders/presentation/order_action_dialogs.h"
#include "features/orders/presentation/orders_dialog.h"
#include "features/payment/presentation/payment_page.h"
#include "features/payment/presentation/widgets/left_of_payment.h"
#include "features/payment/presentation/widgets/right_of_payment.h"
#include "features/printing/data/models/printer_model.h"
#include "features/printing/domain/print_service/print_service.h"
#include "features/product_search/presentation/product_search_dialog.h"
#include "features/product_search/presentation/widgets/searched_products_model.h"
#include "features/report/presentation/report_page.h"
#include "features/report/presentation/widgets/shift_content.h"
#include "features/sell/presentation/pages/sell_page.h"
#include "features/sell/presentation/widgets/calculation_part.h"
#include "features/sell/presentation/widgets/order_list_view.h"
#include "features/shift/presentation/close_shift_page.h"
#include "features/shift/presentation/widgets/shift_keyboard_widget.h"

#include "payment/payment_stage.h"
#include "receipt/receipt_pdf.h"
#include "sweep_till.h"

#include <gtest/gtest.h>

#include <QListView>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// Within a namespace of their own: the sweeps' files may be built as one.
namespace zorv::figures_sweep {
namespace {

using namespace test;

// The figures as worked out here ------------------------------------------------------------

// Whole units grouped by threes with blanks, then the hundredths after a point when there are
// any: 1974689 is "19 746.89", 2000000 "20 000", -525311 "-5 253.11".
QString toTheHundredth(std::int64_t tiyin)
{
    // Negative amounts are written from their magnitude with a leading minus, so -525311 is
    // grouped and padded just as 525311 is and becomes "-5 253.11".
    const bool negative = tiyin < 0;
    const std::int64_t magnitude = negative ? -tiyin : tiyin;
    QString whole = QString::number(magnitude / 100);
    // Blanks go in from the right end, so each insert leaves the places still to the left where
    // they were: "1234567" gets a blank before "567", then before "234", giving "1 234 567"; fewer
    // than four digits get none.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3) {
        whole.insert(at, QLatin1Char(' '));
    }
    QString text = (negative ? QStringLiteral("-") : QString()) + whole;
    // Whole amounts show no point at all (2000000 is "20 000"); otherwise the hundredths always
    // take two digits, so 5 tiyin reads ".05" and 89 reads ".89".
    if (magnitude % 100 != 0) {
        text += QStringLiteral(".%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    }
    return text;
}

// A quantity as typed ("1.235") in thousandths.
std::int64_t thousandthsOf(const QString& quantity)
{
    // A quantity without a point ("1") has one part and no fraction, giving 1000.
    const QStringList parts = quantity.split(QLatin1Char('.'));
    // The fraction is padded with zeros and cut to three digits, so "0.5" reads as 500
    // thousandths, not 5, and "1.235" as 1235; digits past the third are dropped.
    const std::int64_t fraction = parts.size() > 1 ? (parts[1] + "000").left(3).toLongLong() : 0;
    return parts[0].toLongLong() * 1000 + fraction;
}

// A basket line as the test enters it: the stored price and the quantity typed for it.
struct Line {
    std::int64_t price; // tiyin
    const char* quantity; // as the cashier types it in the quantity dialog

    // Price × quantity cut to the tiyin.
    std::int64_t total() const
    {
        // The division by 1000 truncates: 1234567 × 1235 / 1000 is 1524690 (the .245 is lost),
        // 899999 × 500 / 1000 is 449999, and the two sum to the sale's 1974689.
        return price * thousandthsOf(QString::fromLatin1(quantity)) / 1000;
    }
};

// One press of a payment type on the payment screen.
struct Payment {
    const char* typed; // whole units on the keys, "" for nothing
    const char* type; // the payment type's button
    // With nothing typed the row stores the whole remainder, as CashOnlyExact keeps the total
    // 1974689 in cash.
    std::int64_t stored; // the payment the order then keeps, in tiyin
};

// One parameter set of the sweep: the language, the basket, the payments and what the shift and
// the reports must then show.
struct Row {
    const char* name;
    int language;
    std::vector<Line> lines;
    std::vector<Payment> payments; // each of its own type, in the order pressed
    // Always the stored payments less the total: 2000000 less 1974689 gives 25311, and in
    // AHundredth 100 less 1 gives 99.
    std::int64_t change; // tiyin
    std::int64_t startedAmount; // tiyin, the shift's starting cash
    // The index of the basket line whose refund row is checked first, on its own.
    int refundedLine;
    // Sent multiplied by 100, so "12500" must reach the back office as 1250000.
    const char* financeTyped; // whole units typed in both finance dialogs
    // Only pictured rows take screenshots and save the receipt's picture.
    bool pictured = false;
};

// A row by its name in the test's output.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

// The weighed sale of every mix: 1.235 kg at 12 345.67 and 0.5 kg at 8 999.99, 19 746.89 in all.
const std::vector<Line> kWeighedSale = {{1234567, "1.235"}, {899999, "0.5"}};

// Each row keeps paid less change equal to the total, which the test asserts after the payment;
// ThirteenDigits starts at 876543210987600 so that adding the cash 123456789012400 and taking the
// change 55 gives 999999999999945.
const Row kRows[] = {
    {"CashOnlyExact", kSweepUzbek, kWeighedSale, {{"", "Naqt", 1974689}}, 0, 10000000, 0, "12500"},
    {"CashWithChange", kSweepRussian, kWeighedSale, {{"20000", "Naqt", 2000000}}, 25311, 0, 1,
        "12500"},
    {"CardAndCashWithChangeUz", kSweepUzbek, kWeighedSale,
        {{"5000", "Karta", 500000}, {"20000", "Naqt", 2000000}}, 525311, 30000000, 1, "12500",
        true},
    {"CardAndCashWithChangeRu", kSweepRussian, kWeighedSale,
        {{"5000", "Karta", 500000}, {"20000", "Naqt", 2000000}}, 525311, 30000000, 0, "12500",
        true},
    {"CashbackAndCashWithChange", kSweepUzbek, kWeighedSale,
        {{"3000", "Keshbek", 300000}, {"17000", "Naqt", 1700000}}, 25311, 10000000, 1, "300"},
    {"AHundredth", kSweepRussian, {{1, "1"}}, {{"1", "Naqt", 100}}, 99, 0, 0, "1"},
    // Thirteen digits everywhere: the price, the cash, the starting cash and the expected cash
    // (9 999 999 999 999.45), the finance amount.
    {"ThirteenDigits", kSweepUzbek, {{123456789012345, "1"}},
        {{"1234567890124", "Naqt", 123456789012400}}, 55, 876543210987600, 0, "9999999999999"},
    {"AWeighedThousandth", kSweepRussian, {{1234567, "0.001"}}, {{"", "Karta", 1234}}, 0, 0, 0,
        "5"},
};

// The name of the extra payment type seeded with id 20; the cashback rows press its button.
const char* kCashbackType = "Keshbek";

// The records ---------------------------------------------------------------------------------

ProductModel weighed(std::size_t index, std::int64_t price)
{
    // Products are numbered from 1 in basket order, the same keys seed() stores them under, so the
    // product search's row i is compared with the product of key i + 1.
    const auto id = static_cast<std::int64_t>(index) + 1;
    auto kg = std::make_shared<MeasurementUnitModel>();
    kg->name = "kg";
    kg->code = "kg";
    ProductModel p = ProductModel::empty().getMock(id);
    p.id = id;
    p.name = "Go'sht " + std::to_string(id);
    // The barcode depends only on the index, so weighed(i, 0) gives the barcode to scan without
    // knowing the price.
    p.barcode = "4780000" + std::to_string(id);
    p.measurementUnit = kg;
    // The price and stock are set on a copy of the product's store record and the copy is assigned
    // back as a whole.
    ProductStoreModel s = p.productStore;
    s.price = price;
    s.stock = 1000;
    p.productStore = s;
    return p;
}

// The same URL is the stored printer's and the one KeepingPrinter lists, so the receipt goes to
// the listed printer.
constexpr const char* kPrinterUrl = "sweep://receipts";

// Must run inside SweepTill's set-up so that the till starts with an open shift, the row's
// starting cash, the products, every payment type and one printer.
void seed(const Row& row)
{
    // The shift is stored as open already, so the sell level is reached without opening one.
    Pref::setBool(PrefKeys::shift_opened, true);
    Pref::setString(PrefKeys::currentShiftOpenedByWhom, "Employee name ");
    Pref::setInt(PrefKeys::currentShiftStartedAmount, row.startedAmount);
    Pref::setInt(PrefKeys::curents_shift_key, 41);
    Pref::setBool(PrefKeys::askForCount, true);
    for (std::size_t i = 0; i < row.lines.size(); ++i) {
        // Keys 1..n match the ids weighed() gives, so a stored product is found again by key i +
        // 1.
        NuskBoxes::getProducts().put(
            store::Key(static_cast<std::int64_t>(i) + 1), weighed(i, row.lines[i].price));
    }
    // The mock payment types and the cashback type together make the buttons the rows press.
    for (const PaymentTypeModel& type : PaymentTypeModel::empty().getMockList()) {
        NuskBoxes::getPaymentTypes().put(store::Key(type.id), type);
    }
    const PaymentTypeModel cashback {
        20, kCashbackType, ValueLabelModel {"cashback", "Keshbek"}, IconModel {}};
    NuskBoxes::getPaymentTypes().put(store::Key(cashback.id), cashback);
    NuskBoxes::getPrinters().add(
        PrinterModel("Receipts", kPrinterUrl, "Receipts", std::nullopt, std::nullopt, 80));
}

// The one printer the system lists, keeping every document it is given.
class KeepingPrinter final : public PrintService {
public:
    // The PDF bytes of each printed document in the order printed; the test waits until the sale's
    // receipt is the only one.
    QList<QByteArray> documents;

    // One printer whose URL matches the seeded printer.
    QCoro::Task<std::vector<SystemPrinter>> listPrinters() override
    {
        co_return std::vector<SystemPrinter> {{kPrinterUrl, "Receipts"}};
    }
    QCoro::Task<> directPrintPdf(
        SystemPrinter, std::string, PdfPageFormat format, LayoutCallback onLayout) override
    {
        // The layout callback is called with the requested page format and its result is kept, not
        // printed.
        documents << onLayout(format);
        co_return;
    }
};

// Only POSTs count; for "/close" any path ending in it matches, so the shift's close is found
// whatever comes before it.
bool sentTo(const RecordingBackend::Request& request, const std::string& path)
{
    return request.method == "POST"
        && (request.path == path || (path == "/close" && request.path.ends_with(path)));
}

// The last post to the path (to a path ending so, for "/close").
const RecordingBackend::Request* lastPost(
    const RecordingBackend& backOffice, const std::string& path)
{
    // Scans from the newest request back, so the last matching post wins.
    for (auto it = backOffice.requests.rbegin(); it != backOffice.requests.rend(); ++it) {
        if (sentTo(*it, path)) {
            return &*it;
        }
    }
    return nullptr;
}

// Used around a save to assert that exactly one post was added.
std::size_t postsTo(const RecordingBackend& backOffice, const std::string& path)
{
    return static_cast<std::size_t>(std::count_if(backOffice.requests.begin(),
        backOffice.requests.end(), [&](const auto& r) { return sentTo(r, path); }));
}

// Driving the screens ---------------------------------------------------------------------------

// Keys as a hand types them: each a fifth of a second after the one before, so no keypad takes
// them for a scanner's.
void typeByHand(SweepTill& till, const QString& text)
{
    // Only digits and the point are mapped; Qt's digit keys are consecutive, so Key_0 + digitValue
    // gives the key for each digit.
    for (const QChar c : text) {
        // The till's own clock is moved on 200 ms and pending events run before each key, so
        // timers see the gap a human hand leaves.
        till->clock().advance(std::chrono::milliseconds(200));
        drainEvents();
        till->key(c == QLatin1Char('.') ? Qt::Key_Period
                                        : static_cast<Qt::Key>(Qt::Key_0 + c.digitValue()));
    }
    till.settle();
}

// A barcode as a scanner sends it: its digits and Enter at once.
void scan(SweepTill& till, const std::string& barcode)
{
    // All the digits go in with no clock advance between them, and Return follows at once.
    till->typeDigits(QString::fromStdString(barcode));
    till->key(Qt::Key_Return);
    till.settle();
}

// Uzbek text for kSweepUzbek; any other language gets the Russian text.
QString label(int language, const char* uz, const char* ru)
{
    return QString::fromUtf8(language == kSweepUzbek ? uz : ru);
}

// From the access screen's menu through the PIN to the level's screen.
void enter(SweepTill& till, AccessLevelEnum level)
{
    // Waits until the access page is on top and shows the level's entry, since it may still be
    // building after a navigation.
    till->waitFor("the access menu", [&] {
        return till->topIs(QStringLiteral("AccessLevelPage"))
            && till->find(AccessLevel::nameFor(level));
    });
    till->click(AccessLevel::nameFor(level));
    till->need(QStringLiteral("PinCodeLevel"));
    // The PIN is typed by hand, with the 200 ms gaps, on the PIN screen.
    typeByHand(till, QString::fromStdString(accessPin()));
}

// The labels of the orders dialog's detail pane, in their order.
QStringList shownFacts(OrdersDialog* dialog)
{
    // A missing "orderFacts" frame gives an empty list, which no check of a non-empty run passes.
    QStringList texts;
    auto* facts = dialog->findChild<QFrame*>(QStringLiteral("orderFacts"));
    for (auto* l : facts ? facts->findChildren<QLabel*>() : QList<QLabel*> {}) {
        texts << l->text();
    }
    return texts;
}

// Whether wanted occurs as one contiguous run in texts: ["a", "b", "c"] holds ["b", "c"] but not
// ["a", "c"]; an empty wanted always holds.
bool holdsInOrder(const QStringList& texts, const QStringList& wanted)
{
    for (qsizetype at = 0; at + wanted.size() <= texts.size(); ++at) {
        if (texts.mid(at, wanted.size()) == wanted) {
            return true;
        }
    }
    return false;
}

// The texts of a row of cell labels, left to right, for comparing a row with a list at once.
QStringList cellTexts(const std::vector<QLabel*>& cells)
{
    QStringList texts;
    for (const QLabel* cell : cells) {
        texts << cell->text();
    }
    return texts;
}

// The figures of the stored sales, by the kind of each payment.
struct Ledger {
    // Each is a sum in tiyin over every stored order.
    std::int64_t cash = 0;
    std::int64_t card = 0;
    std::int64_t cashback = 0;
    std::int64_t change = 0;
    std::int64_t total = 0;
};

// Payments of type "cash" and "card" are summed apart and any other type counts as cashback;
// change and totals come from each order's own fields.
Ledger ledgerOfStoredSales()
{
    Ledger l;
    for (const OrderModel& order : NuskBoxes::getOrders().values()) {
        for (const OrderPaymentTypeModel& p : order.payments) {
            (p.type == "cash" ? l.cash : p.type == "card" ? l.card : l.cashback) += p.amount;
        }
        l.change += order.changeAmount;
        l.total += order.totalPrice;
    }
    return l;
}

// Parameterised by the whole row; PrintTo names it in failures.
class FiguresSweep : public ::testing::TestWithParam<Row> { };

TEST_P(FiguresSweep, EveryScreenShowsTheStoredFiguresToTheHundredth)
{
    // The row decides the language; the printer and back office are scoped to this test so every
    // document and request it makes is kept.
    const Row& row = GetParam();
    const int language = row.language;
    KeepingPrinter printer;
    ScopedPrintService scopedPrinter(printer);
    RecordingBackend backOffice;
    ScopedApiBackend scopedBackOffice(backOffice);
    SweepTill till(language, [&] { seed(row); });
    // Screenshots are named "figures_" plus the step and taken only for pictured rows.
    const auto shot = [&](const char* what) {
        if (row.pictured) {
            till.shot(QStringLiteral("figures_%1").arg(QLatin1String(what)));
        }
    };

    // The basket: each weighed line through the quantity dialog.
    enter(till, AccessLevelEnum::sell);
    till->waitFor("the sell screen", [&] { return till->topIs(QStringLiteral("SellPage")); });
    auto* sell = topAs<SellPage>(till);
    ASSERT_NE(sell, nullptr);
    std::int64_t total = 0;
    // Each line is scanned, then its quantity is typed in the quantity dialog; the running total
    // adds the truncated line totals, as the order stores them.
    for (std::size_t i = 0; i < row.lines.size(); ++i) {
        scan(till, weighed(i, 0).barcode);
        till->waitFor("the quantity dialog",
            [&] { return till->topIs(QStringLiteral("OperationOnProductDialog")); });
        typeByHand(till, QString::fromLatin1(row.lines[i].quantity));
        // Return comes 200 ms after the last digit so the keypad does not take the whole entry for
        // a scan.
        till->clock().advance(std::chrono::milliseconds(200));
        till->key(Qt::Key_Return);
        // The next line is scanned only once this one is in the basket, checked by the basket's
        // row count reaching i + 1.
        till->waitFor("the line in the basket", [&] {
            return till->topIs(QStringLiteral("SellPage"))
                && sell->orderList()->model()->rowCount() == static_cast<int>(i) + 1;
        });
        total += row.lines[i].total();
    }
    till.settle();
    const OrderListModel* basket = sell->orderList()->model();
    for (std::size_t i = 0; i < row.lines.size(); ++i) {
        const QModelIndex line = basket->index(static_cast<int>(i));
        EXPECT_EQ(
            line.data(OrderListModel::priceRole).toString(), toTheHundredth(row.lines[i].price))
            << "the basket's price of line " << i + 1;
        EXPECT_EQ(
            line.data(OrderListModel::sumRole).toString(), toTheHundredth(row.lines[i].total()))
            << "the basket's sum of line " << i + 1;
    }
    // With no discounts both totals are the basket's sum, "19 746.89" for the weighed sale.
    EXPECT_EQ(sell->calculation()->totalText(), toTheHundredth(total)) << "Summa";
    EXPECT_EQ(sell->calculation()->jamiText(), toTheHundredth(total)) << "Jami";
    shot("basket");

    // The payment screen, step by step.
    till->key(Qt::Key_F5);
    till->waitFor("the payment screen", [&] { return till->topIs(QStringLiteral("PaymentPage")); });
    auto* payment = topAs<PaymentPage>(till);
    ASSERT_NE(payment, nullptr);
    LeftOfPayment* left = payment->left();
    // Before any payment the remainder is the whole total.
    EXPECT_EQ(left->totalValue(), toTheHundredth(total)) << "To'lash is the basket's total";
    EXPECT_EQ(left->remainderAmount(), toTheHundredth(total)) << "nothing paid yet";
    std::int64_t paid = 0;
    std::int64_t card = 0;
    // Each payment is typed and its type pressed; after each the left pane must show the running
    // remainder, paid and card figures.
    for (const Payment& step : row.payments) {
        typeByHand(till, QString::fromLatin1(step.typed));
        till->click(payment->right()->paymentTypeButton(QString::fromLatin1(step.type)));
        till.settle();
        paid += step.stored;
        // Every payment but cash is added to the card figure, so a cashback payment counts there
        // too.
        if (QLatin1String(step.type) != QLatin1String("Naqt")) {
            card += step.stored;
        }
        SCOPED_TRACE(std::string("after ") + step.type);
        EXPECT_EQ(left->remainderAmount(), toTheHundredth(total - paid));
        // A negative remainder is the change: in CashWithChange 1974689 less 2000000 shows
        // "-253.11" under the change label, otherwise the label for what is left.
        EXPECT_EQ(left->remainderLabel(),
            total - paid < 0 ? label(language, "Qaytim", "Сдача")
                             : label(language, "Qoldi", "Осталось"));
        EXPECT_EQ(left->paidValue(), toTheHundredth(paid));
        EXPECT_EQ(left->cardValue(), toTheHundredth(card));
        EXPECT_EQ(left->totalValue(), toTheHundredth(total));
    }
    // One row per payment, each named by its type and stored amount, e.g. "Karta 5 000".
    ASSERT_EQ(left->rows().size(), static_cast<int>(row.payments.size()));
    for (std::size_t i = 0; i < row.payments.size(); ++i) {
        EXPECT_EQ(left->rows()[static_cast<int>(i)]->accessibleName(),
            QString::fromLatin1(row.payments[i].type) + QLatin1Char(' ')
                + toTheHundredth(row.payments[i].stored));
    }
    shot("payment");
    // Return ends the payment; the sale is done once the sell screen is back and the receipt has
    // been printed.
    till->key(Qt::Key_Return);
    till->waitFor("the sell screen after the payment",
        [&] { return till->topIs(QStringLiteral("SellPage")) && printer.documents.size() == 1; });

    // The stored sale is the one worked out here; the payment screen told it.
    ASSERT_EQ(NuskBoxes::getOrders().length(), 1u);
    const OrderModel order = *NuskBoxes::getOrders().values().begin();
    EXPECT_EQ(order.totalPrice, total);
    ASSERT_EQ(order.items.size(), row.lines.size());
    for (std::size_t i = 0; i < row.lines.size(); ++i) {
        EXPECT_EQ(order.items[i].price, row.lines[i].price);
        EXPECT_EQ(order.items[i].totalPrice, row.lines[i].total());
    }
    ASSERT_EQ(order.payments.size(), row.payments.size());
    for (std::size_t i = 0; i < row.payments.size(); ++i) {
        EXPECT_EQ(order.payments[i].name, row.payments[i].type);
        EXPECT_EQ(order.payments[i].amount, row.payments[i].stored);
    }
    EXPECT_EQ(order.changeAmount, row.change);
    // The stored change is checked against the identity as well as the row's figure.
    EXPECT_EQ(paid - order.changeAmount, order.totalPrice) << "what was taken less the change";

    // The receipt's text, read from its PDF.
    const ReadPdf receipt = readPdf(printer.documents.front());
    // The receipt is checked by line endings only, so whatever text precedes a figure on the line
    // is not compared.
    const QStringList printed = textLines(receipt.layoutText);
    const auto printedLine = [&](const QString& end) {
        for (const QString& line : printed) {
            if (line.endsWith(end)) {
                return true;
            }
        }
        return false;
    };
    for (const OrderItemModel& item : order.items) {
        // The line's index is taken from its place in order.items, to pair it with the quantity as
        // typed: "1.235*12 345.67 = 15 246.90".
        const QString line = QString::fromLatin1(row.lines[&item - order.items.data()].quantity)
            + QStringLiteral("*") + toTheHundredth(item.price) + QStringLiteral(" = ")
            + toTheHundredth(item.totalPrice);
        EXPECT_TRUE(printedLine(line)) << line.toStdString() << "\n"
                                       << receipt.layoutText.toStdString();
    }
    EXPECT_TRUE(printedLine(QStringLiteral("HAMMASI ") + toTheHundredth(order.totalPrice)))
        << receipt.layoutText.toStdString();
    for (const OrderPaymentTypeModel& p : order.payments) {
        EXPECT_TRUE(printedLine(
            QString::fromStdString(p.name) + QLatin1Char(' ') + toTheHundredth(p.amount)))
            << p.name << "\n"
            << receipt.layoutText.toStdString();
    }
    if (row.pictured) {
        savePdfPicture(printer.documents.front(),
            QStringLiteral("sweep_figures_receipt_%1").arg(sweepLanguageName(language)));
    }

    // The product search lists each product at its stored price.
    till->key(Qt::Key_S, Qt::ControlModifier);
    till->waitFor(
        "the product search", [&] { return till->topIs(QStringLiteral("ProductSearchDialog")); });
    auto* search = topAs<ProductSearchDialog>(till);
    ASSERT_NE(search, nullptr);
    QTest::keyClicks(search->field(), QStringLiteral("go'sht"));
    till.settle();
    const QAbstractItemModel* found = search->list()->model();
    ASSERT_EQ(found->rowCount(), static_cast<int>(row.lines.size()));
    for (int i = 0; i < found->rowCount(); ++i) {
        const ProductModel stored = *NuskBoxes::getProducts().get(store::Key(std::int64_t {i + 1}));
        EXPECT_EQ(found->index(i, 0).data(SearchedProductsModel::priceRole).toString(),
            toTheHundredth(stored.productStore.price));
    }
    shot("product_search");
    // If Escape leaves the search open, its route is popped so the next step starts from the sell
    // screen.
    till->key(Qt::Key_Escape);
    till.settle();
    if (!till->topIs(QStringLiteral("SellPage"))) {
        ASSERT_TRUE(AppNavigation::popRoute(search));
        till.settle();
    }

    // The orders dialog shows the stored sale, and its refund dialog each line.
    till->click(QStringLiteral("menu"));
    till->need(QStringLiteral("SellPageDrawer"));
    till->clickText(label(language, "Cheklar", "Чеки"));
    till->waitFor("the orders dialog", [&] { return topAs<OrdersDialog>(till) != nullptr; });
    auto* orders = topAs<OrdersDialog>(till);
    till.settle();
    ASSERT_NE(orders->shownNumber(), nullptr);
    EXPECT_EQ(orders->shownNumber()->text(), QString::fromStdString(order.externalId));
    // The facts must read as one run: the total, then each payment by name, then the change only
    // when there is any.
    QStringList money = {label(language, "Jami:", "Итого:"), toTheHundredth(order.totalPrice)};
    for (const OrderPaymentTypeModel& p : order.payments) {
        money << QString::fromStdString(p.name) + QLatin1Char(':') << toTheHundredth(p.amount);
    }
    if (order.changeAmount > 0) {
        money << label(language, "Sdacha:", "Сдача:") << toTheHundredth(order.changeAmount);
    }
    EXPECT_TRUE(holdsInOrder(shownFacts(orders), money))
        << shownFacts(orders).join(" | ").toStdString();
    // The orders dialog's row is name, price, typed quantity, discount and sum; the refund
    // dialog's has two empty cells where the discount is.
    const auto lineCells = [&](std::size_t i, bool refund) {
        const OrderItemModel& item = order.items[i];
        QStringList cells = {QString::fromStdString(item.productName), toTheHundredth(item.price),
            QString::fromLatin1(row.lines[i].quantity)};
        if (refund) {
            cells << QString() << QString();
        } else {
            cells << toTheHundredth(item.totalDiscount);
        }
        cells << toTheHundredth(item.totalPrice);
        return cells;
    };
    ASSERT_EQ(orders->lineCells().size(), order.items.size());
    for (std::size_t i = 0; i < order.items.size(); ++i) {
        EXPECT_EQ(cellTexts(orders->lineCells()[i]), lineCells(i, false)) << "line " << i + 1;
    }
    shot("orders");
    ASSERT_NE(orders->refundButton(), nullptr);
    till->click(orders->refundButton()->tap());
    till.settle();
    auto* refund = topAs<RefundDialog>(till);
    ASSERT_NE(refund, nullptr);
    ASSERT_EQ(refund->rows().size(), order.items.size());
    // The row's chosen line is compared alone first, so its failure names it, then every line is
    // compared.
    const auto refunded = static_cast<std::size_t>(row.refundedLine);
    EXPECT_EQ(cellTexts(refund->rows()[refunded]), lineCells(refunded, true))
        << "the line to refund reads as the orders dialog behind it";
    for (std::size_t i = 0; i < order.items.size(); ++i) {
        EXPECT_EQ(cellTexts(refund->rows()[i]), lineCells(i, true)) << "line " << i + 1;
    }
    shot("refund");
    // Saving may open a payments dialog; it is popped with the refund dialog, and the stored order
    // must then be just as before.
    till->click(refund->saveButton()->tap());
    till.settle();
    if (auto* save = topAs<PaymentsSaveDialog>(till)) {
        ASSERT_TRUE(AppNavigation::popRoute(save));
        till.settle();
    }
    ASSERT_TRUE(AppNavigation::popRoute(refund));
    till.settle();
    const OrderModel afterRefund = *NuskBoxes::getOrders().values().begin();
    EXPECT_EQ(afterRefund.items, order.items) << "the refund dialog keeps nothing";
    EXPECT_EQ(afterRefund.payments, order.payments);
    EXPECT_EQ(afterRefund.changeAmount, order.changeAmount);
    ASSERT_TRUE(AppNavigation::popRoute(orders));
    till.settle();
    // Pops whatever routes remain until the sell screen is on top or nothing more can be popped.
    while (!till->topIs(QStringLiteral("SellPage")) && AppNavigation::popRoute(till->top())) {
        till.settle();
    }

    // The finance dialogs send what was typed, in hundredths.
    const QString financeTyped = QString::fromLatin1(row.financeTyped);
    // Whole units times 100: "300" must be sent as 30000.
    const std::int64_t financeSent = financeTyped.toLongLong() * 100;
    till->click(QStringLiteral("menu"));
    till->need(QStringLiteral("SellPageDrawer"));
    till->clickText(label(language, "Moliya", "Финансы"));
    till->waitFor("the finance page", [&] { return till->topIs(QStringLiteral("FinancePage")); });
    auto* finance = topAs<FinancePage>(till);
    ASSERT_NE(finance, nullptr);
    // The income dialog comes first, then the outgoing one; each is found by its type, since the
    // top widget is one or the other.
    for (const bool income : {true, false}) {
        SCOPED_TRACE(income ? "income" : "outgoing");
        till->click(income ? finance->incomeButton() : finance->outcomeButton());
        till.settle();
        QWidget* dialog = till->top();
        QLineEdit* field = nullptr;
        AppButton* save = nullptr;
        if (auto* in = qobject_cast<IncomeActionDialog*>(dialog)) {
            field = in->amountField();
            save = in->saveButton();
        } else if (auto* out = qobject_cast<OutputProductsFinanceDialog*>(dialog)) {
            field = out->amountField();
            save = out->saveButton();
        }
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field, financeTyped);
        till.settle();
        // The income field groups the digits as typed ("12500" shows "12 500"); the outgoing field
        // shows them as typed.
        if (income) {
            QString grouped = financeTyped;
            for (qsizetype at = grouped.size() - 3; at > 0; at -= 3) {
                grouped.insert(at, QLatin1Char(' '));
            }
            EXPECT_EQ(field->text(), grouped);
            shot("finance_income");
        } else {
            EXPECT_EQ(field->text(), financeTyped);
        }
        // Counting before and after proves the save sent one post, and the last such post carries
        // the amount.
        const std::size_t before = postsTo(backOffice, CreateOperationUseCase::path);
        till->click(save->tap());
        till.settle();
        const auto* sent = lastPost(backOffice, CreateOperationUseCase::path);
        ASSERT_EQ(postsTo(backOffice, CreateOperationUseCase::path), before + 1);
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(sent->body["amount"], financeSent) << "typed in whole units, sent in hundredths";
        ASSERT_TRUE(AppNavigation::popRoute(dialog));
        till.settle();
    }
    ASSERT_TRUE(AppNavigation::popRoute(finance));
    till.settle();

    // The X and the Z report total the stored sales, and the shop's identities hold.
    till->waitFor("the sale uploaded", [] {
        for (const OrderModel& o : NuskBoxes::getOrders().values()) {
            if (!o.isUploaded) {
                return false;
            }
        }
        return true;
    });
    const Ledger ledger = ledgerOfStoredSales();
    // CardAndCashWithChangeUz: 30000000 starting cash plus 2000000 cash less 525311 change gives
    // 31474689, shown as "314 746.89"; the whole change is taken from the cash even when card paid
    // part.
    const std::int64_t expectedCash = row.startedAmount + ledger.cash - ledger.change;
    EXPECT_EQ(ledger.total, ledger.cash + ledger.card + ledger.cashback - ledger.change)
        << "the sales are what was taken less the change";
    for (const AccessLevelEnum level : {AccessLevelEnum::x, AccessLevelEnum::z}) {
        SCOPED_TRACE(level == AccessLevelEnum::x ? "X report" : "Z report");
        // After the finance page the screen may be the sell screen with its lock button or the
        // access page; the lock is pressed only in the first case.
        till->waitFor("the lock button or the menu", [&] {
            return till->find(QStringLiteral("accessLevel"))
                || till->topIs(QStringLiteral("AccessLevelPage"));
        });
        if (!till->topIs(QStringLiteral("AccessLevelPage"))) {
            till->click(QStringLiteral("accessLevel"));
        }
        enter(till, level);
        till->waitFor("the report", [&] { return till->topIs(QStringLiteral("ReportPage")); });
        auto* report = topAs<ReportPage>(till);
        ASSERT_NE(report, nullptr);
        till.settle();
        const ShiftContent* content = report->content();
        // Each numbered row of the shift content must show its ledger figure; rows 4 and 14 both
        // show the cash and rows 5 and 12 both the change.
        const std::map<int, std::int64_t> figures = {
            {3, row.startedAmount},
            {4, ledger.cash},
            {5, ledger.change},
            {9, expectedCash},
            {11, ledger.total},
            {12, ledger.change},
            {14, ledger.cash},
            {15, ledger.card},
            {16, ledger.cashback},
        };
        for (const auto& [number, tiyin] : figures) {
            EXPECT_EQ(content->row(number)->value(), toTheHundredth(tiyin)) << "row " << number;
        }
        shot(level == AccessLevelEnum::x ? "x_report" : "z_report");
        // Only the X report is left by its back button; the Z report stays open for the shift's
        // close.
        if (level == AccessLevelEnum::x) {
            till->click(report->backToButton());
            till.settle();
        }
    }

    // The shift's close: the counted cash shown as typed and sent in hundredths.
    auto* report = topAs<ReportPage>(till);
    ASSERT_NE(report, nullptr);
    till->click(report->closeShiftButton()->tap());
    till->waitFor("the close page", [&] { return till->topIs(QStringLiteral("CloseShiftPage")); });
    auto* close = topAs<CloseShiftPage>(till);
    // Only whole units can be typed, so the hundredths are dropped: 31474689 is typed as "314746",
    // shown as "314 746".
    const QString counted = QString::number(expectedCash / 100);
    till->typeDigits(counted, ShiftKeyboardWidget::kGuardMs);
    till.settle();
    QString groupedCount = counted;
    for (qsizetype at = groupedCount.size() - 3; at > 0; at -= 3) {
        groupedCount.insert(at, QLatin1Char(' '));
    }
    EXPECT_EQ(close->display()->shownAmount(), groupedCount);
    shot("close_shift");
    till->click(close->closeButton()->tap());
    till->waitFor(
        "the access screen", [&] { return till->topIs(QStringLiteral("AccessLevelPage")); });
    const auto* closed = lastPost(backOffice, "/close");
    ASSERT_NE(closed, nullptr);
    // The close sends the typed whole units in hundredths, so 31474689 goes as 31474600 and
    // ThirteenDigits' 999999999999945 as 999999999999900.
    EXPECT_EQ(closed->body["actual_cash_amount"], expectedCash / 100 * 100);
    const auto* uploaded = lastPost(backOffice, OrdersUseCase::uploadPath);
    ASSERT_NE(uploaded, nullptr);
    ASSERT_TRUE(uploaded->body.is_array() && !uploaded->body.empty());
    // The uploaded sale and each of its payments carry the stored tiyin figures unchanged.
    EXPECT_EQ(uploaded->body[0]["total_price"], order.totalPrice) << "the upload is in hundredths";
    const Json& uploadedPayments = uploaded->body[0]["payments"];
    ASSERT_EQ(uploadedPayments.size(), order.payments.size());
    for (std::size_t i = 0; i < order.payments.size(); ++i) {
        EXPECT_EQ(uploadedPayments[i]["amount"], order.payments[i].amount);
    }
}

// Each test is named by its row's name.
INSTANTIATE_TEST_SUITE_P(Rows, FiguresSweep, ::testing::ValuesIn(kRows),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorv::figures_sweep

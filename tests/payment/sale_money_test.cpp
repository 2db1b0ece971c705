// The money of fractional baskets through the real payment controller: the stored order's
// lines add up to its total, the sell screen, the payment controller and the X and Z reports
// count the same total, and the receipt's printed lines and taxes add up to its printed totals.
#include "features/common/data/models/money.h"
#include "features/common/presentation/dialogs/widget_dialogs.h"
#include "features/payment/presentation/bloc/payment_bloc.h"
#include "features/printing/data/models/printer_model.h"
#include "features/printing/domain/print_service/print_service.h"
#include "features/report/presentation/bloc/report_bloc.h"
#include "features/sell/data/models/sell_state.h"
#include "features/sell/domain/basket_reader.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/format/num_extensions.h"

#include "payment_stage.h"
#include "receipt/receipt_pdf.h"
#include "shell/navigator_stage.h"
#include "shell/wait_until.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace zorv {
namespace {

// Lists one receipt printer and keeps the documents it is given instead of printing them.
class KeptReceipts final : public PrintService {
public:
    static constexpr const char* url = "ipp://till.test/printers/receipt";
    QList<QByteArray> documents;

    QCoro::Task<std::vector<SystemPrinter>> listPrinters() override
    {
        co_return std::vector<SystemPrinter> {SystemPrinter {.url = url, .name = "receipt"}};
    }
    QCoro::Task<> directPrintPdf(
        SystemPrinter, std::string, PdfPageFormat format, LayoutCallback onLayout) override
    {
        documents << onLayout(format);
        co_return;
    }
};

// One basket line: a price in tiyin and the quantity as the cashier typed it.
struct Line {
    std::int64_t price;
    const char* quantity;
    std::int64_t taxPercent = 12;
};

// The quantity's thousandths, read from its decimal text without floating point.
std::int64_t thousandthsOf(const QString& quantity)
{
    const QStringList parts = quantity.split('.');
    const QString fraction = (parts.value(1) + "000").left(3);
    return parts[0].toLongLong() * 1000 + fraction.toLongLong();
}

// price × quantity in thousandths of a tiyin, exactly.
std::int64_t exactMilliTiyin(const Line& line)
{
    return line.price * thousandthsOf(QString::fromLatin1(line.quantity));
}

// An amount as the receipt prints it: the whole units grouped in threes by blanks, and the
// hundredths after a point when there are any, so the printed figures add up to the tiyin.
QString printed(std::int64_t tiyin)
{
    const std::int64_t magnitude = tiyin < 0 ? -tiyin : tiyin;
    QString whole = QString::number(magnitude / 100);
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3) {
        whole.insert(at, QLatin1Char(' '));
    }
    QString text = (tiyin < 0 ? QStringLiteral("-") : QString()) + whole;
    if (magnitude % 100 != 0) {
        text += QStringLiteral(".%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    }
    return text;
}

// A printed amount back in tiyin.
std::int64_t tiyinOf(QString text)
{
    text.remove(QLatin1Char(' '));
    const QStringList parts = text.split(QLatin1Char('.'));
    const std::int64_t whole = parts[0].toLongLong();
    const std::int64_t hundredths = parts.size() > 1 ? (parts[1] + "0").left(2).toLongLong() : 0;
    return whole * 100 + (text.startsWith(QLatin1Char('-')) ? -hundredths : hundredths);
}

class SaleMoneyTest : public ::testing::Test {
protected:
    SaleMoneyTest()
    {
        NuskBoxes::getPrinters().add(PrinterModel("receipt", KeptReceipts::url, "", "", "", 80));
    }

    test::AllBoxesStage boxes;
    test::NavigatorStage stage;
    KeptReceipts receipts;
    ScopedPrintService scoped {receipts};
};

TEST_F(SaleMoneyTest, FractionalLinesAddUpToTheTotalOnEveryScreenAndRecord)
{
    const struct {
        const char* name;
        std::vector<Line> lines;
    } cases[] = {
        {"0.171 kg at 12 345.00 is 211 099.5 tiyin", {{1234500, "0.171"}}},
        {"2 999 tiyin x 0.5 is 1 499.5 tiyin", {{2999, "0.5"}}},
        {"two such halves", {{2999, "0.5"}, {2999, "0.5"}}},
        {"a kilogram in two cuts", {{1234500, "0.171"}, {1234500, "0.829"}}},
        {"weighed and counted lines",
            {{1000001, "0.333"}, {999, "1.5", 15}, {12345, "2.25", 0}, {1250000, "3"}}},
        {"three weighed cuts whose whole units fall short of the total",
            {{123456, "0.25"}, {99999, "0.333", 15}, {2999, "0.5"}}},
    };
    const PaymentTypeModel cash {.id = 0, .name = "Naqt", .kind = {"cash", "Naqt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NuskBoxes::getOrders().clear();
        receipts.documents.clear();

        PaymentBasket::Lines lines;
        Basket basket;
        std::int64_t total = 0;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            ProductModel product;
            product.id = static_cast<std::int64_t>(i) + 1;
            product.name = "Mahsulot " + std::to_string(i + 1);
            product.productStore.price = c.lines[i].price;
            product.tax.percent = static_cast<double>(c.lines[i].taxPercent);
            const Number quantity = QString::fromLatin1(c.lines[i].quantity).contains('.')
                ? Number(QString::fromLatin1(c.lines[i].quantity).toDouble())
                : Number(std::int64_t {QString::fromLatin1(c.lines[i].quantity).toLongLong()});
            NuskBoxes::getProducts().put(product.id, product);
            lines.emplace_back(product, quantity);
            basket.set(product.id, quantity);
            total += exactMilliTiyin(c.lines[i]) / 1000;
        }

        // The sell screen shows the total as the receipt prints it.
        SellState sell;
        sell.currentTab.id = 5;
        sell.currentTab.basket = basket;
        sell.tabs = {sell.currentTab};
        EXPECT_EQ(BasketReader::total(sell), total);
        EXPECT_EQ(QString::fromStdString(BasketReader::getTotal(sell)), printed(total));

        auto bloc = std::make_shared<PaymentBloc>(std::nullopt,
            std::make_shared<WidgetDialogs>([this] { return &stage.window(); }),
            QDateTime(QDate(2024, 3, 5), QTime(9, 0)), lines);
        EXPECT_EQ(bloc->state().getTotalAmount(), total);
        bloc->add(PaymentTypePressedEvent {cash}); // nothing typed: cash takes what is due
        EXPECT_EQ(bloc->state().getMustPay(), 0);
        bool completed = false;
        bloc->add(PaymentCompleteEvent {[&] { completed = true; }});
        ASSERT_TRUE(test::waitUntil([&] { return completed; }));

        const auto orders = NuskBoxes::getOrders().values().toList();
        ASSERT_EQ(orders.size(), 1u);
        const OrderModel& order = orders[0];
        EXPECT_EQ(order.totalPrice, total);
        ASSERT_EQ(order.items.size(), c.lines.size());
        std::int64_t sumOfLines = 0;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const std::int64_t exact = exactMilliTiyin(c.lines[i]);
            const std::int64_t stored = order.items[i].totalPrice;
            EXPECT_GE(stored * 1000, exact - 999) << "line " << i << " within a tiyin";
            EXPECT_LE(stored * 1000, exact) << "line " << i;
            sumOfLines += stored;
        }
        EXPECT_EQ(sumOfLines, order.totalPrice);
        ASSERT_EQ(order.payments.size(), 1u);
        EXPECT_EQ(order.payments[0].amount, total);
        EXPECT_EQ(order.changeAmount, 0);

        // The receipt prints each stored line and the total they make, to the hundredth, so
        // that the line totals and the taxes a customer reads add up to the totals under them.
        ASSERT_EQ(receipts.documents.size(), 1);
        const QStringList page = test::textLines(test::readPdf(receipts.documents[0]).layoutText);
        const auto shows = [&](const QString& line) {
            EXPECT_TRUE(page.contains(line)) << line.toStdString() << "\n"
                                             << page.join('\n').toStdString();
        };
        std::int64_t taxes = 0;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            shows(QString::fromLatin1(c.lines[i].quantity) + "*" + printed(c.lines[i].price) + " = "
                + printed(order.items[i].totalPrice));
            // price × percent ÷ (percent + 100) × quantity, cut to the tiyin.
            const std::int64_t percent = c.lines[i].taxPercent;
            const std::int64_t tax = static_cast<std::int64_t>(static_cast<Int128>(c.lines[i].price)
                * percent * thousandthsOf(QString::fromLatin1(c.lines[i].quantity))
                / ((percent + 100) * 1000));
            shows("sh.j qqs " + QString::number(percent) + "% " + printed(tax));
            taxes += tax;
        }
        shows("HAMMASI " + printed(total));
        shows("shu jumladan qqs " + printed(taxes));
        std::int64_t sumOfPrintedLines = 0;
        std::int64_t sumOfPrintedTaxes = 0;
        std::int64_t printedTotal = -1;
        std::int64_t printedTax = -1;
        for (const QString& line : page) {
            if (line.contains(QLatin1Char('*')) && line.contains(QLatin1String(" = "))) {
                sumOfPrintedLines += tiyinOf(line.section(QLatin1String(" = "), 1));
            } else if (line.startsWith(QLatin1String("sh.j qqs "))) {
                sumOfPrintedTaxes += tiyinOf(line.section(QLatin1Char(' '), 3));
            } else if (line.startsWith(QLatin1String("HAMMASI "))) {
                printedTotal = tiyinOf(line.mid(8));
            } else if (line.startsWith(QLatin1String("shu jumladan qqs "))) {
                printedTax = tiyinOf(line.mid(17));
            }
        }
        if (c.lines.size() == 3) {
            test::savePdfPicture(receipts.documents[0], QStringLiteral("receipt_fraction_80mm"));
        }
        EXPECT_EQ(sumOfPrintedLines, printedTotal) << page.join('\n').toStdString();
        EXPECT_EQ(sumOfPrintedTaxes, printedTax) << page.join('\n').toStdString();

        // The X and Z reports total the same sale.
        for (const ReportType type : {ReportType::xReport, ReportType::zReport}) {
            const ReportState report = ReportBloc::currentShiftInfo(type);
            EXPECT_EQ(report.totalAmount, total);
            EXPECT_EQ(report.cashAmount, total);
            EXPECT_EQ(report.changeAmount, 0);
        }
        bloc->close();
    }
}

} // namespace
} // namespace zorv

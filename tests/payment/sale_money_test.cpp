// The money of fractional baskets through the real payment controller: the stored order's
// lines add up to its total, and the sell screen, the payment screen, the receipt and the X and
// Z reports all show the same figures.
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

QString grouped(std::int64_t tiyin)
{
    return QString::fromStdString(toSumThousandsSeparated(tiyin));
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
            {{1000001, "0.333"}, {999, "1.5"}, {12345, "2.25"}, {1250000, "3"}}},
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
            const Number quantity = QString::fromLatin1(c.lines[i].quantity).contains('.')
                ? Number(QString::fromLatin1(c.lines[i].quantity).toDouble())
                : Number(std::int64_t {QString::fromLatin1(c.lines[i].quantity).toLongLong()});
            NuskBoxes::getProducts().put(product.id, product);
            lines.emplace_back(product, quantity);
            basket.set(product.id, quantity);
            total += exactMilliTiyin(c.lines[i]) / 1000;
        }

        // The sell screen shows the same total as the payment screen will.
        SellState sell;
        sell.currentTab.id = 5;
        sell.currentTab.basket = basket;
        sell.tabs = {sell.currentTab};
        EXPECT_EQ(BasketReader::getTotal(sell), total / 100);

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

        // The receipt prints each stored line and the total they make.
        ASSERT_EQ(receipts.documents.size(), 1);
        const QStringList printed
            = test::textLines(test::readPdf(receipts.documents[0]).layoutText);
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const QString row = QString::fromLatin1(c.lines[i].quantity) + "*"
                + grouped(c.lines[i].price) + " = " + grouped(order.items[i].totalPrice);
            EXPECT_TRUE(printed.contains(row)) << row.toStdString() << "\n"
                                               << printed.join('\n').toStdString();
        }
        const QString hammasi = "HAMMASI " + grouped(total);
        EXPECT_TRUE(printed.contains(hammasi)) << hammasi.toStdString() << "\n"
                                               << printed.join('\n').toStdString();

        // The X and Z reports total the same sale.
        for (const ReportType type : {ReportType::xReport, ReportType::zReport}) {
            const ReportState report = ReportBloc::currentShiftInfo(type);
            EXPECT_EQ(report.totalAmount, total / 100);
            EXPECT_EQ(report.cashAmount, total / 100);
            EXPECT_EQ(report.changeAmount, 0);
        }
        bloc->close();
    }
}

} // namespace
} // namespace zorv

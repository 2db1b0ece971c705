// The receipt document, read back from its own PDF bytes with the poppler tools.
#include "features/printing/domain/print_service/pdf_page_format.h"
#include "features/printing/domain/sell_receipt.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "utils/time/manual_clock.h"

#include "receipt_pdf.h"
#include "receipt_stage.h"
#include "sale_samples.h"
#include "support/build_folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace zorv {
namespace {

// Points per millimetre; an 80 mm page is 226.77 points wide.
constexpr double mm = PdfPageFormat::mm;

// The example sale: 2 × 12 500 with 12 % tax, paid 30 000 in cash.
OrderModel exampleOrder()
{
    OrderModel order;
    order.externalId = "ZV-0001";
    order.type = ValueLabelModel {"sale", ""};
    // Only the date part of this appears on the receipt, day first. The time on the seller line
    // comes from the clock.
    order.createdAt = "2024-05-01 09:05:07.250";
    // Prices are in hundredths: 1250000 prints as 12 500, and the payment of 3000000 as 30 000.
    // The 12 % tax is included in the price: 25 000 × 12 ÷ 112 = 2 678.57.
    const OrderItemModel item = test::product(5, "Olma", 1250000, 12).toOrderItem(Number(2));
    order.items = {item};
    order.totalPrice = item.totalPrice;
    order.payments = {OrderPaymentTypeModel {0, "Naqt", "cash", 3000000}};
    return order;
}

class ReceiptDocumentTest : public test::ReceiptStage {
protected:
    static test::ReadPdf read(const OrderModel& order, std::optional<std::int64_t> paper = 80)
    {
        // Builds the receipt for the paper width and parses the bytes back. paper may be empty, to
        // test the default width.
        return test::readPdf(SellReceipt::generate(order, PdfPageFormat::forPaperSize(paper)));
    }

    // Every expected line appears, in this order, among the page's lines.
    static void expectLinesInOrder(const QStringList& lines, const QStringList& expected)
    {
        // A greedy subsequence match: each wanted line is searched for after the previous match.
        // Other lines may sit between, and a line wanted twice must appear twice.
        qsizetype at = 0;
        for (const QString& want : expected) {
            while (at < lines.size() && lines[at] != want) {
                ++at;
            }
            // A failed ASSERT returns from this helper only; the calling test goes on with the
            // failure recorded.
            ASSERT_LT(at, lines.size()) << "missing or out of order: " << want.toStdString() << "\n"
                                        << lines.join('\n').toStdString();
            ++at;
        }
    }

    // A fixed now: the seller line shows 14:30, and an unreadable sale date falls back to this
    // day.
    ManualClock clock {QDateTime(QDate(2024, 6, 2), QTime(14, 30, 0))};
    // Declared after clock, so the clock exists for as long as it is installed.
    ScopedClock scoped {clock};
};

TEST_F(ReceiptDocumentTest, TheExampleSalePrintsItsLinesTaxAndTotalsWithEmbeddedFonts)
{
    const auto pdf = read(exampleOrder());
    // A picture for people to look at: <build>/gallery/receipt_80mm.png.
    const QString gallery = QString::fromStdString((test::buildFolder() / "gallery").string());
    QDir().mkpath(gallery);
    // The PDF bytes are written out so pdftoppm can render them. -singlefile writes the PNG at 200
    // dpi without a page-number suffix.
    QFile picture(gallery + QStringLiteral("/receipt_80mm.pdf"));
    picture.open(QIODevice::WriteOnly);
    picture.write(SellReceipt::generate(exampleOrder(), PdfPageFormat::forPaperSize(80)));
    picture.close();
    test::runTool("pdftoppm",
        {"-r", "200", "-png", "-singlefile", picture.fileName(),
            gallery + QStringLiteral("/receipt_80mm")});

    EXPECT_EQ(pdf.pages, 1);
    EXPECT_NEAR(pdf.pageWidth, 226.77, 0.01);
    EXPECT_TRUE(pdf.fonts.contains(QRegularExpression(R"(Carlito-Bold\s.*\syes\s)")))
        << pdf.fonts.toStdString();
    EXPECT_TRUE(pdf.fonts.contains(QRegularExpression(R"(\nCarlito\s.*\syes\s)")))
        << pdf.fonts.toStdString();
    // Fails if any font row reads no in its embedded column.
    EXPECT_FALSE(pdf.fonts.contains(QRegularExpression(R"(\sno\s+(no|yes)\s+(no|yes)\s+\d+)")))
        << "every font embedded: " << pdf.fonts.toStdString();

    const QStringList lines = test::textLines(pdf.layoutText);
    expectLinesInOrder(lines,
        {"org legal name", "current_store_name", "storeAddress", "Chek N: ZV-0001 01/05/2024",
            "Sotuvchi: current_cashier_name 14:30", "Kassa: cashBoxName", "Sotuv turi: Sotuv"});
    // The tax line under the item and the tax under the total both show 2 678.57.
    expectLinesInOrder(lines,
        {"Sotuv turi: Sotuv", "Olma 12 500", "2*12 500 = 25 000", "sh.j qqs 12% 2 678.57",
            "Sh.k / SKU", "HAMMASI 25 000", "shu jumladan qqs 2 678.57", "To'lov turi: Naqt 30 000",
            "XARIDINGIZ UCHUN RAHMAT!"});
    EXPECT_FALSE(pdf.layoutText.contains("Xaridor")) << "no client, no buyer line";
    EXPECT_FALSE(pdf.layoutText.contains("Qaytish"));

    // The number stands two blanks after "Chek N:", the name three after "Sotuvchi:".
    const auto* chek = test::findWord(pdf.words, "Chek");
    const auto* n = test::findWord(pdf.words, "N:");
    const auto* number = test::findWord(pdf.words, "ZV-0001");
    ASSERT_TRUE(chek && n && number);
    // One blank's width is the gap between Chek and N:. The other gaps must be multiples of it,
    // within half a point.
    const double blank = n->xMin - chek->xMax;
    EXPECT_NEAR(number->xMin - n->xMax, 2 * blank, 0.5);
    const auto* seller = test::findWord(pdf.words, "Sotuvchi:");
    const auto* name = test::findWord(pdf.words, "current_cashier_name");
    ASSERT_TRUE(seller && name);
    EXPECT_NEAR(name->xMin - seller->xMax, 3 * blank, 0.5);

    // The content stands 3 mm from the left edge and ends 7 mm before the right one.
    EXPECT_NEAR(chek->xMin, 3 * mm, 0.5);
    const auto* date = test::findWord(pdf.words, "01/05/2024");
    ASSERT_TRUE(date);
    // The right end of the content: 80 − 7 = 73 mm from the left edge.
    EXPECT_NEAR(date->xMax, 80 * mm - 7 * mm, 0.5);
    // In the end-aligned block of a line, "Sh.k / SKU" ends where the dashes under it end.
    const auto* sku = test::findWord(pdf.words, "SKU");
    // The dash line of 39 characters that closes the item block.
    const auto* dashes = test::findWord(pdf.words, QString(39, QLatin1Char('-')));
    ASSERT_TRUE(sku && dashes);
    EXPECT_NEAR(sku->xMax, dashes->xMax, 0.5);
    EXPECT_NEAR(sku->xMax, 80 * mm - 7 * mm, 0.5);
}

TEST_F(ReceiptDocumentTest, ThePageIsAsWideAsTheSavedPaperAndAsLongAsItsContent)
{
    struct Case {
        std::optional<std::int64_t> paper;
        double width;
    };
    // 80 mm paper gives 226.77 points. 58 mm, no saved width and 56 mm all give 161.57 points, a
    // 57 mm page.
    for (const Case c :
        {Case {80, 226.77}, Case {58, 161.57}, Case {std::nullopt, 161.57}, Case {56, 161.57}}) {
        const auto pdf = read(exampleOrder(), c.paper);
        EXPECT_NEAR(pdf.pageWidth, c.width, 0.01) << c.paper.value_or(0);
        EXPECT_EQ(pdf.pages, 1);
        const auto* thanks = test::findWord(pdf.words, "RAHMAT!");
        ASSERT_TRUE(thanks);
        EXPECT_LE(thanks->yMax, pdf.pageHeight);
        // The page must end within 12 points below the last line of thanks.
        EXPECT_GT(thanks->yMax, pdf.pageHeight - 12) << "no bottom margin";
    }
    OrderModel longer = exampleOrder();
    for (int i = 0; i < 30; ++i) {
        longer.items.push_back(longer.items.front());
    }
    // Thirty-one items stretch the page past 1200 points, and it stays one page.
    EXPECT_GT(read(longer).pageHeight, 30 * 40) << "one page however long the sale";
    EXPECT_EQ(read(longer).pages, 1);
}

TEST_F(ReceiptDocumentTest, AClientARefundAndTheSignInShowOnTheHead)
{
    Pref::setString(PrefKeys::organizationLegalName, "Zorv Savdo MChJ");
    Pref::setString(PrefKeys::current_store_name, "Chilonzor");
    Pref::setString(PrefKeys::storeAddress, "Bunyodkor 7");
    Pref::setString(PrefKeys::current_cashier_name, "Dilnoza");
    Pref::setString(PrefKeys::cashBoxName, "Kassa 1");
    Pref::setString(PrefKeys::thanks, "Yana keling!");
    OrderModel order = exampleOrder();
    order.type = ValueLabelModel {"refund", ""};
    // A refund adds (Qaytish) to the number line. A client adds a buyer line and shows again
    // further down. The thanks text prints in capitals.
    order.clientFullName = "Aziz";

    const auto pdf = read(order);
    expectLinesInOrder(test::textLines(pdf.layoutText),
        {"Zorv Savdo MChJ", "Chilonzor", "Bunyodkor 7", "Chek N: ZV-0001 (Qaytish) 01/05/2024",
            "Sotuvchi: Dilnoza 14:30", "Xaridor: Aziz", "Kassa: Kassa 1", "Sotuv turi: Sotuv",
            "Aziz", "YANA KELING!"});
}

TEST_F(ReceiptDocumentTest, AnUnreadableDateIsTodaysAndAnEmptySalePrintsZeroTotals)
{
    OrderModel order;
    order.externalId = "ZV-0007";
    // Not a date, so the receipt shows the clock's day. With no items, every total is 0.
    order.createdAt = "yesterday";
    const auto pdf = read(order, 58);
    const QStringList lines = test::textLines(pdf.layoutText);
    expectLinesInOrder(lines,
        {"Chek N: ZV-0007 02/06/2024", "Sotuv turi: Sotuv", "HAMMASI 0", "shu jumladan qqs 0",
            "XARIDINGIZ UCHUN RAHMAT!"});
    // The two long dash lines, each kept to one line; no line of an item between them.
    EXPECT_EQ(lines.filter(QRegularExpression("^-{30,}$")).size(), 2)
        << lines.join('\n').toStdString();
    EXPECT_FALSE(pdf.layoutText.contains("Sh.k"));
}

TEST_F(ReceiptDocumentTest, ANameOfMoreThanTwentyCharactersWrapsInThreeFifthsOfTheWidth)
{
    const double left = 3 * mm;
    // The content width is the 80 mm page less 3 mm left and 7 mm right, so 70 mm. The name column
    // is three fifths of that, 42 mm.
    const double width = 80 * mm - 10 * mm;
    struct Case {
        std::string name;
        bool wraps;
    };
    for (const Case& c : {Case {"MUZQAYMOQ WAFLI MOMIQ", true}, // 21 characters
             Case {"SHOKOLADLI MUZQAYMOQ", false}}) { // 20 characters
        OrderModel order = exampleOrder();
        order.items.front().productName = c.name;
        const auto pdf = read(order);
        // The name's first word anchors its line.
        const auto* first = test::findWord(
            pdf.words, c.name.substr(0, 5) == "MUZQA" ? "MUZQAYMOQ" : "SHOKOLADLI");
        ASSERT_TRUE(first) << c.name;
        const auto* price = test::findWord(pdf.words, "500", 0);
        ASSERT_TRUE(price);
        EXPECT_NEAR(price->xMax, left + width, 0.5) << "the unit price at the right end";
        int lastLine = first->line;
        double rightmost = 0;
        // Collects the name's words on its first line and the next, keeping the lowest line
        // reached and the furthest right edge.
        for (const auto& word : pdf.words) {
            if (QString::fromStdString(c.name).split(" ").contains(word.text)) {
                if (word.line >= first->line && word.line <= first->line + 1) {
                    lastLine = std::max(lastLine, word.line);
                    rightmost = std::max(rightmost, word.xMax);
                }
            }
        }
        if (c.wraps) {
            EXPECT_EQ(lastLine, first->line + 1) << "the name goes on on a second line";
            EXPECT_LE(rightmost, left + width * 3 / 5 + 0.5);
        } else {
            EXPECT_EQ(lastLine, first->line) << "a name of 20 characters keeps one line";
        }
    }
}

// A word wider than its column breaks at the column's edge: every letter of a name is
// printed, within its column, on either roll; and so is a client's name on the head.
TEST_F(ReceiptDocumentTest, AWordWiderThanItsColumnBreaksAtTheEdgeAndKeepsEveryLetter)
{
    const std::string names[] = {
        "Подсолнечное масло дезодорированное 1л",
        "SHOKOLADLIKONFETLARASSORTIMENTIYANGIYILUCHUNXXX", // 47 letters, no blank
        "Un 1-nav PREMIUMBUGDOYUNIOLIYNAVLIMAXSUSTAYYOR 50kg",
        "MUZQAYMOQ WAFLI MOMIQ",
    };
    for (const std::int64_t paper : {58, 80}) {
        // 58 mm paper prints on a 57 mm page. The content is the page less 10 mm, so for 57 mm it
        // is 47 mm and the name column is 28.2 mm.
        const double pageWidth = (paper == 80 ? 80 : 57) * mm;
        const double left = 3 * mm;
        const double width = pageWidth - 10 * mm;
        for (const std::string& name : names) {
            SCOPED_TRACE(name + ", " + std::to_string(paper) + " mm");
            OrderModel order = exampleOrder();
            order.items.front().productName = name;
            const auto pdf = read(order, paper);
            // The name's words: those that start in its column below the dashes above the
            // lines and above the quantity row.
            double top = -1;
            double bottom = -1;
            for (const auto& word : pdf.words) {
                // The first dash line marks the top of the item block. The first word below it
                // holding *, the quantity row, marks its bottom.
                if (top < 0 && word.text.startsWith(QLatin1String("-----"))) {
                    top = word.yMax;
                }
                if (top >= 0 && bottom < 0 && word.text.contains(QLatin1Char('*'))) {
                    bottom = word.yMin;
                }
            }
            ASSERT_TRUE(top >= 0 && bottom > top) << pdf.layoutText.toStdString();
            QString printed;
            for (const auto& word : pdf.words) {
                // Words starting left of the column's right edge, less a point, count as the
                // name's, and each must end inside the column.
                if (word.yMin >= top && word.yMax <= bottom
                    && word.xMin < left + width * 3 / 5 - 1) {
                    printed += word.text;
                    EXPECT_LE(word.xMax, left + width * 3 / 5 + 0.5)
                        << word.text.toStdString() << " passes its column";
                    EXPECT_GE(word.xMin, left - 0.5) << word.text.toStdString();
                }
            }
            // Joined without blanks, the pieces must spell the name exactly, so breaking neither
            // drops nor adds a letter.
            EXPECT_EQ(printed, QString::fromStdString(name).remove(QLatin1Char(' ')))
                << pdf.layoutText.toStdString();
        }

        // The client's name on the head, wider than the page.
        OrderModel order = exampleOrder();
        const QString client = QStringLiteral("ABDURAHMONOVABDURASHIDABDURAHMONOVICHXUSNIDDINOV");
        order.clientFullName = client.toStdString();
        const auto pdf = read(order, paper);
        QString printed;
        for (const auto& word : pdf.words) {
            printed += word.text;
            // (The long dash lines are cut at the edge; their words reach past it.)
            if (!word.text.startsWith(QLatin1String("-----"))) {
                EXPECT_LE(word.xMax, left + width + 0.5) << word.text.toStdString();
            }
        }
        // The client's name appears twice, on the head and further down, each spelled out in full
        // across its pieces.
        EXPECT_EQ(printed.count(client), 2) << pdf.layoutText.toStdString();

        // A picture of them all, to look at.
        order.items.clear();
        order.totalPrice = 0;
        for (const std::string& name : names) {
            OrderItemModel item = exampleOrder().items.front();
            item.productName = name;
            order.items.push_back(item);
            order.totalPrice += item.totalPrice;
        }
        // One receipt holding all four names, saved as a picture for each paper width.
        test::savePdfPicture(SellReceipt::generate(order, PdfPageFormat::forPaperSize(paper)),
            QStringLiteral("receipt_long_words_%1mm").arg(paper));
    }
}

TEST_F(ReceiptDocumentTest, TwoPaymentsAreListedUnderEighteenBlanks)
{
    OrderModel order = exampleOrder();
    // A payment of zero is listed too.
    order.payments = {OrderPaymentTypeModel {1, "Karta", "card", 1000000},
        OrderPaymentTypeModel {0, "Naqt", "cash", 2000000},
        OrderPaymentTypeModel {2, "Payme", "card", 0}};
    const auto pdf = read(order);
    const QStringList lines = test::textLines(pdf.layoutText);
    // Only the last payment line carries "To'lov turi:". The lines above begin with blanks and the
    // colon.
    expectLinesInOrder(
        lines, {"HAMMASI 25 000", ": Karta 10 000", ": Naqt 20 000", "To'lov turi: Payme 0"});
    // The first lone colon belongs to the card line.
    const auto* karta = test::findWord(pdf.words, ":");
    const auto* hammasi = test::findWord(pdf.words, "HAMMASI");
    ASSERT_TRUE(karta && hammasi);
    EXPECT_GT(karta->xMin - hammasi->xMin, 25) << "eighteen blanks before the colon";
}

TEST_F(ReceiptDocumentTest, FractionalQuantitiesAndTheirTaxArePrintedPlainly)
{
    OrderModel order = exampleOrder();
    // A quantity of 1.5 at a price of 1234567 hundredths with 15 % tax; the quantity prints as
    // 1.5.
    order.items = {test::product(5, "Olma", 1234567, 15).toOrderItem(Number(1.5))};
    order.totalPrice = order.items.front().totalPrice;
    const auto pdf = read(order);
    // 1.5 × 12 345.67 = 18 518.505, and 1 234 567 × 15 ÷ 115 × 1.5 = 241 545.72 hundredths:
    // each to the tiyin.
    expectLinesInOrder(test::textLines(pdf.layoutText),
        {"1.5*12 345.67 = 18 518.50", "sh.j qqs 15% 2 415.45", "HAMMASI 18 518.50",
            "shu jumladan qqs 2 415.45"});
}

} // namespace
} // namespace zorv

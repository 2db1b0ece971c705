// The road of one sale through the real window from a fresh data folder, as a shop walks it:
// sign-in, organization, store and cash box, the first download, the access screen and its
// PIN, a shift opened with 100 000, a receipt printer and the language set in the settings,
// two products sold (one through the quantity dialog), paid by card and in cash with change,
// the receipt read back from the printer's PDF, the upload, the X report and the shift closed.
// Once in each language, with a picture of every step.
#include "road_steps.h"

#include "features/printing/data/models/printer_model.h"

#include "receipt/receipt_pdf.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace zorv {
namespace {

using namespace test;

struct RoadRun {
    int language;
    const char* queue; // a cups-pdf queue of scripts/start-cups.sh
    const char* spool; // where it writes its files
    const char* tag;
};

QString pdfText(const QString& path)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

// The PDF the queue wrote for the sale of that number; empty when none came within the bound.
QString printedReceipt(const QString& spool, const QString& number)
{
    QString found;
    waitUntil(
        [&] {
            for (const QFileInfo& file :
                QDir(spool).entryInfoList({"*.pdf"}, QDir::Files, QDir::Time)) {
                if (pdfText(file.absoluteFilePath()).contains(number)) {
                    found = file.absoluteFilePath();
                    return true;
                }
            }
            return false;
        },
        180000);
    return found;
}

class SaleRoad : public ::testing::TestWithParam<RoadRun> { };

TEST_P(SaleRoad, FromAFreshFolderToTheClosedShiftThroughTheRealWindow)
{
    const RoadRun run = GetParam();
    const QString spool = QString::fromLatin1(run.spool);
    // Files of an earlier run of this test: the queue is the road's own.
    for (const QFileInfo& old : QDir(spool).entryInfoList({"*.pdf"}, QDir::Files)) {
        QFile::remove(old.absoluteFilePath());
    }
    TempDir home;
    TillRoad road(
        home.path(), QDateTime(QDate(2026, 12, 15), QTime(10, 4, 0)), QString::fromLatin1(run.tag));
    try {
        ASSERT_EQ(road.start(), QStringLiteral("AuthPage"))
            << "a fresh folder starts on the sign-in";
        signIn(road);
        chooseStoreAndCashBox(road);
        EXPECT_TRUE(Pref::getBool(PrefKeys::authentication_bool));
        EXPECT_EQ(NuskBoxes::getProducts().length(), 30u) << "the sample catalogue";

        enterLevel(road, AccessLevelEnum::sell, QStringLiteral("pin"));
        openShift(road);
        EXPECT_TRUE(Pref::getBool(PrefKeys::shift_opened));
        EXPECT_EQ(Pref::getInt(PrefKeys::currentShiftStartedAmount, -1), 10000000);

        settings(road, QString::fromLatin1(run.queue), run.language);
        ASSERT_EQ(NuskBoxes::getPrinters().length(), 1u);
        const PrinterModel printer = NuskBoxes::getPrinters().values().toList().front();
        EXPECT_EQ(printer.name, std::optional<std::string>(run.queue));
        EXPECT_EQ(printer.paperSize, std::optional<std::int64_t>(80));
        // The sell screen stayed open beneath the settings and speaks the language chosen there.
        for (const QString& text : roadTexts(run.language).sellScreen) {
            EXPECT_NE(road.findText(text), nullptr) << text.toStdString();
        }

        sellTwoProducts(road);
        EXPECT_EQ(NuskBoxes::getProducts().get(kFirstProductId)->productStore.stock, -1);
        EXPECT_EQ(
            NuskBoxes::getProducts().get(kSecondProductId)->productStore.stock, -kSecondQuantity);

        pay(road);
        ASSERT_EQ(NuskBoxes::getOrders().length(), 1u);
        const OrderModel order = NuskBoxes::getOrders().values().toList().front();
        EXPECT_EQ(order.externalId, "ZV-0001");
        EXPECT_EQ(order.totalPrice, 4000000);
        EXPECT_EQ(order.changeAmount, 500000);
        ASSERT_EQ(order.payments.size(), 2u);
        EXPECT_EQ(order.payments[0].type, "card");
        EXPECT_EQ(order.payments[0].amount, 1500000);
        EXPECT_EQ(order.payments[1].type, "cash");
        EXPECT_EQ(order.payments[1].amount, 3000000);
        ASSERT_EQ(order.items.size(), 2u);
        EXPECT_EQ(order.items[1].quantity, Number(kSecondQuantity));
        EXPECT_EQ(
            NuskBoxes::getProducts().get(kSecondProductId)->productStore.stock, -kSecondQuantity)
            << "payment takes no stock";

        // The receipt as the printer got it: its number, the total, and what was tendered, the
        // change being their difference.
        const QString file = printedReceipt(spool, QStringLiteral("ZV-0001"));
        ASSERT_FALSE(file.isEmpty()) << "no receipt in " << spool.toStdString();
        const ReadPdf pdf = readPdfFile(file);
        EXPECT_NEAR(pdf.pageWidth, 80 / 25.4 * 72, 2.0) << "an 80 mm page";
        const QStringList lines = textLines(pdf.layoutText);
        EXPECT_TRUE(lines.filter(QStringLiteral("Chek N: ZV-0001")).size() == 1)
            << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("HAMMASI 40 000")))
            << lines.join('\n').toStdString();
        EXPECT_FALSE(lines.filter(QRegularExpression(QStringLiteral(": Karta 15 000$"))).isEmpty())
            << lines.join('\n').toStdString();
        EXPECT_FALSE(lines.filter(QRegularExpression(QStringLiteral(": Naqt 30 000$"))).isEmpty())
            << lines.join('\n').toStdString();

        road.waitFor("the sale uploaded",
            [] { return NuskBoxes::getOrders().values().toList().front().isUploaded; });

        xReport(road);
        road.shot(QStringLiteral("x_report"));
        const RoadTexts texts = roadTexts(run.language);
        EXPECT_EQ(reportValue(road, texts.cashRow), QStringLiteral("30 000"));
        EXPECT_EQ(reportValue(road, texts.cardRow), QStringLiteral("15 000"));

        closeShift(road, QStringLiteral("125000"));
        road.need(QStringLiteral("level_sell"));
        road.shot(QStringLiteral("shift_closed"));
        EXPECT_FALSE(Pref::getBool(PrefKeys::shift_opened));
        EXPECT_TRUE(NuskBoxes::getOrders().isEmpty());
        EXPECT_EQ(Pref::getInt(PrefKeys::language_key, -1), run.language);
    } catch (const RoadError& e) {
        road.shot(QStringLiteral("stuck"));
        FAIL() << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SaleRoad,
    ::testing::Values(RoadRun {kRoadUzbek, "ZorvRoadUz", "/var/spool/cups-pdf/zorv-road-uz", "uz"},
        RoadRun {kRoadRussian, "ZorvRoadRu", "/var/spool/cups-pdf/zorv-road-ru", "ru"}),
    [](const auto& info) { return std::string(info.param.tag); });

} // namespace
} // namespace zorv

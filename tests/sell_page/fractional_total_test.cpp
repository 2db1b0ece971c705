// The figures of the sell screen add up: weighed lines whose totals hold parts of a unit show
// their prices and sums to the hundredth, as the receipt prints them, and add up to the total
// under them; the payment screen then asks that same total.
#include "app/navigation/app_navigation.h"
#include "features/payment/presentation/payment_page.h"
#include "features/payment/presentation/widgets/left_of_payment.h"
#include "features/sell/presentation/bloc/sell_bloc.h"
#include "features/sell/presentation/operation_on_product/operation_on_product_dialog.h"
#include "features/sell/presentation/widgets/calculation_part.h"
#include "features/sell/presentation/widgets/order_list_view.h"
#include "utils/shortcuts/scanner_keys.h"

#include "sell_screen.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include <vector>

namespace zorv {
namespace {

using test::waitUntil;

struct Line {
    // Prices are in tiyin, a hundredth of the unit, so 123456 is shown as 1 234.56.
    std::int64_t price; // tiyin
    const char* quantity; // as the cashier types it
};

// The quantity's thousandths, read from its decimal text.
std::int64_t thousandthsOf(const QString& quantity)
{
    const QStringList parts = quantity.split(QLatin1Char('.'));
    // The fraction is padded with "000" and cut to three digits: "0.25" gives "25000", cut to
    // "250"; "0.333" stays "333"; any digits past the third are dropped.
    const std::int64_t fraction = parts.size() > 1 ? (parts[1] + "000").left(3).toLongLong() : 0;
    // For example, "2.25" gives 2 * 1000 + 250 = 2250 thousandths.
    return parts[0].toLongLong() * 1000 + fraction;
}

// A line is price × quantity cut to the tiyin.
std::int64_t lineTiyin(const Line& line)
{
    // Integer division cuts rather than rounds: 99999 * 333 = 33299667, and dividing by 1000 gives
    // 33299, shown as 332.99.
    return line.price * thousandthsOf(QString::fromLatin1(line.quantity)) / 1000;
}

QString grouped(std::int64_t whole)
{
    QString text = QString::number(whole);
    // Spaces go in every three digits from the right, and the at > 0 test stops a leading space:
    // "2388" becomes "2 388" and "308" is left as it is.
    for (qsizetype at = text.size() - 3; at > 0; at -= 3) {
        text.insert(at, QLatin1Char(' '));
    }
    return text;
}

// Whole units grouped, then the hundredths after a point when there are any (amounts here are
// never below zero).
QString toTheHundredth(std::int64_t tiyin)
{
    QString text = grouped(tiyin / 100);
    if (tiyin % 100 != 0) {
        // A width of 2 with a '0' fill keeps 1205 as "12.05"; a whole amount such as 1500000 tiyin
        // gets no point and shows as "15 000".
        text += QStringLiteral(".%1").arg(tiyin % 100, 2, 10, QLatin1Char('0'));
    }
    return text;
}

ProductModel weighed(std::int64_t id, std::int64_t price)
{
    auto kg = std::make_shared<MeasurementUnitModel>();
    kg->name = "kg";
    kg->code = "kg";
    // The product starts from the shared test fixture product, and only the fields the sale reads
    // are replaced.
    ProductModel p = test::olma(static_cast<int>(id));
    p.name = "Go'sht " + std::to_string(id);
    // id 1 gives the barcode "4780001000011"; the test later calls weighed(id, 0) only to rebuild
    // this barcode.
    p.barcode = "47800010000" + std::to_string(10 + id);
    p.measurementUnit = kg;
    p.productStore.price = price;
    p.productStore.stock = 1000;
    return p;
}

template <class Page> Page* topPage()
{
    // qobject_cast yields null while another page is on top, which keeps the waitUntil loops
    // polling.
    return qobject_cast<Page*>(AppNavigation::navigator().topRoute());
}

// The cashier types the quantity at a hand's pace: no scanner's code. Enter is left to press.
quint64 typeByHand(QWidget* dialog, const QString& quantity, quint64 at)
{
    for (QChar c : quantity) {
        if (c == QLatin1Char('.')) {
            test::sendKey(test::focusTarget(dialog), QEvent::KeyPress, Qt::Key_Period,
                Qt::NoModifier, 60, 0x2e, QStringLiteral("."), at);
            test::sendKey(test::focusTarget(dialog), QEvent::KeyRelease, Qt::Key_Period,
                Qt::NoModifier, 60, 0x2e, QStringLiteral("."), at + 1);
        } else {
            test::typeDigitAt(dialog, c.digitValue(), at);
        }
        // Stamps 200 ms apart, unlike the 4 ms gap of a scanned barcode, mark the keys as typed by
        // hand.
        at += 200;
    }
    // The last key reaches the dialog once no scanner's key followed it.
    EXPECT_TRUE(waitUntil([] { return !ScannerKeys::instance()->holdsKeys(); }));
    test::drainEvents();
    return at;
}

TEST(SellScreenFractionalTotal, TheLinesAddUpToTheShownTotalToTheHundredthAndPaymentAsksTheSame)
{
    const struct {
        const char* what;
        std::vector<Line> lines;
    } cases[] = {
        {"a quarter kilogram", {{123456, "0.25"}}}, // 308.64
        {"a third, the part below a half", {{99999, "0.333"}}}, // 332.99
        {"two halves whose parts add up", {{2999, "0.5"}, {2999, "0.5"}}}, // 14.99 + 14.99
        {"weighed lines in thousands", {{1234500, "0.171"}, {12345, "2.25"}}}, // 2 388.75
        {"hundredths that add up to a whole", {{1250, "0.5"}, {3750, "0.5"}}}, // 6.25 + 18.75
        {"a whole total stays as it is", {{1000000, "1.5"}}}, // 15 000
        {"whole lines", {{3000000, "1"}, {250000, "2"}}}, // 30 000 + 5 000
    };
    for (const QString& language : {QStringLiteral("uz"), QStringLiteral("ru")}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " " + language.toStdString());
            // Each case gets a new sell screen, so baskets and totals never carry over between
            // cases or languages.
            test::SellScreen sell(test::kScreens[0], 0, language);
            // The setting is turned on before any scan; after each scan the loop waits for the
            // quantity dialog to be on top.
            Pref::setBool(PrefKeys::askForCount, true);
            for (std::size_t i = 0; i < c.lines.size(); ++i) {
                // Products are stored under keys 1 to n, the same ids the basket is later searched
                // by.
                NuskBoxes::getProducts().put(store::Key(static_cast<std::int64_t>(i) + 1),
                    weighed(static_cast<std::int64_t>(i) + 1, c.lines[i].price));
            }
            test::drainEvents();

            // Stamps only grow: each line adds the barcode keys, 1000 ms before the quantity and
            // 1200 ms after Enter.
            quint64 at = 1000;
            for (std::size_t i = 0; i < c.lines.size(); ++i) {
                const std::int64_t id = static_cast<std::int64_t>(i) + 1;
                const QString quantity = QString::fromLatin1(c.lines[i].quantity);
                at = test::typeCodeAt(
                    sell.page, QString::fromStdString(weighed(id, 0).barcode), at, 4);
                QPointer<OperationOnProductDialog> dialog;
                ASSERT_TRUE(waitUntil([&] {
                    dialog = topPage<OperationOnProductDialog>();
                    return dialog != nullptr;
                }));
                at = typeByHand(dialog, quantity, at + 1000);
                EXPECT_EQ(dialog->totalPriceText(),
                    toTheHundredth(lineTiyin(c.lines[i])) + QStringLiteral(" UZS"))
                    << "the dialog's Jami is the line's sum";
                test::pressEnterAt(dialog, at);
                at += 1200;
                // Quantities are compared as doubles, so "0.25" matches 0.25. The check also waits
                // for the sell page to be on top again before the next scan.
                ASSERT_TRUE(waitUntil([&] {
                    const Number* q = sell.page->bloc().state().currentTab.basket.find(id);
                    return q && q->toDouble() == quantity.toDouble()
                        && topPage<SellPage>() == sell.page;
                }));
            }
            test::drainEvents();

            std::int64_t tiyin = 0;
            const OrderListModel* rows = sell.page->orderList()->model();
            // Each line is a different product id, so each should get its own row rather than add
            // to another row.
            ASSERT_EQ(rows->rowCount(), static_cast<int>(c.lines.size()));
            for (std::size_t i = 0; i < c.lines.size(); ++i) {
                const QModelIndex row = rows->index(static_cast<int>(i));
                EXPECT_EQ(row.data(OrderListModel::priceRole).toString(),
                    toTheHundredth(c.lines[i].price))
                    << "Narxi of line " << i + 1;
                EXPECT_EQ(row.data(OrderListModel::sumRole).toString(),
                    toTheHundredth(lineTiyin(c.lines[i])))
                    << "Summa of line " << i + 1;
                tiyin += lineTiyin(c.lines[i]);
            }
            const QString expected = toTheHundredth(tiyin);
            CalculationPart* totals = sell.page->calculation();
            EXPECT_EQ(totals->totalText(), expected) << "Summa";
            EXPECT_EQ(totals->jamiText(), expected) << "Jami";
            // Only the "two halves" case has two lines and a first price of 2999, so each language
            // saves pictures for that case alone.
            const bool pictured = c.lines.size() == 2 && c.lines[0].price == 2999;
            if (pictured) {
                test::settleAnimations(sell.window.get());
                test::saveToGallery(sell.window->grab().toImage(),
                    QStringLiteral("sell_fractional_total_%1").arg(language));
            }

            // F5 opens the payment screen, which must ask for the same total the sell screen
            // showed.
            QTest::keyClick(sell.keys(), Qt::Key_F5);
            PaymentPage* payment = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                payment = topPage<PaymentPage>();
                return payment != nullptr;
            }));
            test::drainEvents();
            EXPECT_EQ(payment->left()->totalValue(), expected)
                << "To'lash is the sell screen's total";
            EXPECT_EQ(payment->left()->remainderAmount(), expected) << "nothing paid yet";
            if (pictured) {
                test::settleAnimations(sell.window.get());
                test::saveToGallery(sell.window->grab().toImage(),
                    QStringLiteral("payment_after_sell_fractional_total_%1").arg(language));
            }
            // Escape leaves the payment unpaid, and the tab's total should come back unchanged.
            QTest::keyClick(test::focusTarget(payment), Qt::Key_Escape);
            ASSERT_TRUE(waitUntil([&] { return topPage<SellPage>() == sell.page; }));
            EXPECT_EQ(totals->jamiText(), expected) << "the unpaid tab keeps its total";
        }
    }
}

} // namespace
} // namespace zorv

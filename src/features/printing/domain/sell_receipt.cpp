#include "features/printing/domain/sell_receipt.h"

#include "features/common/data/models/money.h"
#include "features/payment/data/models/order_model.h"
#include "features/printing/domain/pdf_text_font_style_data_source.h"
#include "utils/format/num_extensions.h"
#include "utils/format/time_string.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "utils/time/clock.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <charconv>
#include <cmath>
#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

namespace zorv {

namespace {

// Device units per point: the document is laid out at ten times the point grid, so that text
// positions keep a tenth of a point.
constexpr int resolutionDpi = 720;
constexpr double unitsPerPoint = resolutionDpi / 72.0;

double units(double points)
{
    return points * unitsPerPoint;
}

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

// Every amount of the receipt is printed to the hundredth (whole units without decimals), so
// the figures a customer reads add up: the stored lines to "HAMMASI", the lines' taxes, each
// cut to the tiyin, to "shu jumladan qqs".
QString amount(std::int64_t hundredths)
{
    return qs(toSumWithHundredths(hundredths));
}

// A real amount in hundredths, cut towards zero to the tiyin.
std::int64_t tiyinOf(double hundredths)
{
    if (!std::isfinite(hundredths) || std::abs(hundredths) >= 9e18) {
        return 0;
    }
    return static_cast<std::int64_t>(std::trunc(hundredths));
}

// Whole quantities without decimals, others in their shortest plain decimal form (1.5).
QString quantityText(const Number& quantity)
{
    if (quantity.isInteger()) {
        return QString::number(quantity.asInteger());
    }
    const double value = quantity.toDouble();
    if (std::trunc(value) == value && std::abs(value) < 9e15) {
        return QString::number(static_cast<std::int64_t>(value));
    }
    char buffer[64];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

// The tax contained in one line, in hundredths, as a real number.
double lineTax(const OrderItemModel& item)
{
    const std::int64_t percent = item.taxValue;
    if (percent + 100 == 0) {
        return 0.0;
    }
    const double perUnit
        = static_cast<double>(checkedMul(item.price, percent)) / static_cast<double>(percent + 100);
    return perUnit * item.quantity.toDouble();
}

LocalDateTime localOf(const QDateTime& moment)
{
    return LocalDateTime {moment.date().year(), moment.date().month(), moment.date().day(),
        moment.time().hour(), moment.time().minute(), moment.time().second(),
        moment.time().msec() * 1000};
}

// The order's date; the current one when created_at cannot be read.
LocalDateTime orderDate(const std::string& createdAt)
{
    QString text = qs(createdAt).left(19);
    text.replace(QLatin1Char(' '), QLatin1Char('T'));
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
    return localOf(parsed.isValid() ? parsed : Clock::current().now());
}

QString pref(const char* key, const char* fallback)
{
    return qs(Pref::getString(key, fallback));
}

// One piece of text placed on the page.
struct Placed {
    QFont font;
    QString text;
    QRectF rect;
    int flags = 0;
    bool clipped = false;
    // A text that fits its line is drawn at its baseline, without a layout of its own.
    std::optional<double> baseline;
};

// Lays out the column of the receipt top to bottom, then paints it on a page as long as it.
class ReceiptComponents {
public:
    ReceiptComponents(QPaintDevice& device, const PdfPageFormat& format)
        : device_(device)
        , left_(units(3.0 * PdfPageFormat::mm))
        , width_(units(format.width - 10.0 * PdfPageFormat::mm))
        , regular_(PdfTextFontStyleDataSource::pdfTextStyle())
        , bold_(PdfTextFontStyleDataSource::pdfTextStyleBold())
        , mini_(PdfTextFontStyleDataSource::pdfTextStyleMini())
    {
        if (width_ <= 0) {
            throw std::invalid_argument("The page is too narrow for a receipt");
        }
    }

    const QFont& regular() const { return regular_; }
    const QFont& bold() const { return bold_; }
    const QFont& mini() const { return mini_; }
    double height() const { return y_; }

    void gap(double points) { y_ += units(points); }

    // Bold and centred: the legal name and the store name.
    void buildHeaderName(const QFont& style, const QString& text)
    {
        text_(style, text, Qt::AlignHCenter);
    }

    void buildAddress(const QFont& style)
    {
        text_(style, pref(PrefKeys::storeAddress, PrefDefaults::storeAddress), Qt::AlignHCenter);
    }

    void buildSoldCheckTop(const QString& clientName, const QFont& style, const OrderModel& order)
    {
        QString number = QStringLiteral("Chek N:  ") + qs(order.externalId);
        if (order.type.value == "refund") {
            number += QStringLiteral(" (Qaytish)");
        }
        row(style, number, style,
            qs(MyTimeStringHelper::getDayMonthYearWithSlash(orderDate(order.createdAt))));
        row(style,
            QStringLiteral("Sotuvchi:   ")
                + pref(PrefKeys::current_cashier_name, PrefDefaults::current_cashier_nameInReceipt),
            style, qs(MyTimeStringHelper::getHourMinute(localOf(Clock::current().now()))));
        if (!clientName.isEmpty()) {
            text_(style, QStringLiteral("Xaridor:   ") + clientName, Qt::AlignLeft);
        }
        text_(style,
            QStringLiteral("Kassa:   ")
                + pref(PrefKeys::cashBoxName, PrefDefaults::cashBoxNameInReceipt),
            Qt::AlignLeft);
        text_(style, QStringLiteral("Sotuv turi:   Sotuv"), Qt::AlignLeft);
        if (!clientName.isEmpty()) {
            text_(style, clientName, Qt::AlignLeft);
        }
    }

    // A run of dashes kept to one line: what passes the width is cut off.
    void buildDashes(const QFont& style, int count = 120)
    {
        const QFontMetricsF& metrics = metricsOf(style);
        const double height = metrics.height();
        placed_.push_back(
            {style, QString(count, QLatin1Char('-')), QRectF(left_, y_, width_, height),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, true, std::nullopt});
        y_ += height;
    }

    void buildProductList(const QFont& style, const QFont& mini, const OrderModel& order)
    {
        for (const OrderItemModel& item : order.items) {
            _buildProduct(style, mini, item);
        }
    }

    void buildBottom(const OrderModel& order, const QFont& mini, const QFont& bold)
    {
        _buildProductInnerItem(bold, QStringLiteral("HAMMASI"), amount(order.totalPrice));
        std::int64_t tax = 0;
        for (const OrderItemModel& item : order.items) {
            tax = checkedAdd(tax, tiyinOf(lineTax(item)));
        }
        _buildProductInnerItem(mini, QStringLiteral("shu jumladan qqs"), amount(tax));
        for (const OrderPaymentTypeModel& payment : order.payments) {
            const QString label = order.payments.size() < 2 || payment.amount < 1
                ? QStringLiteral("To'lov turi")
                : QString(18, QLatin1Char(' '));
            _buildProductInnerItem(
                mini, label + QStringLiteral(": ") + qs(payment.name), amount(payment.amount));
        }
    }

    void buildThanks(const QFont& style)
    {
        text_(style, pref(PrefKeys::thanks, PrefDefaults::thanks).toUpper(), Qt::AlignHCenter);
    }

    void paint(QPainter& painter) const
    {
        for (const Placed& piece : placed_) {
            painter.setFont(piece.font);
            if (piece.clipped) {
                painter.save();
                painter.setClipRect(piece.rect);
                painter.drawText(
                    QRectF(piece.rect.topLeft(), QSizeF(units(10000), piece.rect.height())),
                    piece.flags, piece.text);
                painter.restore();
            } else if (piece.baseline) {
                painter.drawText(QPointF(piece.rect.left(), *piece.baseline), piece.text);
            } else {
                painter.drawText(piece.rect, piece.flags, piece.text);
            }
        }
    }

private:
    void _buildProduct(const QFont& style, const QFont& mini, const OrderItemModel& item)
    {
        const QString name = qs(item.productName);
        const QString price = amount(item.price);
        if (name.size() > 20) {
            const double nameWidth = width_ * 3.0 / 5.0;
            const double nameHeight = place(bold_, name, left_, nameWidth, Qt::AlignLeft);
            const double priceHeight
                = place(mini, price, left_ + nameWidth, width_ - nameWidth, Qt::AlignRight);
            y_ += std::max(nameHeight, priceHeight);
        } else {
            row(bold_, name, mini, price);
        }
        (void)style;
        gap(2);
        // The stored line total: the lines add up to the order's total below.
        text_(mini,
            quantityText(item.quantity) + QStringLiteral("*") + price + QStringLiteral(" = ")
                + amount(item.totalPrice),
            Qt::AlignRight);
        row(mini,
            QStringLiteral("     sh.j qqs ") + QString::number(item.taxValue) + QStringLiteral("%"),
            mini, amount(tiyinOf(lineTax(item))));
        gap(2);
        text_(mini, QStringLiteral("     Sh.k / SKU"), Qt::AlignRight);
        text_(mini, QString(39, QLatin1Char('-')), Qt::AlignRight);
    }

    void _buildProductInnerItem(const QFont& style, const QString& label, const QString& value)
    {
        row(style, label, style, value);
    }

    // Text across the whole width, wrapping at word boundaries.
    void text_(const QFont& style, const QString& text, Qt::Alignment align)
    {
        y_ += place(style, text, left_, width_, align);
    }

    // A label at the left and a value at the right end of one row; a long label wraps in the
    // width the value leaves.
    void row(
        const QFont& leftStyle, const QString& label, const QFont& rightStyle, const QString& value)
    {
        const QFontMetricsF& metrics = metricsOf(rightStyle);
        const double valueWidth = std::min(width_, metrics.horizontalAdvance(value));
        const double labelWidth = std::max(width_ - valueWidth - units(2), width_ / 2);
        const double labelHeight = place(leftStyle, label, left_, labelWidth, Qt::AlignLeft);
        const double valueHeight = place(rightStyle, value, left_, width_, Qt::AlignRight);
        y_ += std::max(labelHeight, valueHeight);
    }

    // Places text in a column at the current line, one piece per line: it wraps at blanks, and
    // a word wider than the column breaks at the column's edge, so no letter is lost. Returns
    // its height.
    double place(
        const QFont& style, const QString& text, double x, double width, Qt::Alignment align)
    {
        const QFontMetricsF& metrics = metricsOf(style);
        const double lineHeight = metrics.height();
        QTextLayout layout(text, style, &device_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        double top = y_;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            QString piece = text.mid(line.textStart(), line.textLength());
            while (piece.endsWith(QLatin1Char(' '))) {
                piece.chop(1);
            }
            const double advance = std::min(width, line.naturalTextWidth());
            double left = x;
            if (align & Qt::AlignRight) {
                left = x + width - advance;
            } else if (align & Qt::AlignHCenter) {
                left = x + (width - advance) / 2;
            }
            placed_.push_back({style, piece, QRectF(left, top, advance, lineHeight), 0, false,
                top + metrics.ascent()});
            top += lineHeight;
        }
        layout.endLayout();
        return std::max(top - y_, lineHeight);
    }

    // One measure per style, made once per receipt.
    const QFontMetricsF& metricsOf(const QFont& style)
    {
        for (const auto& [font, metrics] : metrics_) {
            if (font == style) {
                return metrics;
            }
        }
        metrics_.emplace_back(style, QFontMetricsF(style, &device_));
        return metrics_.back().second;
    }

    QPaintDevice& device_;
    std::deque<std::pair<QFont, QFontMetricsF>> metrics_;
    double left_;
    double width_;
    double y_ = 0;
    QFont regular_;
    QFont bold_;
    QFont mini_;
    std::vector<Placed> placed_;
};

// The writer states its page size in whole points, so a 57 mm roll (161.57 points) would be
// declared 162 points wide. The width is written back exactly into the page's media box; the
// number keeps its length, so no offset of the file moves.
void declareExactWidth(QByteArray& pdf, double widthPoints)
{
    static const QByteArray prefix = "/MediaBox [0 0 ";
    const qsizetype start = pdf.indexOf(prefix);
    if (start < 0) {
        return;
    }
    const qsizetype begin = start + prefix.size();
    const qsizetype end = pdf.indexOf(' ', begin);
    if (end < 0) {
        return;
    }
    const QByteArray written = pdf.mid(begin, end - begin);
    const qsizetype point = written.indexOf('.');
    const int decimals = point < 0 ? 0 : int(written.size() - point - 1);
    const QByteArray exact = QByteArray::number(widthPoints, 'f', decimals);
    if (exact.size() == written.size()) {
        pdf.replace(begin, written.size(), exact);
    }
}

} // namespace

QByteArray SellReceipt::generate(const OrderModel& order, const PdfPageFormat& format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(resolutionDpi);
    writer.setCreator(QStringLiteral("Zorv POS"));
    writer.setTitle(qs(order.externalId));

    ReceiptComponents page(writer, format);
    const QString clientName = qs(order.clientFullName);
    page.buildHeaderName(page.bold(),
        pref(PrefKeys::organizationLegalName, PrefDefaults::organizationLegalNameInReceipt));
    page.buildHeaderName(
        page.bold(), pref(PrefKeys::current_store_name, PrefDefaults::current_store_nameInReceipt));
    page.gap(2.0 * PdfPageFormat::mm);
    page.buildAddress(page.regular());
    page.gap(3.0 * PdfPageFormat::mm);
    page.buildSoldCheckTop(clientName, page.regular(), order);
    page.buildDashes(page.regular());
    page.buildProductList(page.regular(), page.mini(), order);
    page.gap(3.0 * PdfPageFormat::mm);
    page.buildBottom(order, page.mini(), page.bold());
    page.buildDashes(page.regular());
    page.buildThanks(page.bold());

    // No top or bottom margin: the page ends with its last line.
    const double heightPoints = std::ceil(page.height() / unitsPerPoint + 1.0);
    writer.setPageLayout(QPageLayout(
        QPageSize(QSizeF(format.width / PdfPageFormat::mm, heightPoints / PdfPageFormat::mm),
            QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QPainter painter;
    if (!painter.begin(&writer)) {
        throw std::runtime_error("The receipt document cannot be written");
    }
    page.paint(painter);
    painter.end();
    buffer.close();
    declareExactWidth(bytes, format.width);
    return bytes;
}

} // namespace zorv

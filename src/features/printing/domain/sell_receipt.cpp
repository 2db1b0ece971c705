#include "features/printing/domain/sell_receipt.h"

#include "features/payment/data/models/order_model.h"
#include "features/printing/domain/pdf_text_font_style_data_source.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace zorv {

QByteArray SellReceipt::generate(const OrderModel& order, const PdfPageFormat& format)
{
    (void)order;
    PdfTextFontStyleDataSource::ensureLoaded();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QSizeF(format.width, 100), QPageSize::Point));
    QPainter painter(&writer);
    painter.end();
    return bytes;
}

} // namespace zorv

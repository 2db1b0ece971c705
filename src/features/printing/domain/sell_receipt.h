#pragma once

#include "features/printing/domain/print_service/pdf_page_format.h"

#include <QByteArray>

namespace zorv {

struct OrderModel;

// The receipt of one order as a one-page PDF document for a receipt roll: as wide as the
// format, as long as its content, with content margins of 3 mm left and 7 mm right. Its texts
// are fixed in Uzbek; besides the order it reads only the preferences of the sign-in and the
// receipt fonts. Throws std::runtime_error when a font asset cannot be loaded.
class SellReceipt {
public:
    static QByteArray generate(const OrderModel& order, const PdfPageFormat& format);
};

} // namespace zorv

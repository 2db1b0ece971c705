#pragma once

#include "l10n/text_pair.h"

#include <QString>

// The texts of the printers section and its dialog.
namespace zorv::texts {

inline constexpr TextPair kNoDataFound {"Ma'lumotlar topilmadi", "Данные не найдены"};
inline constexpr TextPair kPaperSize {"Qog'oz o'lchami", "Размер бумаги"};
inline constexpr TextPair kAddPrinterButton {"Printer qo'shish", "Добавить принтер"};
inline constexpr TextPair kPrinterAlreadySaved {
    "Bu printer allaqachon saqlangan, uning qog'oz o'lchami o'zgarmadi",
    "Этот принтер уже сохранён, размер его бумаги не изменён"};

inline QString printerNotSaved(const QString& reason)
{
    return localized({"Printer saqlanmadi: ", "Принтер не сохранён: "}) + reason;
}

} // namespace zorv::texts

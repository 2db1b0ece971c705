#pragma once

#include "l10n/text_pair.h"

#include <QString>

// The texts of the orders window, a receipt's details and its return.
namespace zorv::texts {

inline constexpr TextPair kSendOrder {"Yuborish", "Отправить"};
inline constexpr TextPair kReceiptNotFound {"Afsus chek topilmadi", "Извините, чек не найден"};
inline constexpr TextPair kSearchingReceipt {"Check qidirilmoqda...", "Ищу чек..."};
inline constexpr TextPair kReturn {"Qaytarish", "Возврат"};
inline constexpr TextPair kCashier {"Kassir", "Кассир"};
inline constexpr TextPair kTimeColumn {"Vaqt", "Дата"};
inline constexpr TextPair kStatus {"Holati", "Положение дел"};
inline constexpr TextPair kChange {"Sdacha", "Сдача"};
inline constexpr TextPair kProduct {"Mahsulot", "Продукт"};
inline constexpr TextPair kEdit {"Tahrirlash", "Редактирование"};
inline constexpr TextPair kNoPrinterChosen {"Printer tanlanmagan", "Принтер не выбран"};
inline constexpr TextPair kReturnReceipt {"Chekni qaytarish", "Проверить возврат"};
inline constexpr TextPair kTotalReturnedValue {
    "Jami qaytarilganlar qiymati", "Общая стоимость возврата"};
inline constexpr TextPair kReturnedCount {"Qaytarish soni", "Количество возвратов"};
inline constexpr TextPair kTotalReturnSum {"Jami qaytarish summasi", "Общая сумма возврата"};
inline constexpr TextPair kServerSentNoOrder {
    "Server buyurtmani yubormadi", "Сервер не прислал заказ"};

// The upload of the stored sales; each is followed by the cause (storageErrorText).
inline QString ordersSentNotMarked(const QString& reason)
{
    return localized({"Cheklar serverga qabul qilindi, lekin kassada belgilanmadi (qayta "
                      "yuborilmaydi, keyingi yuborishda belgilanadi): ",
               "Чеки приняты сервером, но не отмечены на кассе (повторно не отправятся, отметка "
               "повторится при следующей отправке): "})
        + reason;
}
inline QString ordersNotSent(const QString& reason)
{
    return localized({"Cheklar yuborilmadi: ", "Чеки не отправлены: "}) + reason;
}
} // namespace zorv::texts

#pragma once

#include "l10n/text_pair.h"

#include <QString>

// The texts of the payment page.
namespace zorv::texts {

inline constexpr TextPair kCalculate {"Hisoblash", "Расчет"};
inline constexpr TextPair kToPay {"To'lash", "К оплате"};
inline constexpr TextPair kPaymentType {"Tolov turi", "Вид оплаты"};
inline constexpr TextPair kRemaining {"Qoldi", "Осталось"};
inline constexpr TextPair kChangeDue {"Qaytim", "Сдача"};
inline constexpr TextPair kDeletePayment {"To'lovni o'chirish", "Удалить платёж"};
inline constexpr TextPair kNextPayment {"Keyingi to'lov", "Следующий платёж"};
inline constexpr TextPair kPreviousPayment {"Oldingi to'lov", "Предыдущий платёж"};

// A code scanned on the payment screen: the basket being paid does not change here.
inline constexpr TextPair kScanNotOnPayment {
    "Shtrix-kod to'lov oynasida qabul qilinmaydi: mahsulot qo'shish uchun to'lovdan chiqing.",
    "Штрихкод на экране оплаты не принимается: чтобы добавить товар, выйдите из оплаты."};

inline QString orderNotSaved(const QString& reason)
{
    return localized({"Buyurtma saqlanmadi: ", "Заказ не сохранён: "}) + reason;
}

// The sale is stored; only its receipt failed, and the orders window can print it again.
inline QString saleSavedReceiptNotPrinted(const QString& reason)
{
    return localized({"Sotuv saqlandi, lekin chek chop etilmadi (uni buyurtmalar oynasidan qayta "
                      "chop etish mumkin): ",
               "Продажа сохранена, но чек не напечатан (его можно напечатать снова из окна "
               "заказов): "})
        + reason;
}

} // namespace zorv::texts

#pragma once

#include "l10n/text_pair.h"

#include <QString>

// The texts of the sell screen.
namespace zorv::texts {

inline constexpr TextPair kNoMoreLeft {"Boshqa qolmadi", "Больше не осталось"};
inline constexpr TextPair kMaximumQuantity {"Maksimal miqdor", "Максимальное количество"};
inline constexpr TextPair kNoFreeTabForOrder {
    "Buyurtmani ochish uchun bo'sh tab yo'q: joriy savatni yakunlang yoki tablardan birini "
    "yoping.",
    "Нет свободной вкладки для заказа: завершите текущую корзину или закройте одну из вкладок."};
// A stock write failed; each is followed by the cause (storageErrorText).
inline constexpr TextPair kStockNotSavedBasketUnchanged {
    "Mahsulot qoldig'i saqlanmadi, savat o'zgarmadi: ",
    "Остаток товара не сохранён, корзина не изменилась: "};
inline constexpr TextPair kBasketsNotSaved {"Savatlar saqlanmadi, oxirgi o'zgarishlar bekor "
                                            "qilindi: ",
    "Корзины не сохранены, последние изменения отменены: "};
// The baskets' save was refused and nothing on the screen changed with it.
inline constexpr TextPair kBasketsNotSavedNothingUndone {
    "Savatlar saqlanmadi: ", "Корзины не сохранены: "};
// The baskets' save was refused and their stock could not go back either.
inline constexpr TextPair kBasketsNotSavedOnlyOnScreen {
    "Savatlar saqlanmadi: oxirgi o'zgarishlar hozircha faqat ekranda, saqlanmasdan kassa "
    "yopilsa, ular bekor qilinadi: ",
    "Корзины не сохранены: последние изменения пока только на экране и будут отменены, если "
    "касса закроется до их сохранения: "};
inline constexpr TextPair kTabNotClosed {"Tab yopilmadi: ", "Вкладка не закрыта: "};
inline constexpr TextPair kOrderNotReopened {"Buyurtma ochilmadi: ", "Заказ не открыт: "};
inline constexpr TextPair kOrderReopenedInPart {
    "Buyurtma to'liq ochilmadi: ", "Заказ открыт не полностью: "};
inline constexpr TextPair kBoxUnit {"quti", "коробка"};
inline constexpr TextPair kPayment {"Tolov", "Оплата"};
inline constexpr TextPair kAccessLevels {"Kirish darajalari", "Уровни доступа"};
inline constexpr TextPair kMenu {"Menyu", "Меню"};
inline constexpr TextPair kAddTab {"Tab qo'shish", "Добавить вкладку"};
inline constexpr TextPair kNotifications {"Bildirishnomalar", "Уведомления"};
inline constexpr TextPair kUpdate {"Update", "Обновить"};
inline constexpr TextPair kFinance {"Moliya", "Финансы"};
inline constexpr TextPair kSendFeedbackItem {"Izoh jo'natish", "Обратная связь"};
inline constexpr TextPair kAboutProgram {"Dastur haqida", "О программе"};
inline constexpr TextPair kVat {"Ндс", "Ндс"};

// The most the count field takes when it counts in boxes.
inline QString canEnterUpTo(const QString& count)
{
    return localized({"Bu yerga %1 tagacha kirita olasiz", "Здесь можно ввести до %1"}).arg(count);
}

} // namespace zorv::texts

/*
 * Holds the shared Uzbek and Russian screen texts as constexpr TextPair constants: buttons, column
 * heads, field names, search modes and short messages that several screens use. A plain pair
 * becomes a QString only through localized() at the point of display. The one text with
 * parameters, enteredDigits, is an inline function that localizes first and then fills in its
 * numbers.
 */
#pragma once

#include "l10n/text_pair.h"

#include <QString>

// Texts that several screens share: buttons, column heads, fields and common words.
namespace zorv::texts {

inline constexpr TextPair kClose {"Yopish", "Закрыть"};
// Names the shift-closing action; kCloseShiftToClearCache below refers to it when clearing the
// cache is asked for during an open shift.
inline constexpr TextPair kCloseShift {"Smenani yopish", "Закрыт смену"};
inline constexpr TextPair kCashInDrawer {"Kassada naqd pul", "Наличные в кассе"};
inline constexpr TextPair kCashBox {"Kassa", "Кассовый ящик"};
inline constexpr TextPair kReceipts {"Cheklar", "Чеки"};
inline constexpr TextPair kSearch {"Qidirish", "Поиск"};
inline constexpr TextPair kPrint {"Chop etish", "Печать"};
inline constexpr TextPair kBranch {"Filial", "Филиал"};
inline constexpr TextPair kClient {"Mijoz", "Клиент"};
inline constexpr TextPair kTotal {"Jami", "Итого"};
inline constexpr TextPair kPrice {"Narxi", "Цена"};
inline constexpr TextPair kQuantity {"Soni", "Количество"};
inline constexpr TextPair kDiscount {"Chegirma", "Скидка"};
inline constexpr TextPair kConfirm {"Tasdiqlash", "Подтверждать"};
inline constexpr TextPair kCancel {"Bekor qilish", "Отмена"};
// kGoBack and kBack share the Russian word but differ in Uzbek, so the two do not merge into one
// pair.
inline constexpr TextPair kGoBack {"Ortga", "Назад"};
inline constexpr TextPair kName {"Nomi", "Наименование"};
inline constexpr TextPair kSave {"Saqlash", "Сохранить"};
inline constexpr TextPair kAmount {"Summa", "Сумма"};
inline constexpr TextPair kStockLeft {"Qoldiq", "Остаток"};
inline constexpr TextPair kBack {"Orqaga", "Назад"};
// A barcode scanned where no product can be added: it changed nothing.
inline constexpr TextPair kScanNotTakenHere {
    "Shtrix-kod bu yerda qabul qilinmaydi: mahsulotlar savdo oynasida qo'shiladi.",
    "Штрихкод здесь не принимается: товары добавляются на экране продажи."};
inline constexpr TextPair kDiscounts {"Chegirmalar", "Скидки"};
inline constexpr TextPair kDebt {"Qarz", "Долг"};
inline constexpr TextPair kAll {"Barchasi", "Все"};
inline constexpr TextPair kComment {"Izoh", "Комментарий"};
// Short form of kQuantity, both languages, for a narrow column such as an abbreviated "Кол-во".
inline constexpr TextPair kQuantityShort {"Miqdor", "Кол-во"};
inline constexpr TextPair kCategories {"Kategoriyalar", "Категории"};
inline constexpr TextPair kAdd {"Qo'shish", "Добавить"};
inline constexpr TextPair kEmployee {"Xodim", "Сотрудник"};
inline constexpr TextPair kSale {"Sotuv", "Продажа"};
inline constexpr TextPair kSynchronisation {"Sinxronizatsiya", "Синхронизация"};
inline constexpr TextPair kBalance {"Balans", "Баланс"};
inline constexpr TextPair kType {"Turi", "Тип"};
inline constexpr TextPair kNotAvailable {"Mavjud emas", "Недоступно"};
inline constexpr TextPair kCloseWindow {"Oynani yopish", "Закрыть окно"};
inline constexpr TextPair kCollapse {"Yig'ish", "Свернуть"};
inline constexpr TextPair kExpand {"Yoyish", "Развернуть"};
inline constexpr TextPair kPhoneNumber {"Telefon raqami", "Номер телефона"};
inline constexpr TextPair kDelete {"O'chirish", "Удалить"};
inline constexpr TextPair kSearchClient {"Mijozni izlash", "Поиск клиента"};
inline constexpr TextPair kCard {"Karta", "Карта"};
inline constexpr TextPair kClearCache {"Kesh xotirani tozalash", "Очистить кэш-память"};
// Clearing the cache is allowed only after the current shift is closed; this text tells the
// cashier so instead of clearing it.
inline constexpr TextPair kCloseShiftToClearCache {
    "Kesh xotirani tozalash uchun joriy smenani yopish kerak",
    "Текущую смену необходимо закрыть, чтобы очистить кэш."};
// Asked before the cache is cleared, as a yes/no question.
inline constexpr TextPair kClearCacheQuestion {
    "Rostdan ham keshni tozalamoqchimisiz?", "Вы уверены, что хотите очистить кеш?"};
inline constexpr TextPair kAddPrinter {"Printer qo’shish", "Добавить принтер"};
inline constexpr TextPair kPrinters {"Printerlar", "Принтеры"};
inline constexpr TextPair kSettings {"Sozlamalar", "Настройки"};
inline constexpr TextPair kNoInternet {"Internet aloqasi mavjud emas", "Нет доступа к интернету"};
inline constexpr TextPair kTryAgain {"Qayta urinish", "Повторить попытку"};
inline constexpr TextPair kClients {"Mijozlar", "Клиенты"};
// Shown when a product with no stock left is picked.
inline constexpr TextPair kOutOfStock {"Bu mahsulot omborda qolmagan", "Этот товара нет на складе"};
inline constexpr TextPair kRemoveClientQuestion {
    "Mijozni o'chirimoqchimisiz?", "Вы хотите удалить клиента?"};
// Shown when a scanned or typed barcode matches no product.
inline constexpr TextPair kNoProductWithBarcode {
    "Ushbu shtrix-kodli mahsulot mavjud emas", "Нет продукта с этим штрих-кодом"};
inline constexpr TextPair kEraseDigit {"Raqamni o'chirish", "Стереть цифру"};
// kSearchByBarcode, kSearchByArticle and kSearchByName name the three search modes; the hints with
// trailing dots live in product_search.h.
inline constexpr TextPair kSearchByBarcode {"Shtrix kod bo'yicha qidirish", "Поиск по штрих-коду"};
inline constexpr TextPair kSearchByArticle {"Artikul bo'yicha qidirish", "Поиск по артикулу"};
inline constexpr TextPair kSearchByName {"Nomi bo'yicha qidirish", "Поиск по названию"};

// How many digits a secret field holds of how many it takes: "Kiritilgan raqamlar: 3 / 6".
inline QString enteredDigits(const QString& count, const QString& of)
{
    // The two-argument arg fills %1 and %2 in one pass, so a count holding a "%2" is not filled
    // again; for count "3" and of "6" the Russian result is "Введено цифр: 3 из 6".
    return localized({"Kiritilgan raqamlar: %1 / %2", "Введено цифр: %1 из %2"}).arg(count, of);
}

} // namespace zorv::texts

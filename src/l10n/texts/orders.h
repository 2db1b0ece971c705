/*
 * Holds the texts of the orders window: column heads, a receipt's details, its return, searches
 * for a remote receipt or order, and the upload of stored sales. Errors are built in two parts. A
 * prefix function such as receiptSearchFailed or ordersNotSent is localized at the call and takes
 * a cause. That cause is either one of the lowercase server texts here or a storageErrorText
 * sentence, so each message reads as one sentence.
 */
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
// Stand-alone form of the empty-answer message, capitalised without a full stop;
// kOfficeSentNoOrder is the lowercase form that follows a prefix.
inline constexpr TextPair kServerSentNoOrder {
    "Server buyurtmani yubormadi", "Сервер не прислал заказ"};

// What the back office made of a request of the orders window; each follows a request's
// words below.
inline constexpr TextPair kSearchTooShort {
    "Check raqami kamida 7 ta belgidan iborat bo'lishi kerak",
    "Номер чека должен содержать не менее 7 символов"};
// Starts in lowercase and ends with a full stop so that it completes a prefix:
// receiptSearchFailed(localized(kOfficeDidNotAnswer)) gives "Не удалось выполнить поиск чека:
// сервер не ответил. Проверьте…".
inline constexpr TextPair kOfficeDidNotAnswer {
    "server javob bermadi. Internet aloqasini tekshirib, qayta urinib ko'ring.",
    "сервер не ответил. Проверьте подключение к интернету и попробуйте снова."};
inline constexpr TextPair kOfficeSentNoOrder {
    "server buyurtmani yubormadi.", "сервер не прислал заказ."};
// For a server answer that came back but could not be read; it asks the cashier to try again
// before calling an administrator.
inline constexpr TextPair kOfficeAnswerUnreadable {
    "server javobini o'qib bo'lmadi. Qayta urinib ko'ring; xato takrorlansa, administratorga "
    "murojaat qiling.",
    "ответ сервера не удалось прочитать. Попробуйте снова; если ошибка повторится, обратитесь "
    "к администратору."};
// Localizes the prefix at the call and appends the cause unchanged after the colon and space.
inline QString receiptSearchFailed(const QString& reason)
{
    return localized({"Chekni qidirib bo'lmadi: ", "Не удалось выполнить поиск чека: "}) + reason;
}
// Same two-part form as receiptSearchFailed, for opening an order fetched from the server.
inline QString remoteOrderNotOpened(const QString& reason)
{
    return localized({"Buyurtmani ochib bo'lmadi: ", "Не удалось открыть заказ: "}) + reason;
}

// The upload button's answer.
inline constexpr TextPair kOrdersSending {"Cheklar yuborilmoqda...", "Чеки отправляются..."};
// Shown when the upload button is pressed while an upload is already running, so no second one
// starts.
inline constexpr TextPair kOrdersAlreadySending {
    "Cheklar allaqachon yuborilmoqda", "Чеки уже отправляются"};
inline constexpr TextPair kNoOrdersToSend {"Yuborilmagan chek yo'q", "Неотправленных чеков нет"};
// For count 5 the Uzbek text reads "Cheklar yuborildi: 5 ta" and the Russian "Чеки отправлены: 5".
inline QString ordersSent(qsizetype count)
{
    return localized({"Cheklar yuborildi: %1 ta", "Чеки отправлены: %1"}).arg(count);
}
// Some posts were accepted before one was refused; followed by the cause.
inline QString ordersPartlySent(qsizetype sent, qsizetype left, const QString& reason)
{
    // The first arg fills %1 with sent and the second then fills %2 with left; reason is added
    // after both, so a % in it is never replaced. For sent 3 and left 2: "Отправлено чеков: 3;
    // остальные 2 не отправлены: " followed by the reason.
    return localized({"%1 ta chek yuborildi, qolgan %2 tasi yuborilmadi: ",
                         "Отправлено чеков: %1; остальные %2 не отправлены: "})
               .arg(sent)
               .arg(left)
        + reason;
}

// The upload of the stored sales; each is followed by the cause (storageErrorText).
inline QString ordersSentNotMarked(const QString& reason)
{
    // For posts the server accepted but the till could not mark as sent; the text states that they
    // are not sent again and that the marking repeats on the next upload.
    return localized({"Cheklar serverga qabul qilindi, lekin kassada belgilanmadi (qayta "
                      "yuborilmaydi, keyingi yuborishda belgilanadi): ",
               "Чеки приняты сервером, но не отмечены на кассе (повторно не отправятся, отметка "
               "повторится при следующей отправке): "})
        + reason;
}
// Prefix for an upload that sent nothing; the storage cause follows it.
inline QString ordersNotSent(const QString& reason)
{
    return localized({"Cheklar yuborilmadi: ", "Чеки не отправлены: "}) + reason;
}
} // namespace zorv::texts

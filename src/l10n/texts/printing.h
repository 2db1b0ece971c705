/*
 * Holds the texts of the printers section and its add-printer dialog, as well as the reasons a
 * receipt did not print. Each cause text starts in lowercase and ends with a full stop so it can
 * follow a prefix. printCauseText picks one cause per PrintFailure kind and kPrintDocumentNotMade
 * for errors that are not PrintServiceError. receiptNotPrinted, printersNotListed and
 * printerNotSaved localize their prefix at the call and append the given reason unchanged.
 */
#pragma once

#include "l10n/text_pair.h"

#include <QString>

// The texts of the printers section and its dialog.
namespace zorv::texts {

inline constexpr TextPair kNoDataFound {"Ma'lumotlar topilmadi", "Данные не найдены"};
inline constexpr TextPair kPaperSize {"Qog'oz o'lchami", "Размер бумаги"};
inline constexpr TextPair kAddPrinterButton {"Printer qo'shish", "Добавить принтер"};
// Shown when the printer being added is already saved; its stored paper size stays as it was.
inline constexpr TextPair kPrinterAlreadySaved {
    "Bu printer allaqachon saqlangan, uning qog'oz o'lchami o'zgarmadi",
    "Этот принтер уже сохранён, размер его бумаги не изменён"};

// Why a receipt did not reach the printer (printErrorText): the cause and what to do, as one
// sentence that ends with a full stop, to follow a text that says what was not printed.
inline constexpr TextPair kPrintStopped {
    "printer to'xtatilgan yoki o'chirilgan. Printerni yoqing (yoki navbatini davom ettiring) va "
    "chekni qayta chop eting.",
    "принтер остановлен или выключен. Включите принтер (или возобновите его очередь) и "
    "напечатайте чек снова."};
// printCauseText's text for PrintFailure::refusing: the printer is reachable but does not accept
// jobs.
inline constexpr TextPair kPrintRefusing {
    "printer chek qabul qilmayapti. Printer sozlamalarida chek qabul qilishni yoqing va qayta "
    "chop eting.",
    "принтер не принимает задания. Разрешите приём заданий в настройках принтера и напечатайте "
    "чек снова."};
inline constexpr TextPair kPrintUnreachable {
    "printer bilan bog'lanib bo'lmadi. Printer yoqilgani va ulanganini tekshiring, so'ng qayta "
    "chop eting.",
    "не удалось связаться с принтером. Проверьте, что принтер включён и подключён, и напечатайте "
    "чек снова."};
// For PrintFailure::gone: the saved printer is no longer known to the system, so the fix is to
// pick it again in settings, not to print again.
inline constexpr TextPair kPrintGone {
    "saqlangan printer tizimda endi yo'q. Sozlamalarda printerni qayta tanlang.",
    "сохранённого принтера больше нет в системе. Выберите принтер заново в настройках."};
// For PrintFailure::notSent: the job reached the printer only in part.
inline constexpr TextPair kPrintNotSent {
    "chek printerga to'liq yetib bormadi. Chekni qayta chop eting.",
    "чек не дошёл до принтера целиком. Напечатайте чек снова."};
// For PrintFailure::serviceDown, the computer's print service and not the printer; it suggests a
// restart and then an administrator.
inline constexpr TextPair kPrintServiceDown {
    "kompyuterning chop etish xizmati javob bermayapti. Kompyuterni qayta ishga tushiring; xato "
    "takrorlansa, administratorga murojaat qiling.",
    "служба печати компьютера не отвечает. Перезапустите компьютер; если ошибка повторится, "
    "обратитесь к администратору."};
// For PrintFailure::timedOut; the text says the job was cancelled and will not come out later, so
// printing again does not yield two receipts.
inline constexpr TextPair kPrintTimedOut {
    "printer chekni o'z vaqtida chop etmadi, chek bekor qilindi va keyin chiqmaydi. Printer "
    "yoqilgani va ulanganini tekshiring, so'ng chekni qayta chop eting.",
    "принтер не напечатал чек вовремя; задание отменено, и чек не выйдет позже. Проверьте, что "
    "принтер включён и подключён, и напечатайте чек снова."};
// Used for every exception that is not a PrintServiceError; if trying again fails, it points to
// reinstalling the program.
inline constexpr TextPair kPrintDocumentNotMade {
    "chek hujjatini tayyorlab bo'lmadi. Qayta urinib ko'ring; xato takrorlansa, dasturni qayta "
    "o'rnating.",
    "не удалось подготовить документ чека. Попробуйте снова; если ошибка повторится, "
    "переустановите программу."};
// For PrintFailure::other and any kind without its own text.
inline constexpr TextPair kPrintOther {
    "chop etish xizmati chekni qabul qilmadi. Qayta urinib ko'ring; xato takrorlansa, printerni "
    "tekshiring.",
    "служба печати не приняла чек. Попробуйте снова; если ошибка повторится, проверьте принтер."};

// A receipt printed again from the orders window did not reach the printer.
inline QString receiptNotPrinted(const QString& reason)
{
    // With the kPrintUnreachable cause the Russian result is "Чек не напечатан: не удалось
    // связаться с принтером. Проверьте…".
    return localized({"Chek chop etilmadi: ", "Чек не напечатан: "}) + reason;
}

// The add-printer dialog could not have the system's printers.
inline QString printersNotListed(const QString& reason)
{
    // The reason follows the colon and space as given.
    return localized(
               {"Printerlar ro'yxatini olib bo'lmadi: ", "Не удалось получить список принтеров: "})
        + reason;
}

inline QString printerNotSaved(const QString& reason)
{
    // Prefix for a printer that could not be stored.
    return localized({"Printer saqlanmadi: ", "Принтер не сохранён: "}) + reason;
}

} // namespace zorv::texts

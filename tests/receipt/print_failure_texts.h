/*
 * Holds, for each PrintFailure kind, the Uzbek and Russian texts the tests expect the cashier to
 * see, plus a Qt log catcher. The first expectedText returns both texts as UTF-8 literals; the
 * second converts the chosen language's text to a QString. While a LogCatcher lives, every Qt
 * message is appended, prefixed by its category, to one static list that lines() exposes.
 * Destroying the catcher puts back the handler it replaced and empties that list.
 */
#pragma once

// What the cashier reads when a receipt did not reach the printer, for each kind of failure,
// written out as the screens say it; and a catcher of what the program logs meanwhile.

#include "features/printing/data/models/print_failure.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace zorv::test {

// Both fields are UTF-8 literals, turned into QString only by the overload that takes a language.
struct PrintFailureText {
    const char* uz;
    const char* ru;
};

// What the cashier reads for each kind, as the screens say it.
inline PrintFailureText expectedText(PrintFailure failure)
{
    // other, and any value outside the listed cases, falls through to the generic text after the
    // switch.
    switch (failure) {
    case PrintFailure::stopped:
        return {"printer to'xtatilgan yoki o'chirilgan. Printerni yoqing (yoki navbatini davom "
                "ettiring) va chekni qayta chop eting.",
            "принтер остановлен или выключен. Включите принтер (или возобновите его очередь) и "
            "напечатайте чек снова."};
    case PrintFailure::refusing:
        return {"printer chek qabul qilmayapti. Printer sozlamalarida chek qabul qilishni yoqing "
                "va qayta chop eting.",
            "принтер не принимает задания. Разрешите приём заданий в настройках принтера и "
            "напечатайте чек снова."};
    case PrintFailure::unreachable:
        return {"printer bilan bog'lanib bo'lmadi. Printer yoqilgani va ulanganini tekshiring, "
                "so'ng qayta chop eting.",
            "не удалось связаться с принтером. Проверьте, что принтер включён и подключён, и "
            "напечатайте чек снова."};
    case PrintFailure::gone:
        return {"saqlangan printer tizimda endi yo'q. Sozlamalarda printerni qayta tanlang.",
            "сохранённого принтера больше нет в системе. Выберите принтер заново в настройках."};
    case PrintFailure::notSent:
        return {"chek printerga to'liq yetib bormadi. Chekni qayta chop eting.",
            "чек не дошёл до принтера целиком. Напечатайте чек снова."};
    case PrintFailure::serviceDown:
        return {"kompyuterning chop etish xizmati javob bermayapti. Kompyuterni qayta ishga "
                "tushiring; xato takrorlansa, administratorga murojaat qiling.",
            "служба печати компьютера не отвечает. Перезапустите компьютер; если ошибка "
            "повторится, обратитесь к администратору."};
    case PrintFailure::timedOut:
        return {"printer chekni o'z vaqtida chop etmadi, chek bekor qilindi va keyin chiqmaydi. "
                "Printer yoqilgani va ulanganini tekshiring, so'ng chekni qayta chop eting.",
            "принтер не напечатал чек вовремя; задание отменено, и чек не выйдет позже. "
            "Проверьте, что принтер включён и подключён, и напечатайте чек снова."};
    case PrintFailure::other:
        break;
    }
    return {"chop etish xizmati chekni qabul qilmadi. Qayta urinib ko'ring; xato takrorlansa, "
            "printerni tekshiring.",
        "служба печати не приняла чек. Попробуйте снова; если ошибка повторится, проверьте "
        "принтер."};
}

// uzbek true picks the Uzbek text; false picks the Russian.
inline QString expectedText(PrintFailure failure, bool uzbek)
{
    const PrintFailureText text = expectedText(failure);
    return QString::fromUtf8(uzbek ? text.uz : text.ru);
}

// What the program writes to its log while it lives.
class LogCatcher {
public:
    // Keeps the handler being replaced so the destructor can restore it.
    LogCatcher() { previous_ = qInstallMessageHandler(&LogCatcher::take); }
    ~LogCatcher()
    {
        qInstallMessageHandler(previous_);
        // Clearing here lets the next catcher start empty. Two catchers alive at once would share
        // the one list, and the first to go would empty it for both.
        lines().clear();
    }
    static QStringList& lines()
    {
        // One list for all catchers, created on first use.
        static QStringList caught;
        return caught;
    }

private:
    static void take(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        // Every message type lands here, and none is passed on to the previous handler. Each line
        // reads as the category, a colon and a blank, then the message.
        lines() << QString::fromUtf8(context.category) + QStringLiteral(": ") + message;
    }
    QtMessageHandler previous_ = nullptr;
};

} // namespace zorv::test

#include "l10n/storage_error_text.h"

#include "l10n/app_localizations.h"
#include "storage/nusk/storage_failure.h"

#include <QLoggingCategory>

namespace zorv {

namespace {

Q_LOGGING_CATEGORY(lcStorage, "zorv.storage", QtInfoMsg)

} // namespace

QString storageErrorText(const std::exception& error)
{
    const nusk::StorageFailure failure = nusk::classifyStorageFailure(error);
    qCWarning(lcStorage, "The stored data could not be read or written: %s", error.what());
    switch (failure) {
    case nusk::StorageFailure::noSpace:
        return tr2("diskda bo'sh joy qolmagan. Diskda joy bo'shating va qayta urinib ko'ring.",
                   "на диске не осталось места. Освободите место на диске и попробуйте снова.");
    case nusk::StorageFailure::noPermission:
        return tr2("ma'lumotlar papkasiga yozishga ruxsat yo'q. Kompyuter administratoriga murojaat "
                   "qiling.",
                   "нет права записи в папку данных. Обратитесь к администратору компьютера.");
    case nusk::StorageFailure::damaged:
        return tr2("ma'lumotlar fayli shikastlangan. Dasturni qayta ishga tushiring: u faylni "
                   "tiklaydi.",
                   "файл данных повреждён. Перезапустите программу: она восстановит файл.");
    case nusk::StorageFailure::inUse:
        return tr2("ma'lumotlar dasturning boshqa nusxasi tomonidan band. Uni yoping va qayta urinib "
                   "ko'ring.",
                   "данные заняты другой копией программы. Закройте её и попробуйте снова.");
    case nusk::StorageFailure::other:
        break;
    }
    return tr2("ma'lumotlarni diskka yozib bo'lmadi. Qayta urinib ko'ring; xato takrorlansa, "
               "dasturni qayta ishga tushiring.",
               "не удалось записать данные на диск. Попробуйте снова; если ошибка повторится, "
               "перезапустите программу.");
}

} // namespace zorv

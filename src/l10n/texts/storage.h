/*
 * Messages for a read or write of the stored data that failed, one per cause: no space, no
 * permission, a damaged file, a file and a folder swapped, data held by another copy, and any
 * other failure. Each starts in lower case and ends with what the cashier should do, so it reads
 * as the tail of a longer sentence.
 */
#pragma once

#include "l10n/text_pair.h"

// What a cashier is told when the stored data could not be read or written.
namespace zorv::texts {

inline constexpr TextPair kStorageNoSpace {
    "diskda bo'sh joy qolmagan. Diskda joy bo'shating va qayta urinib ko'ring.",
    "на диске не осталось места. Освободите место на диске и попробуйте снова."};
inline constexpr TextPair kStorageNoPermission {
    "ma'lumotlar papkasiga yozishga ruxsat yo'q. Kompyuter administratoriga murojaat qiling.",
    "нет права записи в папку данных. Обратитесь к администратору компьютера."};
// Unlike the others, it asks for a restart rather than a retry, since the text says the restart
// restores the file.
inline constexpr TextPair kStorageDamaged {
    "ma'lumotlar fayli shikastlangan. Dasturni qayta ishga tushiring: u faylni tiklaydi.",
    "файл данных повреждён. Перезапустите программу: она восстановит файл."};
inline constexpr TextPair kStorageInTheWay {
    "ma'lumotlar papkasida fayl turishi kerak bo'lgan joyda papka (yoki aksincha) turibdi. Uni "
    "boshqa joyga ko'chiring va qayta urinib ko'ring.",
    "в папке данных на месте файла находится папка (или наоборот). Перенесите её в другое место "
    "и попробуйте снова."};
inline constexpr TextPair kStorageInUse {
    "ma'lumotlar dasturning boshqa nusxasi tomonidan band. Uni yoping va qayta urinib ko'ring.",
    "данные заняты другой копией программы. Закройте её и попробуйте снова."};
inline constexpr TextPair kStorageOther {
    "ma'lumotlarni diskka yozib bo'lmadi. Qayta urinib ko'ring; xato takrorlansa, dasturni qayta "
    "ishga tushiring.",
    "не удалось записать данные на диск. Попробуйте снова; если ошибка повторится, перезапустите "
    "программу."};

} // namespace zorv::texts

#pragma once

#include "l10n/text_pair.h"

// What start-up tells the cashier when it cannot go on. Both languages are shown at once: the
// language setting lives in the very data that could not be used. "%1" is a box's title or a
// path, as each text says.
namespace zorv::texts {

// A heading that names no cause, so it can stand above any of the pairs below.
inline constexpr TextPair kStartupRefused {"Zorv POS ishga tushmadi.", "Zorv POS не запустился."};

inline constexpr TextPair kStartupInUse {
    "Dastur bu kompyuterda allaqachon ishlab turibdi va ma'lumotlar band.",
    "Программа уже работает на этом компьютере, и данные заняты."};
// Covers a copy that holds the data but has no window to switch to; the restart is what frees the
// data.
inline constexpr TextPair kStartupInUseToDo {
    "Nima qilish kerak: ochiq Zorv POS oynasiga o'ting. Oyna ko'rinmasa, kompyuterni qayta yoqing "
    "va dasturni bir marta ishga tushiring.",
    "Что делать: перейдите в открытое окно Zorv POS. Если окна не видно, перезагрузите компьютер "
    "и запустите программу один раз."};

// Its remedy below points at the disk that holds the data folder, not at any disk.
inline constexpr TextPair kStartupNoSpace {
    "Diskda bo'sh joy qolmagan.", "На диске не осталось места."};
inline constexpr TextPair kStartupNoSpaceToDo {
    "Nima qilish kerak: ma'lumotlar papkasi turgan diskda joy bo'shating va dasturni qayta ishga "
    "tushiring.",
    "Что делать: освободите место на диске, где лежит папка данных, и запустите программу "
    "снова."};

inline constexpr TextPair kStartupNoPermission {
    "Ma'lumotlar papkasiga kirish uchun ruxsat yo'q.", "Нет доступа к папке данных."};
inline constexpr TextPair kStartupNoPermissionToDo {
    "Nima qilish kerak: kompyuter administratoridan ma'lumotlar papkasiga o'qish va yozish "
    "ruxsatini so'rang.",
    "Что делать: попросите администратора компьютера дать право чтения и записи в папку "
    "данных."};

// %1: the box's title.
inline constexpr TextPair kStartupUnreadable {
    "«%1» ma'lumotlari dastur o'qiy olmaydigan yozuvni saqlaydi. Fayl o'zgartirilmadi.",
    "Данные «%1» содержат запись, которую программа не может прочитать. Файл не изменён."};
// The remedy offers a newer program rather than a repair, since the unreadable file is left
// unchanged.
inline constexpr TextPair kStartupUnreadableToDo {
    "Nima qilish kerak: dasturning yangi versiyasini o'rnating yoki qo'llab-quvvatlash xizmatiga "
    "murojaat qiling.",
    "Что делать: установите новую версию программы или обратитесь в службу поддержки."};

// %1: the path of what is in the way.
inline constexpr TextPair kStartupFolderInTheWay {
    "Ma'lumotlar fayli turishi kerak bo'lgan joyda papka turibdi: %1",
    "На месте файла данных находится папка: %1"};
// The mirror of the text above: a file stands where the data folder should be. Each has its own
// remedy, since the thing to move differs.
inline constexpr TextPair kStartupFileInTheWay {
    "Ma'lumotlar papkasi turishi kerak bo'lgan joyda fayl turibdi: %1",
    "На месте папки данных находится файл: %1"};
// Both remedies warn that the thing in the way may hold something needed, so they ask to move it,
// not to delete it.
inline constexpr TextPair kStartupFolderInTheWayToDo {
    "Nima qilish kerak: bu papkani boshqa joyga ko'chiring (unda kerakli narsa bo'lishi mumkin) va "
    "dasturni qayta ishga tushiring.",
    "Что делать: перенесите эту папку в другое место (в ней может быть что-то нужное) и "
    "запустите программу снова."};
inline constexpr TextPair kStartupFileInTheWayToDo {
    "Nima qilish kerak: bu faylni boshqa joyga ko'chiring (unda kerakli narsa bo'lishi mumkin) va "
    "dasturni qayta ishga tushiring.",
    "Что делать: перенесите этот файл в другое место (в нём может быть что-то нужное) и "
    "запустите программу снова."};

// %1: the box's title.
inline constexpr TextPair kStartupNotOpened {
    "«%1» ma'lumotlarini ochib bo'lmadi.", "Не удалось открыть данные «%1»."};
// The same failure when no box title is at hand, so it has no %1; kStartupNotOpenedToDo fits
// either text.
inline constexpr TextPair kStartupDataNotOpened {
    "Ma'lumotlarni ochib bo'lmadi.", "Не удалось открыть данные."};
inline constexpr TextPair kStartupNotOpenedToDo {
    "Nima qilish kerak: dasturni qayta ishga tushiring. Xato takrorlansa, qo'llab-quvvatlash "
    "xizmatiga murojaat qiling.",
    "Что делать: запустите программу снова. Если ошибка повторится, обратитесь в службу "
    "поддержки."};
// %1: the box's title.
inline constexpr TextPair kStartupNotWritten {
    "«%1» ma'lumotlarini diskka yozib bo'lmadi.", "Не удалось записать данные «%1» на диск."};
// Unlike the remedy for an open failure, it asks to check that the disk works and has free space
// before the restart.
inline constexpr TextPair kStartupNotWrittenToDo {
    "Nima qilish kerak: disk ishlayotganini va unda bo'sh joy borligini tekshiring, so'ng "
    "dasturni qayta ishga tushiring. Xato takrorlansa, qo'llab-quvvatlash xizmatiga murojaat "
    "qiling.",
    "Что делать: проверьте, что диск исправен и на нём есть свободное место, затем запустите "
    "программу снова. Если ошибка повторится, обратитесь в службу поддержки."};

// %1: the data folder's path.
inline constexpr TextPair kStartupDataFolder {"Ma'lumotlar papkasi: %1", "Папка данных: %1"};

} // namespace zorv::texts

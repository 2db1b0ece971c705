#pragma once

#include "l10n/text_pair.h"

// The texts of the synchronisation window.
namespace zorv::texts {

inline constexpr TextPair kSyncUpdatesData {
    "Dastur yangilanganda mahsulotlar, xodimlar va mijozlar haqidagi ma’lumotlar yangilanadi!",
    "При обновлении программы будет обновляться информация о продукции, сотрудниках и клиентах!"};
inline constexpr TextPair kSyncTakesSeconds {
    "Bu bir necha soniya vaqtingizni oladi", "Это займет у вас несколько секунд"};
inline constexpr TextPair kUpdateYes {"Ha", "Обновить"};
inline constexpr TextPair kErrors {"Xatoliklar", "Ошибки"};
inline constexpr TextPair kExit {"Chiqish", "Выход"};
inline constexpr TextPair kLoadedSuffix {"yuklandi", "загружен"};
inline constexpr TextPair kUsers {"Foydalanuvchilar", "Пользователи"};
inline constexpr TextPair kOrganisation {"Tashkilot", "Организация"};
inline constexpr TextPair kSyncCashBox {"Kesh qutisi", "Кассовый ящик"};
inline constexpr TextPair kEmployees {"Xodimlar", "Сотрудники"};
inline constexpr TextPair kBrands {"Brendlar", "Бренды"};
inline constexpr TextPair kProducts {"Mahsulotlar", "Продукты"};

// A run could not store what it fetched, or its time.
inline QString syncNotSaved(const QString& reason)
{
    return localized({"Ma'lumotlar saqlanmadi: ", "Данные не сохранены: "}) + reason;
}

// The first download could not mark the till signed in.
inline QString signInNotSaved(const QString& reason)
{
    return localized({"Kirish saqlanmadi: ", "Вход не сохранён: "}) + reason;
}

} // namespace zorv::texts

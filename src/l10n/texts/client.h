/*
 * Holds the Uzbek and Russian texts of the client search and the new client dialog as constexpr
 * TextPair constants, each turned into a QString by localized() where it is shown; clientNotSaved
 * puts its prefix before a given cause.
 */
#pragma once

#include "l10n/text_pair.h"

#include <QString>

// The texts of the client search and the new client dialog.
namespace zorv::texts {

inline constexpr TextPair kExistingUsers {"Mavjud foydalanuvchilar:", "Mavjud foydalanuvchilar:"};
inline constexpr TextPair kFirstName {"Ism", "Имя"};
inline constexpr TextPair kSurname {"Familiya", "Фамилия"};
inline constexpr TextPair kAddNew {"Yangi qo'shish", "Добавить новое"};
inline constexpr TextPair kSearchingClient {"Mijoz qidirilmoqda...", "Ищем клиента..."};
inline constexpr TextPair kAddClient {"Mijoz qo'shish", "Добавить клиента"};
inline constexpr TextPair kPhoneNumberField {"Telefon nomer", "Телефонный номер"};
inline constexpr TextPair kPatronymic {"Sharif", "Отчество"};
inline constexpr TextPair kGender {"Jinsi", "Пол"};
// Shown when the server's answer to adding a client holds no client, so the client is not kept.
inline constexpr TextPair kServerReturnedNoClient {
    "Server yangi mijozni qaytarmadi, mijoz saqlanmadi",
    "Сервер не вернул нового клиента, клиент не сохранён"};
inline constexpr TextPair kCashback {"Keshbek", "Возврат наличных"};
inline constexpr TextPair kMale {"Erkak", "Мужской"};
inline constexpr TextPair kFemale {"Ayol", "Женщина"};
inline constexpr TextPair kChooseGender {"Tanlang", "Выбрать"};

// localized runs on each call, so the prefix follows the language in use at that moment; reason is
// appended as given, and an empty reason leaves only the prefix ending in a colon and a space.
inline QString clientNotSaved(const QString& reason)
{
    return localized({"Mijoz saqlanmadi: ", "Клиент не сохранён: "}) + reason;
}

} // namespace zorv::texts

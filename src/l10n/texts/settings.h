/*
 * Holds the texts of the settings window as TextPair constants: language, the scale barcode
 * prefix, switches for electronic payments, the virtual keyboard, count asking and pickers, and
 * two prefixes that take a storage cause.
 */
#pragma once

#include "l10n/text_pair.h"

#include <QString>

// The texts of the settings window.
namespace zorv::texts {

inline constexpr TextPair kLanguage {"Til", "Язык"};
// Label of the scale prefix field; kEnterScalePrefix is its hint and asks for the barcode prefix
// of scale labels.
inline constexpr TextPair kScalePrefix {"Tarozi uchun prefix", "Префикс весов"};
inline constexpr TextPair kEnterScalePrefix {
    "Tarozi uchun shtrix kod prefixini kiriting", "Введите префикс штрих-кода для весов"};
inline constexpr TextPair kElectronicPayments {"Elektron to'lovlar", "Электронные платежи"};
inline constexpr TextPair kVirtualKeyboard {"Virtual klaviatura", "Виртуальная клавиатура"};
inline constexpr TextPair kAskForCount {"Sonlarni sanash", "Подсчет чисел"};
inline constexpr TextPair kPickers {"Tanlagichlar", "Селекторы"};

// Localizes the prefix at the call and appends the reason unchanged after the colon and space.
inline QString settingNotSaved(const QString& reason)
{
    return localized({"Sozlama saqlanmadi: ", "Настройка не сохранена: "}) + reason;
}

// Same form for a cache clear that failed.
inline QString cacheNotCleared(const QString& reason)
{
    return localized({"Kesh tozalanmadi: ", "Кэш не очищен: "}) + reason;
}

} // namespace zorv::texts

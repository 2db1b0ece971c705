#pragma once

#include "l10n/text_pair.h"

// The texts of the date wheel of the date sheet.
namespace zorv::texts {

inline constexpr TextPair kDateSheet {"Sanani tanlang", "Выберите дату"};
inline constexpr TextPair kWheelDay {"Kun", "День"};
inline constexpr TextPair kWheelMonth {"Oy", "Месяц"};
inline constexpr TextPair kWheelYear {"Yil", "Год"};

// The months as the wheel lists them, January first.
inline constexpr TextPair kMonths[12] = {
    {"Yanvar", "Январь"},
    {"Fevral", "Февраль"},
    {"Mart", "Март"},
    {"Aprel", "Апрель"},
    {"May", "Май"},
    {"Iyun", "Июнь"},
    {"Iyul", "Июль"},
    {"Avgust", "Август"},
    {"Sentabr", "Сентябрь"},
    {"Oktabr", "Октябрь"},
    {"Noyabr", "Ноябрь"},
    {"Dekabr", "Декабрь"},
};

} // namespace zorv::texts

#pragma once

#include "l10n/text_pair.h"

#include <QString>

// The texts of the access levels and the PIN screen.
namespace zorv::texts {

inline constexpr TextPair kNoEmployees {"Xodimlar mavjud emas", "Нет доступных сотрудников"};
inline constexpr TextPair kReportWord {"xisobot", "отчет"};
inline constexpr TextPair kEnterAccessCode {"Kirish kodini kiriting", "Введите код доступа"};
inline constexpr TextPair kWaitTime {"Kutish vaqti:", "Время ожидания:"};
inline constexpr TextPair kSecondsShort {"sek", "сек"};
inline constexpr TextPair kHoursUnit {"soat", "часы"};
inline constexpr TextPair kMinutesUnit {"min", "мин"};

// The PIN was right; the cashier it names could not be kept.
inline QString cashierNotSaved(const QString& reason)
{
    return localized({"Kassir saqlanmadi: ", "Кассир не сохранён: "}) + reason;
}

} // namespace zorv::texts

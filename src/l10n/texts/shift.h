#pragma once

#include "l10n/text_pair.h"

// The texts of opening and closing a shift.
namespace zorv::texts {

inline constexpr TextPair kMinimumCashForTrade {
    "Savdo uchun minimal naqd pul miqdori", "Минимальная сумма денег для торговли"};
inline constexpr TextPair kCreateShift {"Smenani yaratish", "Создать смену"};

} // namespace zorv::texts

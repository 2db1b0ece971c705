#pragma once

#include "l10n/text_pair.h"

#include <QString>

// The texts of opening and closing a shift.
namespace zorv::texts {

inline constexpr TextPair kMinimumCashForTrade {
    "Savdo uchun minimal naqd pul miqdori", "Минимальная сумма денег для торговли"};
inline constexpr TextPair kCreateShift {"Smenani yaratish", "Создать смену"};
// The back office opened the shift, the till has not recorded it yet: the keypad shows the
// starting cash it was opened with, fixed, and the button ("Davom etish", kContinue) records the
// shift.
inline constexpr TextPair kShiftOpenedWithCash {
    "Smena shu boshlang'ich naqd pul bilan ochilgan", "Смена открыта с этой суммой наличных"};

// The till could not note the opening it was about to ask for: the back office was not asked,
// and trying again asks it.
inline QString shiftNotOpened(const QString& reason)
{
    return localized({"Smena ochilmadi: ", "Смена не открыта: "}) + reason;
}

// The back office opened the shift, the till could not record it: trying again finishes it
// without opening a second one.
inline QString shiftOpeningNotSaved(const QString& reason)
{
    return localized({"Smena ochildi, lekin kassada saqlanmadi: ",
               "Смена открыта, но не сохранена на кассе: "})
        + reason;
}

// The back office closed the shift, the till could not record it: trying again finishes it
// without closing it a second time.
inline QString shiftClosingNotSaved(const QString& reason)
{
    return localized({"Smena yopildi, lekin kassada saqlanmadi: ",
               "Смена закрыта, но не сохранена на кассе: "})
        + reason;
}

// The till could not store that it was about to ask the back office to close the shift, so it
// did not ask: the shift is still open, and trying again asks.
inline QString shiftNotClosed(const QString& reason)
{
    return localized({"Smena yopilmadi: ", "Смена не закрыта: "}) + reason;
}

} // namespace zorv::texts

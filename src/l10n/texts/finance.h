/*
 * Holds the Uzbek and Russian texts of the finance page as TextPair constants: income and outgo,
 * the sender type and sender fields, the date, and the error for an amount that is not accepted.
 */
#pragma once

#include "l10n/text_pair.h"

// The texts of the finance page and its dialogs.
namespace zorv::texts {

inline constexpr TextPair kIncome {"Kirim", "Ввод"};
inline constexpr TextPair kOutgo {"Chiqim", "Вывод"};
inline constexpr TextPair kFinanceManagement {"Moliya boshqaruvi", "Управления финансами"};
// Shown for an amount the field does not take; both languages give the digits-only form 15000 as
// the example.
inline constexpr TextPair kAmountInvalid {
    "Miqdor noto'g'ri: faqat raqamlarni kiriting, masalan 15000",
    "Неверная сумма: введите только цифры, например 15000"};
inline constexpr TextPair kSenderType {"Jo`natuvchi turi", "Тип отправителя"};
inline constexpr TextPair kSender {"Jo`natuvchi", "Отправитель"};
inline constexpr TextPair kDate {"Sana", "Дата"};

} // namespace zorv::texts

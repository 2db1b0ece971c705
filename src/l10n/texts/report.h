/*
 * Holds the Uzbek and Russian labels of the X and Z reports as TextPair constants. They cover the
 * shift's opening and its cash movements (starting cash, cash payments and refunds, cash-ins,
 * cash-outs, collection, expected cash) and the sales totals split by way of payment.
 */
#pragma once

#include "l10n/text_pair.h"

// The texts of the X and Z reports.
namespace zorv::texts {

inline constexpr TextPair kCashManagement {"Naqd pulni boshqarish", "Управление наличными"};
inline constexpr TextPair kLock {"Qulflash", "Блокировка"};
inline constexpr TextPair kOpenedBy {"Tomonidan ochilgan", "Открыт"};
inline constexpr TextPair kCashAtShiftStart {"Smena boshida naqd pul", "Наличные на начало смены"};
inline constexpr TextPair kCashPayments {"Naqd to'lovlar", "Оплаты наличными"};
inline constexpr TextPair kCashRefunds {"Naqd pulda qaytimlar", "Возврат наличными"};
// kCashIns and kCashOuts label money put into and taken out of the drawer, apart from the payments
// and refunds above them.
inline constexpr TextPair kCashIns {"Kirimlar", "Внесения"};
inline constexpr TextPair kCashOuts {"Chiqimlar", "Изъятия"};
inline constexpr TextPair kCollection {"Inkassatsiya", "Инкассация"};
inline constexpr TextPair kExpectedCash {"Kutilayotgan pul miqdori", "Ожидаемая сумма наличных"};
inline constexpr TextPair kTotalSales {"Jami sotuvlar", "Итог продаж"};
inline constexpr TextPair kSales {"Savdolar", "Продажи"};
inline constexpr TextPair kInCash {"Naqd pulda", "Наличными"};
inline constexpr TextPair kCardPlastic {"Plastik", "Пластик"};
// Cashback used as a way of payment in the totals; the client dialog's kCashback in client.h is a
// separate pair.
inline constexpr TextPair kCashbackPayment {"Keshbek to'lov", "Кешбек оплата"};

} // namespace zorv::texts

#pragma once

#include "l10n/text_pair.h"

// The texts of the sell screen.
namespace zorv::texts {

inline constexpr TextPair kNoMoreLeft{"Boshqa qolmadi", "Больше не осталось"};
inline constexpr TextPair kMaximumQuantity{"Maksimal miqdor", "Максимальное количество"};
inline constexpr TextPair kNoFreeTabForOrder{
    "Buyurtmani ochish uchun bo'sh tab yo'q: joriy savatni yakunlang yoki tablardan birini "
    "yoping.",
    "Нет свободной вкладки для заказа: завершите текущую корзину или закройте одну из вкладок."};
inline constexpr TextPair kBoxUnit{"quti", "коробка"};
inline constexpr TextPair kPayment{"Tolov", "Оплата"};

} // namespace zorv::texts

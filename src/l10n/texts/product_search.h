#pragma once

#include "l10n/text_pair.h"

// The texts of the product search.
namespace zorv::texts {

inline constexpr TextPair kSearchByBarcodeHint {
    "Shtrix-kod orqali qidirish...", "Поиск по штрихкоду..."};
inline constexpr TextPair kSearchByArticleHint {
    "Artikul bo'yicha qidiruv...", "Поиск по артикулу..."};

} // namespace zorv::texts

#pragma once

#include "l10n/text_pair.h"

// The texts of the local catalogues.
namespace zorv::texts {

inline constexpr TextPair kEnterNameHint {"Nomini kiriting...", "Введите название..."};
inline constexpr TextPair kCatalogues {"Kataloglar", "Каталоги"};
inline constexpr TextPair kNewCatalogue {"Yangi katalog", "Новый каталог"};
inline constexpr TextPair kRename {"Nomini o'zgartirish", "Переименовать"};
inline constexpr TextPair kDeleteQuestion {
    "Rosdan o'chirmoqchimisiz?", "Вы уверены, что хотите это удалить?"};

} // namespace zorv::texts

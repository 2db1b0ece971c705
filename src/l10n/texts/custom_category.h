#pragma once

#include "l10n/text_pair.h"

#include <QString>

// The texts of the local catalogues.
namespace zorv::texts {

inline constexpr TextPair kEnterNameHint {"Nomini kiriting...", "Введите название..."};
inline constexpr TextPair kCatalogues {"Kataloglar", "Каталоги"};
inline constexpr TextPair kNewCatalogue {"Yangi katalog", "Новый каталог"};
inline constexpr TextPair kRename {"Nomini o'zgartirish", "Переименовать"};
inline constexpr TextPair kDeleteQuestion {
    "Rosdan o'chirmoqchimisiz?", "Вы уверены, что хотите это удалить?"};

// A write of the catalogues the disk refused; each is followed by the cause (storageErrorText).
inline QString catalogueNotSaved(const QString& reason)
{
    return localized({"Katalog saqlanmadi: ", "Каталог не сохранён: "}) + reason;
}
inline QString catalogueNotDeleted(const QString& reason)
{
    return localized({"Katalog o'chirilmadi: ", "Каталог не удалён: "}) + reason;
}
} // namespace zorv::texts

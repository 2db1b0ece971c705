#pragma once

#include "l10n/text_pair.h"
#include "utils/format/shared_enums.h"

#include <QString>

#include <functional>
#include <optional>

namespace zorv {

// One entry of the drawer: a tap calls onTap with the entry's kind.
struct DrawerItem {
    DrawerItemEnum type = DrawerItemEnum::notifications;
    std::function<void(DrawerItemEnum)> onTap = {};
    QString title = {};
    QString iconPath = {}; // a vector picture, e.g. ":/assets/icons/setting.svg"
    // When given, the title in both languages: the row shows it in the language of the moment.
    std::optional<TextPair> words = {};
};

} // namespace zorv

#pragma once

#include "utils/format/shared_enums.h"

#include <QString>

#include <functional>

namespace zorv {

// One entry of the drawer: a tap calls onTap with the entry's kind.
struct DrawerItem {
    DrawerItemEnum type = DrawerItemEnum::notifications;
    std::function<void(DrawerItemEnum)> onTap = {};
    QString title = {};
    QString iconPath = {}; // a vector picture, e.g. ":/assets/icons/setting.svg"
};

} // namespace zorv

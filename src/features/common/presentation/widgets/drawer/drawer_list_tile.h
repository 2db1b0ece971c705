#pragma once

#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/drawer/drawer_item.h"

namespace zorv {

// One entry row: the entry's picture in its own colours, a gap of H(12) and
// the title (AppColors::title, 16, w500). A tap anywhere on the row reports the
// entry's kind.
class DrawerListTile : public AppTap {
    Q_OBJECT
public:
    explicit DrawerListTile(DrawerItem item, QWidget* parent = nullptr);
    const DrawerItem& item() const { return item_; }

private:
    DrawerItem item_;
};

} // namespace zorv

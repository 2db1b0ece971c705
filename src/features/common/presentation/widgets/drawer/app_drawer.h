#pragma once

#include "features/common/presentation/widgets/drawer/drawer_item.h"

#include <QWidget>

#include <vector>

namespace zorv {

class DrawerTop;
class DrawerListTile;
class AppBaseText;
class KeyboardWalk;

// The side panel: white, square corners, 28 % of the window's width; the
// header, the entries in a list that scrolls and fills the free height, and
// the program's version at the foot. Show it with AppNavigation::openEndDrawer;
// AppNavigation::pop closes it.
class AppDrawer : public QWidget {
    Q_OBJECT
public:
    explicit AppDrawer(std::vector<DrawerItem> items, QWidget* parent = nullptr);

    DrawerTop* top() const { return top_; }
    const std::vector<DrawerListTile*>& tiles() const { return tiles_; }
    AppBaseText* footer() const { return footer_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    DrawerTop* top_;
    std::vector<DrawerListTile*> tiles_;
    AppBaseText* footer_;
    KeyboardWalk* walk_;
};

} // namespace zorv

#pragma once

#include "features/common/presentation/widgets/drawer/app_drawer.h"

#include <functional>

namespace zorv {

// The sell screen's end drawer: notifications, settings, update, finance, receipts, feedback
// and about, in this order; a tap reports the entry's kind.
class SellPageDrawer : public AppDrawer {
    Q_OBJECT
public:
    explicit SellPageDrawer(std::function<void(DrawerItemEnum)> onTap, QWidget* parent = nullptr);

    static std::vector<DrawerItem> items(std::function<void(DrawerItemEnum)> onTap);
};

// About the program, in Russian only: 400 units wide, shown as a plain modal dialog.
class AboutAppDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kVersion = "1.0.0";
    static constexpr const char* kPhone = "+998 71 200 00 00";

    explicit AboutAppDialog(const QString& productName, QWidget* parent = nullptr);

    QStringList paragraphs() const;

private:
    QStringList paragraphs_;
};

} // namespace zorv

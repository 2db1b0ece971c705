#pragma once

#include "features/product_search/data/models/search_type_enum.h"
#include "features/sell/data/models/tab_model.h"
#include "features/sell/presentation/widgets/tabs_part.h"

#include <QWidget>

#include <functional>

namespace zorv {

class AppTap;

// The sell screen's app bar, 80 high: the logo (a partial sync), the network mark, the tab
// strip, and the buttons clear data, client search, the three product searches, access screen
// and menu.
class SellAppBarWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 80;

    struct Actions {
        std::function<void()> onLogo;
        std::function<void()> onClearData;
        std::function<void()> onClientSearch;
        std::function<void(SearchTypeEnum)> onProductSearch;
        std::function<void()> onAccessLevel;
        std::function<void()> onMenu;
        TabsPart::Actions tabs;
    };

    explicit SellAppBarWidget(Actions actions, QWidget* parent = nullptr);

    TabsPart* tabs() const { return tabs_; }
    AppTap* logo() const { return logo_; }
    // The buttons by name: "clearData", "clientSearch", "search_byProductName",
    // "search_byBarcode", "search_bySKU", "accessLevel", "menu".
    QWidget* button(const QString& name) const;

private:
    TabsPart* tabs_;
    AppTap* logo_;
};

} // namespace zorv

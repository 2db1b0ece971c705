#pragma once

#include "features/sell/data/models/sell_state.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace zorv::store {
class BoxListenable;
}

namespace zorv {

class BottomLayerOfSellPage;
class CalculationPart;
class CategoriesPathWidget;
class ControlSide;
class CustomCategoriesPart;
class GridViewWidget;
class HorizontalFrameWidget;
class KeyboardWalk;
class OrderListScrollController;
class OrderListView;
class SellAppBarWidget;
class SellBloc;

// The sell screen: the app bar with the tab strip, the order list with its totals on the left,
// the catalogue on the right, the status bar and the end drawer. It creates the controller
// from the saved state, maps the keys to its events and renders every new state. Keys reach it
// only while it holds the focus (never while a dialog or another page is on top).
class SellPage : public QWidget {
    Q_OBJECT
public:
    explicit SellPage(QWidget* parent = nullptr);
    ~SellPage() override;

    // One order list row with its margins.
    static constexpr int kOrderRowExtent = 69;

    SellBloc& bloc() const { return *bloc_; }
    SellAppBarWidget* appBar() const { return appBar_; }
    OrderListView* orderList() const { return orderList_; }
    OrderListScrollController* orderListScroll() const { return scroll_; }
    CalculationPart* calculation() const { return calculation_; }
    CategoriesPathWidget* path() const { return path_; }
    GridViewWidget* grid() const { return grid_; }
    // The two panes: the basket's and the catalogue's.
    HorizontalFrameWidget* body() const { return body_; }
    // The strip of local catalogues. Its class belongs to the custom-category feature, whose
    // header the caller includes to name it; the page itself only holds it as a widget.
    template <class Strip = CustomCategoriesPart> Strip* customCategories() const
    {
        return qobject_cast<Strip*>(customCategories_);
    }
    BottomLayerOfSellPage* statusBar() const { return statusBar_; }
    // How many times the page rendered a state (the grid changes far less often).
    int renders() const { return renders_; }
    // Tab and Shift+Tab over the screen's controls.
    KeyboardWalk* keyboardWalk() const { return walk_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void render(const SellState& s);
    void installKeys();
    void openDrawer();
    void clearData();

    std::shared_ptr<SellBloc> bloc_;
    ControlSide* control_ = nullptr;
    OrderListScrollController* scroll_ = nullptr;
    SellAppBarWidget* appBar_ = nullptr;
    OrderListView* orderList_ = nullptr;
    CalculationPart* calculation_ = nullptr;
    CategoriesPathWidget* path_ = nullptr;
    GridViewWidget* grid_ = nullptr;
    HorizontalFrameWidget* body_ = nullptr;
    QWidget* customCategories_ = nullptr;
    // Tells the strip the category the grid shows (set once the strip is made).
    std::function<void(const AnyCategoryModel&)> showCategoryInStrip_;
    QWidget* statusSlot_ = nullptr;
    BottomLayerOfSellPage* statusBar_ = nullptr;
    std::optional<std::int64_t> statusClientId_;
    std::shared_ptr<store::BoxListenable> socketListenable_;
    std::optional<std::uint64_t> socketListener_;
    int renders_ = 0;
    KeyboardWalk* walk_ = nullptr;
    // The serial of the last line brought into view.
    std::uint64_t shownLineSerial_ = 0;
};

} // namespace zorv

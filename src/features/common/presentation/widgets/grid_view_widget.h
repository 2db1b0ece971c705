#pragma once

#include "app/async/coalescer.h"
#include "features/common/presentation/widgets/catalogue_grid_model.h"

#include <QListView>
#include <QTimer>

#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

class QLabel;

namespace zorv {

class AppCustomTooltip;

// The catalogue grid: 4 columns, 10 between rows, 12 between columns, each cell 0.797 as wide
// as high. Taps go to the given actions; a long press on the add cell to onAddLongPress. Over
// each shown cell's name lies its NameTooltip with the whole name; a tap on it is the cell's.
class GridViewWidget : public QListView {
    Q_OBJECT
public:
    static constexpr int kColumns = 4;
    static constexpr int kRowGap = 10;
    static constexpr int kColumnGap = 12;
    static constexpr double kAspect = 0.797;

    explicit GridViewWidget(QWidget* parent = nullptr);

    void setContent(const GridContent& content);
    void setSelectedIds(std::shared_ptr<const std::unordered_set<std::int64_t>> ids);
    CatalogueGridModel* gridModel() const { return model_; }
    // The cell's rectangle in the viewport.
    QRect cellRect(int row) const { return visualRect(model_->index(row)); }
    QLabel* errorPanel() const { return error_; }
    // The first and last row that the viewport shows (first > last for none).
    std::pair<int, int> shownRows() const;
    // The NameTooltip over a shown cell's name; none for a cell not shown or without a name.
    AppCustomTooltip* nameTooltip(int row) const;

    std::function<void(const AnyCategoryModel&)> onCategory;
    std::function<void(const ProductModel&)> onProduct;
    std::function<void()> onAddLongPress;
    // Whether a product cell whose stock is 0 or below takes taps in a local catalogue (a stock
    // that is not a number limits nothing); by default it does, and the sell controller shows
    // its out-of-stock message.
    bool customCategoryTapsOutOfStock = true;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    // Runs after every layout of the cells.
    void updateGeometries() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct NameTarget {
        int row;
        QString name;
        AppCustomTooltip* tooltip;
    };
    void updateGrid();
    void cellTapped(const QModelIndex& index);
    void pictureFinished(const QString& address);
    void placeNameTooltips();

    CatalogueGridModel* model_;
    QLabel* error_;
    QTimer longPress_;
    int pressedAddRow_ = -1;
    std::vector<NameTarget> names_;
    Coalescer placeNamesLater_ {[this] { placeNameTooltips(); }};
};

} // namespace zorv

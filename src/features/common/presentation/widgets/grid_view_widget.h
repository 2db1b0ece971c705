#pragma once

#include "features/common/presentation/widgets/catalogue_grid_model.h"

#include <QListView>
#include <QTimer>

#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>

class QLabel;

namespace zorv {

// The catalogue grid: 4 columns, 10 between rows, 12 between columns, each cell 0.797 as wide
// as high. Taps go to the given actions; a long press on the add cell to onAddLongPress.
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

private:
    void updateGrid();
    void cellTapped(const QModelIndex& index);
    void pictureFinished(const QString& address);

    CatalogueGridModel* model_;
    QLabel* error_;
    QTimer longPress_;
    int pressedAddRow_ = -1;
};

} // namespace zorv

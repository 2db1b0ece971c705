#pragma once

#include "features/sell/data/models/any_category_model.h"
#include "features/sell/data/models/product_model.h"
#include "features/sell/data/models/sell_state_status.h"
#include "store/box/change_notifier.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class QLabel;

namespace zorv {

// What the catalogue grid shows.
struct GridContent {
    SellStateStatus status = SellStateStatus::category;
    AnyCategoryModel currentCategory = CategoryModel::empty();
    // The products of `product` status: none means every product of the box in its order.
    std::optional<std::vector<std::int64_t>> productIds;

    bool operator==(const GridContent&) const = default;
};

// The cells of the grid as a list model, over the boxes: categories, subcategories, products
// (read from the box when drawn, never copied) and the add cell of a local catalogue. A stock
// or price write refreshes the one cell of that product; a product added or deleted rebuilds
// the rows once per turn of the event loop.
class CatalogueGridModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Kind { category, subCategory, product, add };
    enum Role { kindRole = Qt::UserRole + 1, imageRole, selectedRole, outOfStockRole };

    explicit CatalogueGridModel(QObject* parent = nullptr);
    ~CatalogueGridModel() override;

    void setContent(const GridContent& content);
    const GridContent& content() const { return content_; }
    // Product ids shown with a check mark; a set, so each cell asks once.
    void setSelectedIds(std::shared_ptr<const std::unordered_set<std::int64_t>> ids);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    Kind kindAt(int row) const;
    std::optional<AnyCategoryModel> categoryAt(int row) const;
    std::optional<ProductModel> productAt(int row) const;
    // The row of a product, or -1.
    int rowOfProduct(std::int64_t id) const;
    // How many times the rows were built (a refresh of one cell does not count).
    int rebuilds() const { return rebuilds_; }

private:
    struct Cell {
        Kind kind;
        std::int64_t id; // product id, or the position among (sub)categories
    };
    void rebuild();
    void onProductsChanged(const store::BoxEvent& event);
    void scheduleRebuild();

    GridContent content_;
    std::vector<CategoryModel> categories_;
    std::vector<Cell> cells_;
    std::unordered_map<std::int64_t, int> rowOfId_;
    std::shared_ptr<const std::unordered_set<std::int64_t>> selected_;
    std::optional<store::Subscription> productsWatch_;
    std::optional<store::Subscription> categoriesWatch_;
    bool rebuildPending_ = false;
    int rebuilds_ = 0;
};

// A cell: the picture filling it, a white bar at the bottom with the name on one line; a green
// check mark over a light veil when selected. Pictures load only for the cells drawn, through
// the network image view's loader (one request per address, decoded off this thread).
class GridItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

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
    // Whether a product cell whose stock is not above 0 takes taps in a local catalogue; by
    // default it does, and the sell controller shows its out-of-stock message.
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

#pragma once

#include "app/async/coalescer.h"
#include "features/sell/data/models/any_category_model.h"
#include "features/sell/data/models/product_model.h"
#include "features/sell/data/models/sell_state_status.h"
#include "store/box/change_notifier.h"

#include <QAbstractListModel>

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zorv {

// What the catalogue grid shows.
struct GridContent {
    SellStateStatus status = SellStateStatus::category;
    AnyCategoryModel currentCategory = CategoryModel::empty();
    // The products of `product` status: none means every product of the box in its order.
    std::optional<std::vector<std::int64_t>> productIds = {};

    bool operator==(const GridContent&) const = default;
};

// The cells of the grid as a list model, over the boxes: categories, subcategories, products
// (read from the box when drawn, never copied) and the add cell of a local catalogue. A stock
// or price write refreshes the one cell of that product; a product added or deleted rebuilds
// the rows once per turn of the event loop. It gives no tooltip: the grid lays its own
// NameTooltip over each shown cell's name.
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

    GridContent content_;
    std::vector<CategoryModel> categories_;
    std::vector<Cell> cells_;
    std::unordered_map<std::int64_t, int> rowOfId_;
    std::shared_ptr<const std::unordered_set<std::int64_t>> selected_;
    std::optional<store::Subscription> productsWatch_;
    std::optional<store::Subscription> categoriesWatch_;
    Coalescer rebuildLater_ {[this] { rebuild(); }};
    int rebuilds_ = 0;
};

} // namespace zorv

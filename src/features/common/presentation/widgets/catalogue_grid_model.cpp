/*
 * Presents the catalogue grid as a flat list model built from the product and category boxes.
 * rebuild resets the model and fills cells_ for the current GridContent status. rowOfId_ maps each
 * product id to its row, and data reads names, images and stock from the boxes on every call. Box
 * watches either refresh one product cell or schedule a deferred rebuild. The watch callbacks hold
 * a QPointer so they do nothing once the model is gone.
 */
#include "features/common/presentation/widgets/catalogue_grid_model.h"

#include "l10n/texts/common.h"
#include "storage/nusk/nusk_boxes.h"

#include <QPointer>

namespace zorv {

namespace {

QString imageText(const Json& image)
{
    // An image that is not a JSON string, such as null, gives an empty text.
    if (image.is_string()) {
        return QString::fromStdString(image.get<std::string>());
    }
    return {};
}

} // namespace

CatalogueGridModel::CatalogueGridModel(QObject* parent)
    : QAbstractListModel(parent)
{
    QPointer<CatalogueGridModel> self(this);
    productsWatch_ = NuskBoxes::getProducts().watch([self](const store::BoxEvent& e) {
        if (self) {
            self->onProductsChanged(e);
        }
    });
    categoriesWatch_ = NuskBoxes::getCategories().watch([self](const store::BoxEvent&) {
        // Categories from the box matter only in category status; subcategories come from
        // content_.currentCategory instead.
        if (self && self->content_.status == SellStateStatus::category) {
            self->rebuildLater_.schedule();
        }
    });
    // Builds at once, so the grid is filled for the default content before any setContent.
    rebuild();
}

CatalogueGridModel::~CatalogueGridModel() = default;

void CatalogueGridModel::setContent(const GridContent& content)
{
    // Equal content is skipped only after the rows have been built at least once.
    if (content == content_ && rebuilds_ > 0) {
        return; // the grid changes only when what it shows changes
    }
    content_ = content;
    rebuild();
}

void CatalogueGridModel::setSelectedIds(std::shared_ptr<const std::unordered_set<std::int64_t>> ids)
{
    selected_ = std::move(ids);
    if (!cells_.empty()) {
        // Only the selection roles change and the rows stay. An empty grid emits nothing because
        // it has no row to name.
        emit dataChanged(index(0), index(rowCount() - 1), {selectedRole, Qt::CheckStateRole});
    }
}

void CatalogueGridModel::onProductsChanged(const store::BoxEvent& event)
{
    const bool showsProducts = content_.status == SellStateStatus::product
        || content_.status == SellStateStatus::customCategory;
    // Only product and customCategory statuses show products, and product cells are keyed by
    // integers, so all other events are ignored.
    if (!showsProducts || !event.key.isInt()) {
        return;
    }
    const auto it = rowOfId_.find(event.key.asInt());
    // A write to a shown product that is not a deletion refreshes just that cell. For example, a
    // stock change of the product at row 3 emits dataChanged for row 3 only.
    if (it != rowOfId_.end() && !event.deleted()) {
        const QModelIndex cell = index(it->second);
        emit dataChanged(cell, cell);
        return;
    }
    // A product came or went: the list of cells itself changes.
    const bool concerns = it != rowOfId_.end() || !content_.productIds
        || std::find(content_.productIds->begin(), content_.productIds->end(), event.key.asInt())
            != content_.productIds->end();
    // A rebuild is needed when a shown product is deleted, when every product is shown, or when
    // the id is in productIds. A new product outside the list changes nothing. schedule defers the
    // rebuild rather than running it here.
    if (concerns) {
        rebuildLater_.schedule();
    }
}

void CatalogueGridModel::rebuild()
{
    // The reset brackets the whole refill so views drop every old index. categories_ is cleared
    // too because category cells hold positions in it.
    beginResetModel();
    ++rebuilds_;
    cells_.clear();
    rowOfId_.clear();
    categories_.clear();
    // The row is recorded before the push, so the first product gets row 0.
    const auto addProduct = [this](std::int64_t id) {
        rowOfId_.emplace(id, static_cast<int>(cells_.size()));
        cells_.push_back({Kind::product, id});
    };
    switch (content_.status) {
    case SellStateStatus::category: {
        const auto box = NuskBoxes::getCategories();
        // Categories are copied into categories_ and their cells hold positions in it, so data and
        // categoryAt read the copy taken at this rebuild.
        for (const CategoryModel& c : box.values()) {
            categories_.push_back(c);
        }
        for (std::size_t i = 0; i < categories_.size(); ++i) {
            cells_.push_back({Kind::category, static_cast<std::int64_t>(i)});
        }
        break;
    }
    case SellStateStatus::subCategory:
        // A currentCategory that is not a CategoryModel gives no cells.
        if (const auto* c = std::get_if<CategoryModel>(&content_.currentCategory)) {
            for (std::size_t i = 0; i < c->subCategories.size(); ++i) {
                cells_.push_back({Kind::subCategory, static_cast<std::int64_t>(i)});
            }
        }
        break;
    case SellStateStatus::product:
    case SellStateStatus::customCategory: {
        const auto box = NuskBoxes::getProducts();
        if (content_.productIds) {
            // The extra slot leaves room for the add cell of a custom category.
            cells_.reserve(content_.productIds->size() + 1);
            for (std::int64_t id : *content_.productIds) {
                // Ids missing from the box are skipped, and a repeated id keeps only its first
                // place. For example, ids 4, 9, 4 with 9 absent give one cell: product 4 at row 0.
                if (box.containsKey(store::Key(id)) && !rowOfId_.contains(id)) {
                    addProduct(id);
                }
            }
        } else {
            cells_.reserve(box.length() + 1);
            for (const store::Key& key : box.keys()) {
                // Keys that are not integers cannot be held in a Cell id, so they are skipped.
                if (key.isInt()) {
                    addProduct(key.asInt());
                }
            }
        }
        if (content_.status == SellStateStatus::customCategory) {
            // The add cell goes last, with id -1 because it names no product.
            cells_.push_back({Kind::add, -1});
        }
        break;
    }
    // These statuses show an empty grid.
    case SellStateStatus::initial:
    case SellStateStatus::categoryEditing:
        break;
    }
    endResetModel();
}

int CatalogueGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(cells_.size());
}

CatalogueGridModel::Kind CatalogueGridModel::kindAt(int row) const
{
    // at throws for a row out of range, whereas categoryAt and productAt return nullopt.
    return cells_.at(static_cast<std::size_t>(row)).kind;
}

int CatalogueGridModel::rowOfProduct(std::int64_t id) const
{
    const auto it = rowOfId_.find(id);
    return it == rowOfId_.end() ? -1 : it->second;
}

std::optional<AnyCategoryModel> CatalogueGridModel::categoryAt(int row) const
{
    if (row < 0 || row >= rowCount()) {
        return std::nullopt;
    }
    const Cell& cell = cells_[static_cast<std::size_t>(row)];
    if (cell.kind == Kind::category) {
        return AnyCategoryModel(categories_[static_cast<std::size_t>(cell.id)]);
    }
    if (cell.kind == Kind::subCategory) {
        // setContent changes content_ and then rebuilds at once, so a subCategory cell means
        // currentCategory held a CategoryModel.
        const auto& c = std::get<CategoryModel>(content_.currentCategory);
        return AnyCategoryModel(c.subCategories[static_cast<std::size_t>(cell.id)]);
    }
    return std::nullopt;
}

std::optional<ProductModel> CatalogueGridModel::productAt(int row) const
{
    if (row < 0 || row >= rowCount()
        || cells_[static_cast<std::size_t>(row)].kind != Kind::product) {
        return std::nullopt;
    }
    // The product is read from the box on each call rather than kept in the cell, so it reflects
    // the latest write.
    return NuskBoxes::getProducts().get(store::Key(cells_[static_cast<std::size_t>(row)].id));
}

QVariant CatalogueGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Cell& cell = cells_[static_cast<std::size_t>(index.row())];
    // kindRole is answered for every kind of cell, before the per-kind roles.
    if (role == kindRole) {
        return static_cast<int>(cell.kind);
    }
    switch (cell.kind) {
    case Kind::add:
        if (role == Qt::DisplayRole) {
            return QStringLiteral("+");
        }
        if (role == Qt::AccessibleTextRole) {
            return localized(texts::kAdd);
        }
        return {};
    case Kind::category:
    case Kind::subCategory: {
        const BaseCategoryModel& c = cell.kind == Kind::category
            ? static_cast<const BaseCategoryModel&>(categories_[static_cast<std::size_t>(cell.id)])
            : std::get<CategoryModel>(content_.currentCategory)
                  .subCategories[static_cast<std::size_t>(cell.id)];
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            // Shows the name with its count; for example, a category Drinks with count 12 reads
            // "Drinks (12)".
            return QStringLiteral("%1 (%2)").arg(QString::fromStdString(c.name)).arg(c.count);
        }
        if (role == imageRole) {
            return imageText(c.image);
        }
        return {};
    }
    case Kind::product:
        break;
    }
    // A product deleted since the last rebuild gives no data until the deferred rebuild removes
    // its cell.
    const auto product = NuskBoxes::getProducts().getShared(store::Key(cell.id));
    if (!product) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return QString::fromStdString(product->name);
    case imageRole:
        // A product without a main image gives an empty path.
        return QString::fromStdString(product->getMainImagePath().value_or(std::string()));
    case selectedRole:
        // With no selection set, nothing is selected.
        return selected_ && selected_->contains(cell.id);
    case Qt::CheckStateRole:
        // Only where the grid picks products: a ticked cell is one of the picked.
        if (!selected_) {
            return {};
        }
        return selected_->contains(cell.id) ? Qt::Checked : Qt::Unchecked;
    case outOfStockRole:
        // A stock that is not a number limits nothing: the product is drawn as available.
        return product->productStore.stock <= 0;
    default:
        return {};
    }
}

} // namespace zorv

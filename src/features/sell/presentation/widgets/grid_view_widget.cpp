/*
 * Shows the catalogue as a grid of equal cells. CatalogueGridModel turns GridContent into a flat
 * list of cells: categories, subcategories or products, plus a trailing add cell in a custom
 * category. It watches the products and categories boxes and resets itself when the set of cells
 * changes. GridItemDelegate paints each cell from the model's roles. GridViewWidget is a wrapping
 * QListView that sizes the columns from its width and sends taps to onCategory or onProduct. A
 * long press on the add cell goes to onAddLongPress, and cells are repainted when a network
 * picture finishes loading.
 */
#include "features/sell/presentation/widgets/grid_view_widget.h"

#include "app/accessibility/accessible_item_view.h"
#include "app/theme/app_theme.h"
#include "features/common/presentation/widgets/network_image/network_image_view.h"
#include "l10n/app_localizations.h"
#include "storage/nusk/nusk_boxes.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QPointer>
#include <QVBoxLayout>

namespace zorv {

namespace {

// The white name bar sits at the bottom of every picture cell; the picture area and the
// out-of-stock veil stop above it.
constexpr int kNameBarHeight = 36;

// Used only to name the status in the error label when the grid is given a status it cannot show.
QString statusName(SellStateStatus s)
{
    switch (s) {
    case SellStateStatus::initial:
        return QStringLiteral("initial");
    case SellStateStatus::categoryEditing:
        return QStringLiteral("categoryEditing");
    case SellStateStatus::category:
        return QStringLiteral("category");
    case SellStateStatus::product:
        return QStringLiteral("product");
    case SellStateStatus::subCategory:
        return QStringLiteral("subCategory");
    case SellStateStatus::customCategory:
        return QStringLiteral("customCategory");
    }
    return {};
}

// A non-string image value gives an empty address, and the delegate then draws the fallback sign
// unless the loader reports a ready picture.
QString imageText(const Json& image)
{
    if (image.is_string()) {
        return QString::fromStdString(image.get<std::string>());
    }
    return {};
}

} // namespace

CatalogueGridModel::CatalogueGridModel(QObject* parent) : QAbstractListModel(parent)
{
    QPointer<CatalogueGridModel> self(this);
    // Both watch callbacks check the QPointer before touching the model; the watch handles are
    // kept as members.
    productsWatch_ = NuskBoxes::getProducts().watch([self](const store::BoxEvent& e) {
        if (self) {
            self->onProductsChanged(e);
        }
    });
    // Category changes matter only while top-level categories are shown; subcategory cells come
    // from the copied currentCategory, not from the box.
    categoriesWatch_ = NuskBoxes::getCategories().watch([self](const store::BoxEvent&) {
        if (self && self->content_.status == SellStateStatus::category) {
            self->scheduleRebuild();
        }
    });
    // Builds the cells for the default-constructed content so the model is consistent before the
    // first setContent.
    rebuild();
}

CatalogueGridModel::~CatalogueGridModel() = default;

void CatalogueGridModel::setContent(const GridContent& content)
{
    // Equal content skips the reset, so the view keeps its items and scroll position when a render
    // passes the same grid.
    if (content == content_ && rebuilds_ > 0) {
        return; // the grid changes only when what it shows changes
    }
    content_ = content;
    rebuild();
}

// A null set means the grid does not pick products, and CheckStateRole then returns nothing; a
// non-null set repaints every row for the two selection roles without a reset.
void CatalogueGridModel::setSelectedIds(std::shared_ptr<const std::unordered_set<std::int64_t>> ids)
{
    selected_ = std::move(ids);
    // With no cells, index(0) to index(-1) would not be a valid range, so no signal is sent.
    if (!cells_.empty()) {
        emit dataChanged(index(0), index(rowCount() - 1), {selectedRole, Qt::CheckStateRole});
    }
}

void CatalogueGridModel::scheduleRebuild()
{
    // Several box events in one event-loop pass collapse into one rebuild; the flag is cleared
    // before rebuilding, so events raised during it can schedule another.
    if (rebuildPending_) {
        return;
    }
    rebuildPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            rebuildPending_ = false;
            rebuild();
        },
        Qt::QueuedConnection);
}

void CatalogueGridModel::onProductsChanged(const store::BoxEvent& event)
{
    // Product events are ignored unless products are on screen, and keys that are not integers
    // never name a product cell.
    const bool showsProducts = content_.status == SellStateStatus::product ||
                               content_.status == SellStateStatus::customCategory;
    if (!showsProducts || !event.key.isInt()) {
        return;
    }
    const auto it = rowOfId_.find(event.key.asInt());
    // A changed product that already has a cell only repaints that cell, because its row does not
    // move.
    if (it != rowOfId_.end() && !event.deleted()) {
        const QModelIndex cell = index(it->second);
        emit dataChanged(cell, cell);
        return;
    }
    // A product came or went: the list of cells itself changes.
    const bool concerns = it != rowOfId_.end() || !content_.productIds ||
                          std::find(content_.productIds->begin(), content_.productIds->end(),
                                    event.key.asInt()) != content_.productIds->end();
    // The set of cells changes when the product had a cell (it was deleted), when every product is
    // shown (no id list), or when the id is in the list. Example: with the list {3, 7}, a new
    // product 9 is ignored, while deleting 7 schedules a rebuild.
    if (concerns) {
        scheduleRebuild();
    }
}

void CatalogueGridModel::rebuild()
{
    // Every rebuild is a full model reset. A cell's id is a product id for product cells, an index
    // into categories_ or subCategories for category cells, and -1 for the add cell.
    beginResetModel();
    ++rebuilds_;
    cells_.clear();
    rowOfId_.clear();
    categories_.clear();
    // rowOfId_ maps each product id to its row; it drives single-cell repaints, duplicate skipping
    // and rowOfProduct.
    const auto addProduct = [this](std::int64_t id) {
        rowOfId_.emplace(id, static_cast<int>(cells_.size()));
        cells_.push_back({Kind::product, id});
    };
    switch (content_.status) {
    case SellStateStatus::category: {
        const auto box = NuskBoxes::getCategories();
        // The categories are copied into categories_ so the cells' indexes stay valid until the
        // next rebuild, whatever the box does meanwhile.
        for (const CategoryModel& c : box.values()) {
            categories_.push_back(c);
        }
        for (std::size_t i = 0; i < categories_.size(); ++i) {
            cells_.push_back({Kind::category, static_cast<std::int64_t>(i)});
        }
        break;
    }
    case SellStateStatus::subCategory:
        // Subcategory cells are made only when currentCategory holds a CategoryModel; otherwise
        // the grid is empty.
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
                // Ids absent from the box are skipped and repeated ids keep only their first
                // position. Example: the list {5, 5, 8} with 8 missing gives a single cell for 5.
                if (box.containsKey(store::Key(id)) && !rowOfId_.contains(id)) {
                    addProduct(id);
                }
            }
        } else {
            // Without an id list, every integer key in the box becomes a cell, in the box's key
            // order.
            cells_.reserve(box.length() + 1);
            for (const store::Key& key : box.keys()) {
                if (key.isInt()) {
                    addProduct(key.asInt());
                }
            }
        }
        if (content_.status == SellStateStatus::customCategory) {
            // The add cell always comes last, after every product.
            cells_.push_back({Kind::add, -1});
        }
        break;
    }
    // These statuses get no cells; GridViewWidget shows its error label for them instead.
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
    // std::vector::at throws std::out_of_range for a row outside the cells.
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
        // currentCategory is known to hold a CategoryModel here, because rebuild makes subcategory
        // cells only in that case.
        return AnyCategoryModel(categories_[static_cast<std::size_t>(cell.id)]);
    }
    if (cell.kind == Kind::subCategory) {
        const auto& c = std::get<CategoryModel>(content_.currentCategory);
        return AnyCategoryModel(c.subCategories[static_cast<std::size_t>(cell.id)]);
    }
    return std::nullopt;
}

std::optional<ProductModel> CatalogueGridModel::productAt(int row) const
{
    if (row < 0 || row >= rowCount() || cells_[static_cast<std::size_t>(row)].kind != Kind::product) {
        return std::nullopt;
    }
    // The product is read from the box at call time, not from a copy made during rebuild.
    return NuskBoxes::getProducts().get(store::Key(cells_[static_cast<std::size_t>(row)].id));
}

QVariant CatalogueGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Cell& cell = cells_[static_cast<std::size_t>(index.row())];
    // The kind is answered before the switch for every cell, because the delegate reads it first
    // to choose how to paint.
    if (role == kindRole) {
        return static_cast<int>(cell.kind);
    }
    switch (cell.kind) {
    case Kind::add:
        if (role == Qt::DisplayRole) {
            return QStringLiteral("+");
        }
        if (role == Qt::AccessibleTextRole) {
            return tr2("Qo'shish", "Добавить");
        }
        return {};
    case Kind::category:
    case Kind::subCategory: {
        const BaseCategoryModel& c =
            cell.kind == Kind::category
                ? static_cast<const BaseCategoryModel&>(categories_[static_cast<std::size_t>(cell.id)])
                : std::get<CategoryModel>(content_.currentCategory)
                      .subCategories[static_cast<std::size_t>(cell.id)];
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::AccessibleTextRole) {
            // A category named "Drinks" with count 12 shows as "Drinks (12)" in its text, tooltip
            // and accessible name.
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
    // Product data is read from the box on every call, so an edited product appears after the
    // single-cell dataChanged without a rebuild; a missing product yields empty data.
    const auto product = NuskBoxes::getProducts().getShared(store::Key(cell.id));
    if (!product) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return QString::fromStdString(product->name);
    case imageRole:
        return QString::fromStdString(product->getMainImagePath().value_or(std::string()));
    case selectedRole:
        return selected_ && selected_->contains(cell.id);
    case Qt::CheckStateRole:
        // Only where the grid picks products: a ticked cell is one of the picked.
        if (!selected_) {
            return {};
        }
        return selected_->contains(cell.id) ? Qt::Checked : Qt::Unchecked;
    case outOfStockRole:
        // A stock of zero or below counts as out of stock.
        return !(product->productStore.stock > 0);
    default:
        return {};
    }
}

void GridItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The gaps are cut from the grid cell here, so the space between cells comes from the grid
    // size that updateGrid adds them to.
    const QRect cell = option.rect.adjusted(0, 0, -GridViewWidget::kColumnGap,
                                            -GridViewWidget::kRowGap);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(cell), 10, 10);
    painter->setClipPath(clip);
    painter->fillRect(cell, QColor(0xFFF2F4F7u));
    const auto kind = static_cast<CatalogueGridModel::Kind>(
        index.data(CatalogueGridModel::kindRole).toInt());
    QFont font = AppTheme::current().headlineMedium.font();
    if (kind == CatalogueGridModel::Kind::add) {
        // The add cell is only a blue plus, 36px across and centred, with no picture or name bar.
        painter->setPen(QPen(QColor(0xFF3B81F4u), 4, Qt::SolidLine, Qt::RoundCap));
        const QPoint c = cell.center();
        painter->drawLine(c - QPoint(18, 0), c + QPoint(18, 0));
        painter->drawLine(c - QPoint(0, 18), c + QPoint(0, 18));
        painter->restore();
        return;
    }
    // The cell's picture through the network image view's loader: a loaded picture fills the
    // cell under the name bar; without one (no address, loading, failed) our sign stands in
    // the middle of the space above the bar.
    const QRect pictureArea = cell.adjusted(0, 0, 0, -kNameBarHeight);
    // The picture is looked up by the address from imageRole; a ready one is fitted to the whole
    // cell, and the name bar painted afterwards covers its bottom.
    const NetworkImageLoader::Picture picture =
        NetworkImageLoader::shared().picture(index.data(CatalogueGridModel::imageRole).toString());
    if (picture.status == NetworkImageLoader::Status::ready) {
        NetworkImageView::drawFitted(*painter, QRectF(cell), picture.pixmap, true);
    } else {
        // The fallback takes 80% of the space above the bar. Example: an area of 190 by 150 gives
        // a 152 by 120 sign centred in it.
        const QSize fitted = pictureArea.size() * 0.8;
        QRect target(QPoint(), fitted);
        target.moveCenter(pictureArea.center());
        NetworkImageView::drawFitted(*painter, QRectF(target), NetworkImageView::fallback(), false);
    }
    // QRect::bottom() is the last pixel row, so the +1 makes the bar end exactly at the cell's
    // last row.
    const QRect bar(cell.left(), cell.bottom() - kNameBarHeight + 1, cell.width(), kNameBarHeight);
    painter->fillRect(bar, Qt::white);
    font.setPixelSize(14);
    painter->setFont(font);
    painter->setPen(QColor(0xFF2F3641u));
    const QRect textRect = bar.adjusted(8, 0, -8, 0);
    // The name is cut with an ellipsis on the right to fit the bar's width less 8px on each side.
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                      QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(),
                                                    Qt::ElideRight, textRect.width()));
    // The out-of-stock veil covers only the picture area, leaving the name readable.
    if (index.data(CatalogueGridModel::outOfStockRole).toBool()) {
        painter->fillRect(pictureArea, QColor(255, 255, 255, 110));
    }
    // A picked cell gets a stronger veil over the whole cell and a 28px green circle with a white
    // tick near the top-right corner.
    if (index.data(CatalogueGridModel::selectedRole).toBool()) {
        painter->fillRect(cell, QColor(255, 255, 255, 140));
        const QRectF mark(cell.right() - 38, cell.top() + 10, 28, 28);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0xFF12B76Au));
        painter->drawEllipse(mark);
        painter->setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF o = mark.topLeft();
        painter->drawPolyline(QPolygonF({o + QPointF(8, 14.5), o + QPointF(12.5, 19),
                                         o + QPointF(20, 10)}));
    }
    painter->restore();
}

QSize GridItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Every cell takes the view's grid size; 160 by 200 is used only when the delegate is not
    // drawing for a QListView.
    if (const auto* view = qobject_cast<const QListView*>(option.widget)) {
        return view->gridSize();
    }
    return {160, 200};
}

GridViewWidget::GridViewWidget(QWidget* parent)
    : QListView(parent), model_(new CatalogueGridModel(this)), error_(new QLabel(this))
{
    setObjectName(QStringLiteral("GridViewWidget"));
    setModel(model_);
    setItemDelegate(new GridItemDelegate(this));
    // List mode wrapping left to right lays out uniform cells in batches, also for a box of
    // 100 000 products; icon mode would place every cell up front.
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    // Picking is shown through selectedRole rather than view selection, and the grid never takes
    // keyboard focus.
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    error_->setStyleSheet(
        QStringLiteral("background: #FDB022; color: #2F3641; padding: 16px; font-size: 16px;"));
    error_->setObjectName(QStringLiteral("gridError"));
    error_->hide();
    // A press held for 500 ms on the add cell counts as a long press.
    longPress_.setSingleShot(true);
    longPress_.setInterval(500);
    connect(&longPress_, &QTimer::timeout, this, [this] {
        // The timeout acts only if the add cell is still pressed, since any release resets
        // pressedAddRow_; the handler is copied before the call.
        if (pressedAddRow_ >= 0) {
            pressedAddRow_ = -1;
            if (onAddLongPress) {
                const auto action = onAddLongPress;
                action();
            }
        }
    });
    connect(this, &QListView::clicked, this, &GridViewWidget::cellTapped);
    // Assistive technology gets the same long press, but only for the add row.
    setAccessibleRowLongPress(
        this, [this](int row) { return row < model_->rowCount() && model_->kindAt(row) == CatalogueGridModel::Kind::add; },
        [this](int) {
            if (onAddLongPress) {
                const auto action = onAddLongPress;
                action();
            }
        });
    // When a picture finishes loading, only the shown cells that use its address are repainted.
    connect(&NetworkImageLoader::shared(), &NetworkImageLoader::finished, this,
            &GridViewWidget::pictureFinished);
    updateGrid();
}

std::pair<int, int> GridViewWidget::shownRows() const
{
    // With no rows, or no grid height yet, the range {0, -1} makes callers' loops run zero times.
    const int rows = model_->rowCount();
    const int step = gridSize().height();
    if (rows == 0 || step <= 0) {
        return {0, -1};
    }
    const int top = verticalScrollBar()->value();
    // Example, taking kColumns as 4: a row height of 200, scroll offset 450 and viewport height
    // 500 give first 2*4 = 8 and last (4+1)*4-1 = 19, both clamped to the last row.
    const int first = top / step * kColumns;
    const int last = ((top + viewport()->height()) / step + 1) * kColumns - 1;
    return {std::min(first, rows - 1), std::min(last, rows - 1)};
}

void GridViewWidget::pictureFinished(const QString& address)
{
    // Only the cells shown now, and only those that show this address now, are drawn again;
    // a cell that showed it before a scroll or a rebuild shows something else and is left be.
    const auto [first, last] = shownRows();
    for (int row = first; row <= last; ++row) {
        const QModelIndex cell = model_->index(row);
        if (cell.data(CatalogueGridModel::imageRole).toString() == address) {
            viewport()->update(visualRect(cell));
        }
    }
}

void GridViewWidget::setContent(const GridContent& content)
{
    const SellStateStatus s = content.status;
    const bool known = s == SellStateStatus::category || s == SellStateStatus::subCategory ||
                       s == SellStateStatus::product || s == SellStateStatus::customCategory;
    // initial and categoryEditing show the error label with the status name; the model still
    // receives the content and shows no cells for them.
    error_->setVisible(!known);
    if (!known) {
        error_->setText(QStringLiteral("Error of grid view: stateStatus is ") + statusName(s));
        error_->adjustSize();
    }
    model_->setContent(content);
}

void GridViewWidget::setSelectedIds(std::shared_ptr<const std::unordered_set<std::int64_t>> ids)
{
    model_->setSelectedIds(std::move(ids));
}

void GridViewWidget::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // The column width follows the viewport, so every resize recomputes the grid size.
    updateGrid();
}

void GridViewWidget::updateGrid()
{
    // max(1, ...) keeps the width positive before layout. Each grid column is the width divided by
    // kColumns; the cell height is the width without the gap divided by kAspect, and the row gap
    // is added back.
    const int width = std::max(1, viewport()->width());
    const int column = width / kColumns;
    const int cellWidth = column - kColumnGap;
    const int cellHeight = static_cast<int>(cellWidth / kAspect);
    setGridSize(QSize(column, cellHeight + kRowGap));
}

bool GridViewWidget::viewportEvent(QEvent* event)
{
    // Only a press on the add cell starts the timer, and any release stops it; the event still
    // goes to QListView afterwards, so clicked keeps firing.
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = indexAt(mouse->position().toPoint());
        if (index.isValid() && model_->kindAt(index.row()) == CatalogueGridModel::Kind::add) {
            pressedAddRow_ = index.row();
            longPress_.start();
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        pressedAddRow_ = -1;
        longPress_.stop();
    }
    return QListView::viewportEvent(event);
}

void GridViewWidget::cellTapped(const QModelIndex& index)
{
    if (!index.isValid()) {
        return;
    }
    const int row = index.row();
    switch (model_->kindAt(row)) {
    case CatalogueGridModel::Kind::add:
        return; // a plain tap only shows the press
    case CatalogueGridModel::Kind::category:
    case CatalogueGridModel::Kind::subCategory:
        // Both category kinds go to onCategory with the model's copy of the category; nothing
        // happens if the row has none or no handler is set.
        if (auto c = model_->categoryAt(row); c && onCategory) {
            const auto action = onCategory;
            action(*c);
        }
        return;
    case CatalogueGridModel::Kind::product:
        break;
    }
    auto product = model_->productAt(row);
    if (!product || !onProduct) {
        return;
    }
    // In a custom category, taps on products out of stock are dropped unless
    // customCategoryTapsOutOfStock allows them.
    if (model_->content().status == SellStateStatus::customCategory &&
        !customCategoryTapsOutOfStock && !(product->productStore.stock > 0)) {
        return;
    }
    // The handler is copied before the call so that replacing onProduct inside the call does not
    // destroy the running function.
    const auto action = onProduct;
    action(*product);
}

} // namespace zorv

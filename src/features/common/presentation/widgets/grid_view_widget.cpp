#include "features/common/presentation/widgets/grid_view_widget.h"

#include "app/accessibility/accessible_item_view.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/app_custom_tooltip.h"
#include "features/common/presentation/widgets/grid_item_delegate.h"
#include "features/common/presentation/widgets/keyboard_walk.h"
#include "features/common/presentation/widgets/name_tooltip.h"
#include "features/common/presentation/widgets/network_image/network_image_loader.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zorv {

namespace {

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

} // namespace

GridViewWidget::GridViewWidget(QWidget* parent)
    : QListView(parent)
    , model_(new CatalogueGridModel(this))
    , error_(new PlainTextLabel(this))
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
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    error_->setStyleSheet(
        QStringLiteral("background: %1; color: %2; padding: 16px; font-size: 16px;")
            .arg(AppColors::css(AppColors::warningBand), AppColors::css(AppColors::dark)));
    error_->setObjectName(QStringLiteral("gridError"));
    error_->hide();
    longPress_.setSingleShot(true);
    longPress_.setInterval(500);
    connect(&longPress_, &QTimer::timeout, this, [this] {
        if (pressedAddRow_ >= 0) {
            pressedAddRow_ = -1;
            if (onAddLongPress) {
                const auto action = onAddLongPress;
                action();
            }
        }
    });
    connect(this, &QListView::clicked, this, &GridViewWidget::cellTapped);
    // Each cell a tap acts on is a stop of the screen's Tab walk; the add cell, which acts only
    // on a long press, is not.
    KeyboardWalk::walkRows(this, [this](int row) {
        return row < model_->rowCount() && model_->kindAt(row) != CatalogueGridModel::Kind::add;
    });
    setAccessibleRowLongPress(
        this,
        [this](int row) {
            return row < model_->rowCount() && model_->kindAt(row) == CatalogueGridModel::Kind::add;
        },
        [this](int) {
            if (onAddLongPress) {
                const auto action = onAddLongPress;
                action();
            }
        });
    connect(&NetworkImageLoader::shared(), &NetworkImageLoader::finished, this,
        &GridViewWidget::pictureFinished);
    // The names' tooltips follow the cells shown: a scroll, and a name that changes in place
    // (a sync); a rebuild or a resize lays the cells out again (updateGeometries).
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
        [this] { placeNamesLater_.schedule(); });
    connect(
        model_, &QAbstractItemModel::dataChanged, this, [this] { placeNamesLater_.schedule(); });
    updateGrid();
}

std::pair<int, int> GridViewWidget::shownRows() const
{
    const int rows = model_->rowCount();
    const int step = gridSize().height();
    if (rows == 0 || step <= 0) {
        return {0, -1};
    }
    const int top = verticalScrollBar()->value();
    const int first = top / step * kColumns;
    const int last = ((top + viewport()->height()) / step + 1) * kColumns - 1;
    return {std::min(first, rows - 1), std::min(last, rows - 1)};
}

AppCustomTooltip* GridViewWidget::nameTooltip(int row) const
{
    for (const NameTarget& target : names_) {
        if (target.row == row) {
            return target.tooltip;
        }
    }
    return nullptr;
}

void GridViewWidget::updateGeometries()
{
    updateGrid(); // the number of cells may have changed
    QListView::updateGeometries();
    placeNamesLater_.schedule();
}

void GridViewWidget::placeNameTooltips()
{
    // The shown cells only, however many the grid holds. A target whose row and name stay is
    // moved, so a bubble it shows stays up.
    std::vector<NameTarget> old = std::move(names_);
    names_.clear();
    const auto [first, last] = shownRows();
    for (int row = first; row <= last; ++row) {
        if (model_->kindAt(row) == CatalogueGridModel::Kind::add) {
            continue; // it has no name
        }
        const QModelIndex index = model_->index(row);
        const QString name = index.data(Qt::DisplayRole).toString();
        if (name.isEmpty()) {
            continue;
        }
        AppCustomTooltip* tooltip = nullptr;
        for (NameTarget& target : old) {
            if (target.tooltip && target.row == row && target.name == name) {
                tooltip = std::exchange(target.tooltip, nullptr);
                break;
            }
        }
        if (!tooltip) {
            tooltip = new AppCustomTooltip(nameTooltipParams(name), new QWidget, viewport());
            tooltip->setObjectName(QStringLiteral("NameTooltip"));
            tooltip->installEventFilter(this);
            tooltip->child()->installEventFilter(this);
            tooltip->setProperty("gridRow", row);
            tooltip->show();
        }
        tooltip->setGeometry(GridItemDelegate::nameBarRect(visualRect(index)));
        names_.push_back({row, name, tooltip});
    }
    for (NameTarget& target : old) {
        if (target.tooltip) {
            // It may be handling the tap that led here: it goes once control is back.
            target.tooltip->hide();
            target.tooltip->deleteLater();
        }
    }
}

bool GridViewWidget::eventFilter(QObject* watched, QEvent* event)
{
    // A tap on a name is a tap on its cell.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        QObject* target = watched;
        while (target && !target->property("gridRow").isValid()) {
            target = target->parent();
        }
        if (target) {
            cellTapped(model_->index(target->property("gridRow").toInt()));
            return true;
        }
    }
    return QListView::eventFilter(watched, event);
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
    const bool known = s == SellStateStatus::category || s == SellStateStatus::subCategory
        || s == SellStateStatus::product || s == SellStateStatus::customCategory;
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
    updateGrid();
}

void GridViewWidget::updateGrid()
{
    const auto gridFor = [](int width) {
        // The list starts a new row where a cell would reach the viewport's right edge: four
        // columns fit only when they end short of it.
        const int column = std::max(1, width - 1) / kColumns;
        const int cellWidth = column - kColumnGap;
        const int cellHeight = static_cast<int>(cellWidth / kAspect);
        return QSize(column, cellHeight + kRowGap);
    };
    // The cells' height follows their width. Left to show itself by its range, the bar would
    // narrow the cells, which shortens them, so that they fit and the bar hides, widens them
    // again and so on without end. So the bar shows just when the cells laid out over the whole
    // width would not fit the height, and then the cells take the width the bar leaves.
    const QRect whole = contentsRect();
    const int rows = (model_->rowCount() + kColumns - 1) / kColumns;
    const bool scrolls = rows * gridFor(whole.width()).height() > whole.height();
    const Qt::ScrollBarPolicy policy = scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != policy) {
        setVerticalScrollBarPolicy(policy);
    }
    const QSize grid = gridFor(viewport()->width());
    if (gridSize() != grid) {
        setGridSize(grid);
    }
}

bool GridViewWidget::viewportEvent(QEvent* event)
{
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
    if (model_->content().status == SellStateStatus::customCategory && !customCategoryTapsOutOfStock
        && product->productStore.stock <= 0) {
        return;
    }
    const auto action = onProduct;
    action(*product);
}

} // namespace zorv

#include "features/product_search/presentation/widgets/searched_products_model.h"

#include "utils/format/num_extensions.h"

#include <cmath>

namespace zorv {

SearchedProductsModel::SearchedProductsModel(const ProductSearchBloc& bloc, QObject* parent)
    : QAbstractListModel(parent)
    , bloc_(bloc)
{ }

void SearchedProductsModel::setRows(
    std::shared_ptr<const std::vector<std::uint32_t>> rows, int selected)
{
    if (rows != rows_) {
        beginResetModel();
        rows_ = std::move(rows);
        selected_ = selected;
        endResetModel();
        return;
    }
    if (selected != selected_) {
        const int before = selected_;
        selected_ = selected;
        for (int row : {before, selected}) {
            if (row >= 0 && row < rowCount()) {
                emit dataChanged(index(row), index(row), {highlightedRole});
            }
        }
    }
}

int SearchedProductsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !rows_ ? 0 : static_cast<int>(rows_->size());
}

QVariant SearchedProductsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const ProductModel& p = bloc_.catalogue().at((*rows_)[static_cast<std::size_t>(index.row())]);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return QString::fromStdString(p.name).trimmed();
    case stockRole:
        // A stock that is not a number limits nothing and has no figure to show, as in the
        // quantity dialog.
        if (std::isnan(p.productStore.stock)) {
            return QString();
        }
        return QString::fromStdString(thousandsSeparated(p.productStore.stock))
            + QStringLiteral(" ") + QString::fromStdString(p.measurementUnit->name);
    case priceRole:
        // To the hundredth, as the basket and the receipt show the price the product is sold at.
        return QString::fromStdString(toSumWithHundredths(p.productStore.price));
    case highlightedRole:
        return index.row() == selected_;
    default:
        return {};
    }
}

} // namespace zorv

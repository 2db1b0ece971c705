#pragma once

#include "features/product_search/presentation/bloc/product_search_bloc.h"

#include <QAbstractListModel>

#include <cstdint>
#include <memory>
#include <vector>

namespace zorv {

// The rows of the search as a list model: one row per found product, drawn by
// SearchedProductTileDelegate. It never copies products: rows are positions in the catalogue.
class SearchedProductsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { highlightedRole = Qt::UserRole + 1, stockRole, priceRole };

    explicit SearchedProductsModel(const ProductSearchBloc& bloc, QObject* parent = nullptr);

    void setRows(std::shared_ptr<const std::vector<std::uint32_t>> rows, int selected);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const ProductSearchBloc& bloc_;
    std::shared_ptr<const std::vector<std::uint32_t>> rows_;
    int selected_ = -1;
};

} // namespace zorv

#pragma once

#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"
#include "features/product_search/domain/search_type_enum.h"
#include "features/product_search/presentation/product_search_bloc.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <memory>

class QLabel;
class QLineEdit;
class QVariantAnimation;

namespace zorv {

class AppDialogTop;
class AppVirtualKeyboard;
class SearchFieldOfSearchDialog;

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

// One row: name (widest, left), stock with two fraction digits and the unit, price in whole
// units (right); grey when highlighted. Rows stand 56 apart, the step the highlight's scrolling
// counts in, so the row above the highlighted one stays in view.
class SearchedProductTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 52;
    static constexpr int kRowGap = 4;
    static constexpr int kPitch = kRowHeight + kRowGap;
    static_assert(kPitch == 56);

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The rows of the search, with 40 of free space after the last one inside the scrolled list.
class SearchedProductsView : public QListView {
    Q_OBJECT
public:
    static constexpr int kEndSpace = 40;
    using QListView::QListView;

protected:
    void updateGeometries() override;
};

// Finds one product of the box "products" by barcode, SKU or name and closes with it (a
// ProductModel as the route's result), or with nothing.
class ProductSearchDialog : public AppDialogBgWidget {
    Q_OBJECT
public:
    explicit ProductSearchDialog(SearchTypeEnum searchType, QWidget* parent = nullptr);
    ~ProductSearchDialog() override;

    static QString getHeader(SearchTypeEnum type);

    ProductSearchBloc& bloc() const { return *bloc_; }
    QLineEdit* field() const;
    QListView* list() const { return list_; }
    QLabel* emptyLabel() const { return empty_; }
    AppDialogTop* top() const { return top_; }
    AppVirtualKeyboard* keyboard() const { return keyboard_; }

private:
    void render(const ProductSearchState& s);
    void answer(std::optional<ProductModel> product);
    void scrollToSelected(int selected);

    std::shared_ptr<ProductSearchBloc> bloc_;
    AppDialogTop* top_ = nullptr;
    SearchFieldOfSearchDialog* search_ = nullptr;
    QWidget* header_ = nullptr;
    QListView* list_ = nullptr;
    QLabel* empty_ = nullptr;
    AppVirtualKeyboard* keyboard_ = nullptr;
    SearchedProductsModel* model_ = nullptr;
    QVariantAnimation* scroll_ = nullptr;
    int shownSelected_ = -1;
    bool answered_ = false;
};

// Registers the dialog as AppPage::productSearchDialog (argument: SearchTypeEnum).
void registerProductSearchScreens();

} // namespace zorv

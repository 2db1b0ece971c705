#pragma once

#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"
#include "features/product_search/data/models/search_type_enum.h"
#include "features/product_search/presentation/bloc/product_search_bloc.h"
#include "features/product_search/presentation/widgets/searched_product_tile_delegate.h"
#include "features/product_search/presentation/widgets/searched_products_model.h"
#include "features/product_search/presentation/widgets/searched_products_view.h"

#include <memory>

class QLabel;
class QLineEdit;
class QVariantAnimation;

namespace zorv {

class AppDialogTop;
class AppVirtualKeyboard;
class SearchFieldOfSearchDialog;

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
    // The field's caret where the controller's insert position is.
    void showOnScreenCaret();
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

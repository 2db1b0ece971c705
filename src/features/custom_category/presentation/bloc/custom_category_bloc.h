#pragma once

#include "app/bloc/bloc.h"
#include "features/common/presentation/dialogs/dialogs.h"
#include "features/custom_category/data/models/custom_category_model.h"
#include "features/product_search/data/models/search_type_enum.h"
#include "features/sell/data/models/any_category_model.h"
#include "features/sell/data/models/product_model.h"
#include "features/sell/data/models/sell_state_status.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zorv {

struct CustomCategoryState {
    SellStateStatus status = SellStateStatus::category;
    AnyCategoryModel currentCategory = CategoryModel::empty();
    std::vector<AnyCategoryModel> categoryPath = {};
    CustomCategoryModel targetCategory; // the catalogue being edited, as last stored

    bool operator==(const CustomCategoryState&) const = default;

    // The fields a copy replaces; a field left empty keeps its value.
    struct Changes {
        std::optional<SellStateStatus> status = std::nullopt;
        std::optional<AnyCategoryModel> currentCategory = std::nullopt;
        std::optional<std::vector<AnyCategoryModel>> categoryPath = std::nullopt;
        std::optional<CustomCategoryModel> targetCategory = std::nullopt;
    };
    CustomCategoryState copyWith(Changes changes) const
    {
        return {changes.status.value_or(status),
            std::move(changes.currentCategory).value_or(currentCategory),
            std::move(changes.categoryPath).value_or(categoryPath),
            std::move(changes.targetCategory).value_or(targetCategory)};
    }
};

struct CustomCategoryCategoryPressedEvent {
    AnyCategoryModel category;
};
struct CustomCategoryAllPressedEvent { };
struct CustomCategoryProductPressedEvent {
    ProductModel product;
};
struct CustomCategorySearchEvent {
    SearchTypeEnum type = SearchTypeEnum::byProductName;
};
struct CustomCategorySubmitEvent { };

// The controller of the product picker of one local catalogue:
//   CustomCategoryCategoryPressedEvent _categoryPressed: opens a category or subcategory
//   CustomCategoryAllPressedEvent      _allPressed: back to the categories, path kept
//   CustomCategoryProductPressedEvent  _productPressed: toggles the product in the stored record
//   CustomCategorySearchEvent          _search: the product search; a found product is toggled
//   CustomCategorySubmitEvent          _submit: the page closes with the catalogue
// Every toggle starts from the record stored under the catalogue's id, so nothing saved
// earlier is lost; a catalogue no longer stored takes no toggles. A toggle the disk refuses
// leaves the catalogue as it was and is told.
class CustomCategoryBloc : public Bloc<CustomCategoryState, CustomCategoryCategoryPressedEvent,
                               CustomCategoryAllPressedEvent, CustomCategoryProductPressedEvent,
                               CustomCategorySearchEvent, CustomCategorySubmitEvent> {
public:
    using Close = std::function<void(const CustomCategoryModel&)>;

    // Without dialogs a refused write is told to nobody (the page gives its own).
    CustomCategoryBloc(
        CustomCategoryModel category, Close onSubmit, std::shared_ptr<Dialogs> dialogs = nullptr);

private:
    QCoro::Task<> _categoryPressed(const CustomCategoryCategoryPressedEvent& e);
    QCoro::Task<> _allPressed(const CustomCategoryAllPressedEvent& e);
    QCoro::Task<> _productPressed(const CustomCategoryProductPressedEvent& e);
    QCoro::Task<> _search(const CustomCategorySearchEvent& e);
    QCoro::Task<> _submit(const CustomCategorySubmitEvent& e);

    Close onSubmit_;
    std::shared_ptr<Dialogs> dialogs_;
};

} // namespace zorv

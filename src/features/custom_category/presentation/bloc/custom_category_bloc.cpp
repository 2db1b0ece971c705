#include "features/custom_category/presentation/bloc/custom_category_bloc.h"

#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"
#include "app/theme/app_colors.h"
#include "storage/nusk/nusk_boxes.h"

namespace zorv {

namespace {

// The catalogue as stored now; the given record when it is no longer stored.
CustomCategoryModel storedOr(const CustomCategoryModel& category)
{
    return NuskBoxes::getCustomCategories().get(store::Key(category.id)).value_or(category);
}

} // namespace

CustomCategoryBloc::CustomCategoryBloc(CustomCategoryModel category, Close onSubmit)
    : Bloc(CustomCategoryState {.targetCategory = storedOr(category)})
    , onSubmit_(std::move(onSubmit))
{
    on<CustomCategoryCategoryPressedEvent>(&CustomCategoryBloc::_categoryPressed);
    on<CustomCategoryAllPressedEvent>(&CustomCategoryBloc::_allPressed);
    on<CustomCategoryProductPressedEvent>(&CustomCategoryBloc::_productPressed);
    on<CustomCategorySearchEvent>(&CustomCategoryBloc::_search);
    on<CustomCategorySubmitEvent>(&CustomCategoryBloc::_submit);
}

QCoro::Task<> CustomCategoryBloc::_categoryPressed(const CustomCategoryCategoryPressedEvent& e)
{
    CustomCategoryState next = state();
    if (const auto* c = std::get_if<CategoryModel>(&e.category)) {
        next.categoryPath = {e.category};
        next.status
            = c->subCategories.empty() ? SellStateStatus::product : SellStateStatus::subCategory;
    } else if (std::holds_alternative<SubCategoryModel>(e.category)) {
        next.categoryPath.push_back(e.category);
        next.status = SellStateStatus::product;
    } else {
        co_return; // a local catalogue is no category of this page
    }
    next.currentCategory = e.category;
    emitState(std::move(next));
}

QCoro::Task<> CustomCategoryBloc::_allPressed(const CustomCategoryAllPressedEvent&)
{
    CustomCategoryState next = state();
    next.status = SellStateStatus::category;
    emitState(std::move(next));
    co_return;
}

QCoro::Task<> CustomCategoryBloc::_productPressed(const CustomCategoryProductPressedEvent& e)
{
    const auto stored = NuskBoxes::getCustomCategories().get(store::Key(state().targetCategory.id));
    if (!stored) {
        co_return; // deleted meanwhile: nothing to store into
    }
    CustomCategoryState next = state();
    next.targetCategory = stored->updateProductIds(e.product.id);
    emitState(std::move(next));
}

QCoro::Task<> CustomCategoryBloc::_search(const CustomCategorySearchEvent& e)
{
    OverlayOptions options;
    options.barrier = AppColors::clearBarrier;
    options.transition = std::chrono::milliseconds(100);
    const RouteResult result = co_await AppNavigation::showOverlay(
        PageRegistry::create(AppPage::productSearchDialog, e.type), options);
    if (isClosed()) {
        co_return;
    }
    if (const auto product = resultAs<ProductModel>(result)) {
        add(CustomCategoryProductPressedEvent {*product});
    }
}

QCoro::Task<> CustomCategoryBloc::_submit(const CustomCategorySubmitEvent&)
{
    const auto close = onSubmit_;
    if (close) {
        close(state().targetCategory);
    }
    co_return;
}

} // namespace zorv

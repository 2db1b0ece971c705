/*
 * Drives the picker of one local catalogue: the constructor seeds the state with the stored record
 * and binds one handler to each event. Navigation handlers only change the path and status, while
 * a product toggle reads the record from the store, writes it back and then emits the result. A
 * search result re-enters as a product toggle.
 */
#include "features/custom_category/presentation/bloc/custom_category_bloc.h"

#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/dialogs/stored_write.h"
#include "l10n/texts/custom_category.h"
#include "storage/nusk/nusk_boxes.h"

#include <optional>
#include <utility>
#include <vector>

namespace zorv {

namespace {

// The catalogue as stored now; the given record when it is no longer stored.
CustomCategoryModel storedOr(const CustomCategoryModel& category)
{
    // A stored record wins over the given one, so the page opens on what is on disk, not on a
    // possibly older copy.
    return NuskBoxes::getCustomCategories().get(store::Key(category.id)).value_or(category);
}

} // namespace

CustomCategoryBloc::CustomCategoryBloc(
    CustomCategoryModel category, Close onSubmit, std::shared_ptr<Dialogs> dialogs)
    : Bloc(CustomCategoryState {.targetCategory = storedOr(category)})
    , onSubmit_(std::move(onSubmit))
    , dialogs_(dialogs ? std::move(dialogs) : std::make_shared<NoDialogs>())
{
    on<CustomCategoryCategoryPressedEvent>(&CustomCategoryBloc::_categoryPressed);
    on<CustomCategoryAllPressedEvent>(&CustomCategoryBloc::_allPressed);
    on<CustomCategoryProductPressedEvent>(&CustomCategoryBloc::_productPressed);
    on<CustomCategorySearchEvent>(&CustomCategoryBloc::_search);
    on<CustomCategorySubmitEvent>(&CustomCategoryBloc::_submit);
}

QCoro::Task<> CustomCategoryBloc::_categoryPressed(const CustomCategoryCategoryPressedEvent& e)
{
    std::vector<AnyCategoryModel> path;
    SellStateStatus status = SellStateStatus::product;
    if (const auto* c = std::get_if<CategoryModel>(&e.category)) {
        // A top-level category restarts the path at itself, and a category without subcategories
        // opens straight on its products.
        path = {e.category};
        status = c->subCategories.empty() ? SellStateStatus::product : SellStateStatus::subCategory;
    } else if (std::holds_alternative<SubCategoryModel>(e.category)) {
        // A subcategory extends the current path, so its trail stays one level deeper than before.
        path = state().categoryPath;
        path.push_back(e.category);
    } else {
        co_return; // a local catalogue is no category of this page
    }
    emitState(state().copyWith(
        {.status = status, .currentCategory = e.category, .categoryPath = std::move(path)}));
}

QCoro::Task<> CustomCategoryBloc::_allPressed(const CustomCategoryAllPressedEvent&)
{
    emitState(state().copyWith({.status = SellStateStatus::category}));
    co_return;
}

QCoro::Task<> CustomCategoryBloc::_productPressed(const CustomCategoryProductPressedEvent& e)
{
    // The toggle starts from the store, not from state().targetCategory, so a write made elsewhere
    // since is kept.
    const auto stored = NuskBoxes::getCustomCategories().get(store::Key(state().targetCategory.id));
    if (!stored) {
        co_return; // deleted meanwhile: nothing to store into
    }
    std::optional<CustomCategoryModel> toggled;
    // toggled is set only when the write succeeds; on a refusal storeOrTell returns false and the
    // state stays unchanged.
    if (!storeOrTell([&] { toggled = stored->updateProductIds(e.product.id); },
            texts::catalogueNotSaved, *dialogs_)) {
        co_return;
    }
    emitState(state().copyWith({.targetCategory = *toggled}));
}

QCoro::Task<> CustomCategoryBloc::_search(const CustomCategorySearchEvent& e)
{
    OverlayOptions options;
    options.barrier = AppColors::clearBarrier;
    options.transition = std::chrono::milliseconds(100);
    const RouteResult result = co_await AppNavigation::showOverlay(
        PageRegistry::create(AppPage::productSearchDialog, e.type), options);
    // The bloc may have closed while the overlay was open, and no event is added after that.
    if (isClosed()) {
        co_return;
    }
    if (const auto product = resultAs<ProductModel>(result)) {
        add(CustomCategoryProductPressedEvent {*product});
    }
}

QCoro::Task<> CustomCategoryBloc::_submit(const CustomCategorySubmitEvent&)
{
    // The callable is copied first, so it stays alive through the call whatever that call does to
    // this bloc.
    const auto close = onSubmit_;
    if (close) {
        close(state().targetCategory);
    }
    co_return;
}

} // namespace zorv

#include "features/custom_category/presentation/custom_category_screens.h"

#include "app/page_registry.h"
#include "features/custom_category/domain/custom_categories_strip_args.h"
#include "features/custom_category/presentation/add_product_to_custom_category_page.h"
#include "features/custom_category/presentation/custom_categories_part.h"

#include <QPointer>

#include <stdexcept>

namespace zorv {

namespace {

template <class T> const T& argumentsAs(const std::any& args, const char* page)
{
    if (const T* value = std::any_cast<T>(&args)) {
        return *value;
    }
    throw std::invalid_argument(std::string(page) + " is made with arguments of another kind");
}

} // namespace

void registerCustomCategoryScreens()
{
    PageRegistry::set(AppPage::addProductToCustomCategory, [](const std::any& args) -> QWidget* {
        return new AddProductToCustomCategoryPage(
            argumentsAs<CustomCategoryModel>(args, "AddProductToCustomCategoryPage"));
    });
    PageRegistry::set(AppPage::customCategoriesStrip, [](const std::any& args) -> QWidget* {
        const auto& value = argumentsAs<CustomCategoriesStripArgs>(args, "CustomCategoriesPart");
        auto* strip = new CustomCategoriesPart(value.onAll, value.onChoose);
        if (value.onMade) {
            value.onMade([strip = QPointer(strip)](const AnyCategoryModel& category) {
                if (strip) {
                    strip->setCurrentCategory(category);
                }
            });
        }
        return strip;
    });
}

} // namespace zorv

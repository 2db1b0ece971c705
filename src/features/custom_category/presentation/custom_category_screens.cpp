/*
 * Registers two page factories with PageRegistry; each turns the page's std::any arguments into
 * its typed model through argumentsOf, then builds the widget.
 */
#include "features/custom_category/presentation/custom_category_screens.h"

#include "app/page_registry.h"
#include "features/custom_category/domain/custom_categories_strip_args.h"
#include "features/custom_category/presentation/add_product_to_custom_category_page.h"
#include "features/custom_category/presentation/custom_categories_part.h"

#include <QPointer>

namespace zorv {

void registerCustomCategoryScreens()
{
    PageRegistry::set(AppPage::addProductToCustomCategory, [](const std::any& args) -> QWidget* {
        return new AddProductToCustomCategoryPage(PageRegistry::argumentsOf<CustomCategoryModel>(
            AppPage::addProductToCustomCategory, args));
    });
    PageRegistry::set(AppPage::customCategoriesStrip, [](const std::any& args) -> QWidget* {
        const auto& value = PageRegistry::argumentsOf<CustomCategoriesStripArgs>(
            AppPage::customCategoriesStrip, args);
        auto* strip = new CustomCategoriesPart(value.onAll, value.onChoose);
        if (value.onMade) {
            // onMade receives a setter for the strip's current category. It holds the strip
            // through a QPointer, so calls made after the strip is destroyed are ignored.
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

/*
 * Makes the app-bar search buttons, one per SearchTypeEnum value, each with its icon, object name
 * and accessible names.
 */
#include "features/common/presentation/widgets/app_bar_search_buttons.h"

#include "app/accessibility/accessible_rules.h"
#include "features/common/presentation/widgets/app_bar_icon_button.h"
#include "l10n/texts/common.h"

namespace zorv {

QString searchIconOf(SearchTypeEnum type)
{
    // Only the by-name search has its own icon. Barcode and SKU share the barcode icon.
    return type == SearchTypeEnum::byProductName
        ? QStringLiteral("assets/icons/search_by_name.svg")
        : QStringLiteral("assets/icons/search_by_barcode.svg");
}

QWidget* makeSearchButton(SearchTypeEnum type, std::function<void()> onTap)
{
    // The names are indexed by the enum's integer value, so their order must follow the values of
    // byBarcode, bySKU and byProductName.
    const char* names[] = {"search_byBarcode", "search_bySKU", "search_byProductName"};
    auto* button = new AppBarIconButton(searchIconOf(type), std::move(onTap));
    button->setObjectName(QString::fromLatin1(names[static_cast<int>(type)]));
    switch (type) {
    case SearchTypeEnum::byBarcode:
        // The button is built with no accessible name. It gets its names here, by type.
        setAccessibleNames(button, texts::kSearchByBarcode);
        break;
    case SearchTypeEnum::bySKU:
        setAccessibleNames(button, texts::kSearchByArticle);
        break;
    case SearchTypeEnum::byProductName:
        setAccessibleNames(button, texts::kSearchByName);
        break;
    }
    return button;
}

} // namespace zorv

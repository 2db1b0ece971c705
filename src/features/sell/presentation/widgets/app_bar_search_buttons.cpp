/*
 * Builds the app bar's search buttons. The by-name type gets its own icon, every other type uses
 * the barcode icon, and each button takes its name from its type.
 */
#include "features/sell/presentation/widgets/app_bar_search_buttons.h"

#include "features/sell/presentation/widgets/app_bar_icon_button.h"

namespace zorv {

QString searchIconOf(SearchTypeEnum type)
{
    return type == SearchTypeEnum::byProductName ? QStringLiteral("assets/icons/search_by_name.svg")
                                                 : QStringLiteral("assets/icons/search_by_barcode.svg");
}

QWidget* makeSearchButton(SearchTypeEnum type, std::function<void()> onTap)
{
    // The type's integer value selects the entry, which is used both as the button's name argument
    // and as its object name.
    const char* names[] = {"search_byBarcode", "search_bySKU", "search_byProductName"};
    const QString name = QString::fromLatin1(names[static_cast<int>(type)]);
    auto* button = new AppBarIconButton(searchIconOf(type), std::move(onTap), name);
    button->setObjectName(name);
    return button;
}

} // namespace zorv

#include "features/sell/presentation/widgets/app_bar_search_buttons.h"

#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "utils/image/to_image_extention.h"

#include <QSvgWidget>
#include <QVBoxLayout>

namespace zorv {

QString searchIconOf(SearchTypeEnum type)
{
    return type == SearchTypeEnum::byProductName ? QStringLiteral("assets/icons/search_by_name.svg")
                                                 : QStringLiteral("assets/icons/search_by_barcode.svg");
}

QWidget* makeSearchButton(SearchTypeEnum type, std::function<void()> onTap)
{
    auto* face = new QWidget;
    face->setFixedSize(48, 48);
    face->setStyleSheet(QStringLiteral("background: #F2F4F7; border-radius: 8px;"));
    auto* layout = new QVBoxLayout(face);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(ToImageExtention::toSvgAsset(searchIconOf(type)));
    auto* button = new AppTap(face, {.onTap = std::move(onTap)});
    const char* names[] = {"search_byBarcode", "search_bySKU", "search_byProductName"};
    button->setObjectName(QString::fromLatin1(names[static_cast<int>(type)]));
    button->setAccessibleName(button->objectName());
    return button;
}

} // namespace zorv

/*
 * Builds one drawer entry and makes it tappable. tileRow lays out the icon, a gap and the title
 * from the item while the AppTap base is built, before item_ takes the item by move. A tap calls
 * the entry's action with its kind.
 */
#include "features/common/presentation/widgets/drawer/drawer_list_tile.h"

#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/app_sized_box.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/common/presentation/widgets/texts/in_language.h"
#include "utils/image/to_image_extention.h"

#include <QHBoxLayout>
#include <QSvgRenderer>
#include <QSvgWidget>

namespace zorv {

namespace {

QWidget* tileRow(const DrawerItem& item)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(0);
    QSvgWidget* icon = ToImageExtention::toSvgAsset(item.iconPath);
    // An SVG that cannot be read still takes 24×24, so this row's title lines up with the others.
    if (!icon->renderer()->isValid())
        icon->setFixedSize(24, 24);
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    layout->addWidget(new HSizedBox(12));
    auto* title = new AppBaseText(item.title, {}, {AppColors::title, 500, 16}, {});
    // Without words the title stays fixed. With them, inLanguage keeps it in the current language.
    if (item.words) {
        inLanguage(title, *item.words);
    }
    layout->addWidget(title, 1, Qt::AlignVCenter);
    return row;
}

} // namespace

DrawerListTile::DrawerListTile(DrawerItem item, QWidget* parent)
    : AppTap(tileRow(item), {}, parent)
    , item_(std::move(item))
{
    setOnTap([this] {
        if (item_.onTap) {
            // The copy keeps the function alive even if the call destroys this tile, and item_
            // with it.
            const auto onTap = item_.onTap; // it may close the drawer
            onTap(item_.type);
        }
    });
}

} // namespace zorv

/*
 * Builds the sell screen's app bar as one horizontal row: the logo, the network indicator, the tab
 * strip stretched over the free width, then the icon buttons in a fixed order. Each tap callback
 * is wrapped by guarded, so it runs only while the bar still exists and the callback is set.
 * button() finds the buttons again by their object names among the bar's descendants.
 */
#include "features/sell/presentation/pages/sell_app_bar_widget.h"

#include "app/accessibility/accessible_rules.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/app_bar_icon_button.h"
#include "features/common/presentation/widgets/app_bar_search_buttons.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/logo_widget.h"
#include "l10n/texts/common.h"
#include "l10n/texts/sell.h"
#include "utils/network/network_indicator.h"

#include <QHBoxLayout>
#include <QPointer>

namespace zorv {

namespace {

// Wraps f so that a tap arriving after the widget is destroyed, or with an empty callback, does
// nothing; self is a QPointer and so reads null once the widget is gone.
std::function<void()> guarded(QPointer<QWidget> self, std::function<void()> f)
{
    return [self, f] {
        if (self && f) {
            f();
        }
    };
}

} // namespace

SellAppBarWidget::SellAppBarWidget(Actions actions, QWidget* parent)
    : QWidget(parent)
    , tabs_(new TabsPart(actions.tabs))
{
    setObjectName(QStringLiteral("SellAppBarWidget"));
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppColors::white);
    setPalette(palette);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(10);
    QPointer<QWidget> self(this);
    // The logo is wrapped in a tap area whose callback is guarded like every button's.
    logo_ = new AppTap(new LogoWidget(96), {.onTap = guarded(self, actions.onLogo)});
    logo_->setObjectName(QStringLiteral("SyncButtonHome"));
    logo_->setAccessibleName(QStringLiteral("Zorv"));
    row->addWidget(logo_);
    row->addWidget(new NetworkIndicator);
    // Stretch factor 1 gives the tab strip all the width that the other items leave.
    row->addWidget(tabs_, 1);
    // Each button is named by what it does; the object names are for tests and tools.
    const auto add = [&](const char* objectName, const char* icon, std::function<void()> onTap,
                         const TextPair& name) {
        auto* b = new AppBarIconButton(QString::fromLatin1(icon), guarded(self, std::move(onTap)));
        b->setObjectName(QString::fromLatin1(objectName));
        setAccessibleNames(b, name);
        row->addWidget(b);
    };
    add("clearData", "assets/icons/access_level.svg", actions.onClearData, texts::kClearCache);
    add("clientSearch", "assets/icons/client_search.svg", actions.onClientSearch,
        texts::kSearchClient);
    const auto search = actions.onProductSearch;
    // One search button per search type, in this order; each captures its own type and passes it
    // to the single onProductSearch callback, which is checked again for emptiness at tap time.
    for (SearchTypeEnum type :
        {SearchTypeEnum::byProductName, SearchTypeEnum::byBarcode, SearchTypeEnum::bySKU}) {
        row->addWidget(makeSearchButton(type, guarded(self, [search, type] {
            if (search) {
                search(type);
            }
        })));
    }
    add("accessLevel", "assets/icons/access_level.svg", actions.onAccessLevel,
        texts::kAccessLevels);
    add("menu", "assets/icons/menu.svg", actions.onMenu, texts::kMenu);
}

// findChild searches all descendants by default, not only direct children, and returns the first
// widget with that object name, or null when none matches.
QWidget* SellAppBarWidget::button(const QString& name) const
{
    return findChild<QWidget*>(name);
}

} // namespace zorv

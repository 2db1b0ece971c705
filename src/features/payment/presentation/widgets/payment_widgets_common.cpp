/*
 * Provides two builders that both halves of the payment screen share. panel frames a child in a
 * white box with rounded corners and a 1-pixel outline. namedTap wraps a child in an AppTap whose
 * object name and accessible name are the same given text.
 */
#include "features/payment/presentation/widgets/payment_widgets_common.h"

#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/design_units.h"

namespace zorv::payment_ui {

AppContainer* panel(QWidget* child)
{
    return new AppContainer(child,
        {.colour = AppColors::white,
            .padding = QMargins(hPx(20), vPx(16), hPx(20), vPx(16)),
            .radius = 12,
            .border = AppBorder {AppColors::outline, 1}});
}

AppTap* namedTap(QWidget* child, const QString& name, AppScaleTransition::Action onTap)
{
    auto* tap = new AppTap(child, {.onTap = std::move(onTap)});
    tap->setObjectName(name);
    tap->setAccessibleName(name);
    return tap;
}

} // namespace zorv::payment_ui

/*
 * Describes a badge to accessibility as static text whose name is its number.
 */
#include "app/accessibility/accessible_description.h"
#include "features/common/presentation/widgets/accessible_descriptions.h"
#include "features/common/presentation/widgets/badge_circle_widget.h"

namespace zorv {

void registerBadgeCircleAccessible(AccessibleComponents& components)
{
    components.addDescribe([](QWidget* widget) -> std::optional<AccessibleDescription> {
        auto* badge = qobject_cast<BadgeCircleWidget*>(widget);
        if (!badge) {
            return std::nullopt;
        }
        AccessibleDescription d;
        d.role = QAccessible::StaticText;
        // The number as digits, e.g. 5 becomes "5".
        d.name = QString::number(badge->number());
        return d;
    });
}

} // namespace zorv

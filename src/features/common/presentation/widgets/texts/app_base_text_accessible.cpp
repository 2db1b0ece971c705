/*
 * Registers two hooks for AppBaseText widgets: one describes the widget as static text named by
 * its whole text, even where painting cut that text off, and one reports the same text as the
 * widget's painted text. Both hooks return nullopt for any widget that is not an AppBaseText.
 */
#include "app/accessibility/accessible_description.h"
#include "features/common/presentation/widgets/accessible_descriptions.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"

namespace zorv {

void registerAppBaseTextAccessible(AccessibleComponents& components)
{
    components.addDescribe([](QWidget* widget) -> std::optional<AccessibleDescription> {
        auto* text = qobject_cast<AppBaseText*>(widget);
        if (!text) {
            return std::nullopt;
        }
        AccessibleDescription d;
        d.role = QAccessible::StaticText;
        d.name = text->text();
        return d;
    });
    components.addPaintedText([](const QWidget* widget) -> std::optional<QString> {
        if (const auto* text = qobject_cast<const AppBaseText*>(widget)) {
            return text->text();
        }
        return std::nullopt;
    });
}

} // namespace zorv

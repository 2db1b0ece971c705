#include "app/accessibility/accessible_description.h"
#include "features/common/presentation/widgets/accessible_descriptions.h"
#include "features/common/presentation/widgets/app_attached_overlay_widget.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"

namespace zorv {

void registerAttachedOverlayAccessible(AccessibleComponents& components)
{
    // The frame of a choice field is a combo box named by the choice it shows.
    components.addTapPart([](QWidget* tap, AccessibleDescription& d) {
        auto* field = qobject_cast<AttachedOverlayBase*>(tap->parentWidget());
        if (!field || field->frame() != tap) {
            return false;
        }
        d.role = QAccessible::ComboBox;
        d.name = field->shownText();
        d.expandable = true;
        d.expanded = field->isOpen();
        return true;
    });
}

} // namespace zorv

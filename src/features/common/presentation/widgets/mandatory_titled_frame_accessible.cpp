#include "app/accessibility/accessible_description.h"
#include "features/common/presentation/widgets/accessible_descriptions.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/mandatory_titled_frame.h"

namespace zorv {

void registerMandatoryTitledFrameAccessible(AccessibleComponents& components)
{
    // The tap of a titled frame is named by the title; what it shows is its value.
    components.addTapPart([](QWidget* tap, AccessibleDescription& d) {
        auto* frame = qobject_cast<MandatoryTitledFrame*>(tap->parentWidget());
        if (!frame || frame->tap() != tap) {
            return false;
        }
        d.name = frame->title();
        d.value = shownText(tap);
        d.hasValue = true;
        return true;
    });
}

} // namespace zorv

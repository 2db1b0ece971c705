/*
 * Registers the two shift pages with the page registry. The close-shift page is built with no
 * arguments; the opening-shift keypad reads OpenShiftKeypadArgs from the passed std::any.
 */
#include "features/shift/presentation/shift_screens.h"

#include "app/page_registry.h"
#include "features/shift/domain/open_shift_keypad_args.h"
#include "features/shift/presentation/close_shift_page.h"
#include "features/shift/presentation/widgets/open_shift_level.h"

namespace zorv {

void registerShiftScreens()
{
    PageRegistry::set(
        AppPage::closeShift, [] { return static_cast<QWidget*>(new CloseShiftPage); });
    PageRegistry::set(AppPage::openShiftKeypad, [](const std::any& args) -> QWidget* {
        const auto& value
            = PageRegistry::argumentsOf<OpenShiftKeypadArgs>(AppPage::openShiftKeypad, args);
        auto* keypad = new OpenShiftLevel;
        if (value.onOpeningChanged) {
            // The keypad is both sender and context, so the connection ends with the keypad;
            // nothing is connected when no callback was given.
            QObject::connect(
                keypad, &OpenShiftLevel::openingChanged, keypad, value.onOpeningChanged);
        }
        return keypad;
    });
}

} // namespace zorv

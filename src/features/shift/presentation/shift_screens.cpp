#include "features/shift/presentation/shift_screens.h"

#include "app/page_registry.h"
#include "features/shift/presentation/close_shift_page.h"

namespace zorv {

void registerShiftScreens()
{
    PageRegistry::set(
        AppPage::closeShift, [] { return static_cast<QWidget*>(new CloseShiftPage); });
}

} // namespace zorv

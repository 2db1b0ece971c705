#include "features/access_level/presentation/access_screens.h"

#include "app/page_registry.h"
#include "features/access_level/presentation/access_level_page.h"
#include "features/report/domain/report_type.h"
#include "features/report/presentation/report_page.h"
#include "features/shift/presentation/close_shift_page.h"

#include <any>

namespace zorv {

void registerAccessScreens()
{
    PageRegistry::set(AppPage::accessLevel, [] { return static_cast<QWidget*>(new AccessLevelPage); });
    PageRegistry::set(AppPage::report, [](const std::any& args) -> QWidget* {
        const auto* type = std::any_cast<ReportType>(&args);
        return new ReportPage(type ? *type : ReportType::xReport);
    });
    PageRegistry::set(AppPage::closeShift, [] { return static_cast<QWidget*>(new CloseShiftPage); });
}

} // namespace zorv

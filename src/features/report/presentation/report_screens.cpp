/*
 * Registers the report page's factory; an argument that is not a ReportType gives an X report.
 */
#include "features/report/presentation/report_screens.h"

#include "app/page_registry.h"
#include "features/report/domain/report_type.h"
#include "features/report/presentation/report_page.h"

#include <any>

namespace zorv {

void registerReportScreens()
{
    PageRegistry::set(AppPage::report, [](const std::any& args) -> QWidget* {
        // The pointer form of any_cast yields null on a type mismatch instead of throwing.
        const auto* type = std::any_cast<ReportType>(&args);
        return new ReportPage(type ? *type : ReportType::xReport);
    });
}

} // namespace zorv

#pragma once

namespace zorv {

// Registers the report page (AppPage::report, argument ReportType) with the page registry.
void registerReportScreens();

} // namespace zorv

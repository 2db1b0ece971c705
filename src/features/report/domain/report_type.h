#pragma once

namespace zorv {

// Which report the report page shows; both show the same figures.
enum class ReportType { xReport, zReport };

} // namespace zorv

#pragma once

namespace zorv {

// Registers the screens of the access, shift and report features with the page registry:
// the access screen, the report page (argument ReportType) and the close-shift page.
void registerAccessScreens();

} // namespace zorv

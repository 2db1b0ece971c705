#pragma once

#include <string>

namespace zorv {

// The back office the till talks to: production ("dev", the default) or staging.
enum class WorkingMode { dev, stage };

// The label shown by the working-mode switch: "Developer" or "Stage".
const char* workingModeLabel(WorkingMode mode);
// "dev" or "stage", as kept in currentWorkingMode.
const char* workingModeName(WorkingMode mode);
// The base address of the back-office REST API for the mode.
std::string workingModeBaseUrl(WorkingMode mode);

// dev when currentWorkingMode (default "dev") is "dev", else stage.
WorkingMode workingModeFromPref();

namespace WorkingModeExtention {
// Writes currentWorkingMode and then currentUrl.
void toPref(WorkingMode mode);
} // namespace WorkingModeExtention

} // namespace zorv

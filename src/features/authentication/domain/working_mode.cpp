/*
 * Maps a working mode to its label, its stored name and its back-office address, and reads and
 * writes the mode in the preferences. Any mode other than dev is treated as stage, both when
 * mapping a mode and when reading one.
 */
#include "features/authentication/domain/working_mode.h"

#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

// The two back-office addresses are settings of the build.
#ifndef ZORV_PRODUCTION_API_URL
#define ZORV_PRODUCTION_API_URL "https://api.zorvpos.uz/api/v1"
#endif
#ifndef ZORV_STAGING_API_URL
#define ZORV_STAGING_API_URL "https://stage-api.zorvpos.uz/api/v1"
#endif

namespace zorv {

const char* workingModeLabel(WorkingMode mode)
{
    return mode == WorkingMode::dev ? "Developer" : "Stage";
}

const char* workingModeName(WorkingMode mode)
{
    return mode == WorkingMode::dev ? "dev" : "stage";
}

std::string workingModeBaseUrl(WorkingMode mode)
{
    // dev selects the production macro and stage selects the staging macro.
    return mode == WorkingMode::dev ? ZORV_PRODUCTION_API_URL : ZORV_STAGING_API_URL;
}

WorkingMode workingModeFromPref()
{
    // Only the exact stored text "dev" gives dev. A missing key falls back to the default, and any
    // other text gives stage.
    return Pref::getString(PrefKeys::currentWorkingMode, PrefDefaults::currentWorkingMode) == "dev"
        ? WorkingMode::dev
        : WorkingMode::stage;
}

// Stores workingModeName, so workingModeFromPref reads back the same mode that was written.
void WorkingModeExtention::toPref(WorkingMode mode)
{
    // One write: the mode never stands stored beside another mode's address.
    Pref::setAll({
        {PrefKeys::currentWorkingMode, std::string(workingModeName(mode))},
        {PrefKeys::currentUrl, workingModeBaseUrl(mode)},
    });
}

} // namespace zorv

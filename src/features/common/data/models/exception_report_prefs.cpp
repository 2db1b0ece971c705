#include "features/common/data/models/exception_model.h"

#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

namespace zorv {

// Reads the report's four names from the preferences, each with its own report-specific default,
// and passes them to reportText.
std::string ExceptionModel::toApi() const
{
    return reportText(Pref::getString(PrefKeys::organizationLegalName,
                          PrefDefaults::organizationLegalNameInExceptionReport),
        Pref::getString(
            PrefKeys::current_store_name, PrefDefaults::current_store_nameInExceptionReport),
        Pref::getString(PrefKeys::cashBoxName, PrefDefaults::cashBoxNameInExceptionReport),
        Pref::getString(
            PrefKeys::current_cashier_name, PrefDefaults::current_cashier_nameInExceptionReport));
}

} // namespace zorv

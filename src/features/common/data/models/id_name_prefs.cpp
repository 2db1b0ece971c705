#include "features/common/data/models/id_name_model.h"

#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

namespace zorv {

// Builds the current cashier and cash box from the preferences at each call. The name defaults are
// the order-specific ones, not those used by exception reports.
IdNameModel IdNameModel::getCashier()
{
    return {Pref::getInt(PrefKeys::current_cashier_id, PrefDefaults::current_cashier_id),
        Pref::getString(PrefKeys::current_cashier_name, PrefDefaults::current_cashier_nameInOrder)};
}

IdNameModel IdNameModel::getCashBox()
{
    return {Pref::getInt(PrefKeys::cashBoxId, PrefDefaults::cashBoxId),
        Pref::getString(PrefKeys::cashBoxName, PrefDefaults::cashBoxNameInOrder)};
}

} // namespace zorv

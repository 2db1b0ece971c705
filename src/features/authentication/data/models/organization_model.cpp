#include "features/authentication/data/models/organization_model.h"

#include "features/authentication/data/models/pref_writes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

namespace zorv {

const OrganizationModel& OrganizationModel::empty()
{
    static const OrganizationModel organization;
    return organization;
}

OrganizationModel OrganizationModel::getMock() const
{
    OrganizationModel sample = empty();
    sample.id = 0;
    sample.name = toString() + " name ";
    return sample;
}

void OrganizationModel::toPref() const
{
    runAllWrites({
        [&] { Pref::setInt(PrefKeys::current_organization_id, id); },
        [&] { Pref::setString(PrefKeys::organizationLegalName, legalName); },
    });
}

const StoreModel& StoreModel::empty()
{
    static const StoreModel store;
    return store;
}

StoreModel StoreModel::getMock() const
{
    StoreModel sample = empty();
    sample.id = 0;
    sample.name = toString() + " name ";
    return sample;
}

void StoreModel::toPref() const
{
    runAllWrites({
        [&] { Pref::setString(PrefKeys::current_store_name, name.value_or("")); },
        [&] { Pref::setInt(PrefKeys::current_store_id, id); },
        [] { Pref::setString(PrefKeys::storeAddress, ""); },
        [] { Pref::setString(PrefKeys::ofd_token, ""); },
        [] { Pref::setBool(PrefKeys::isNegativeSold, true); },
    });
}

} // namespace zorv

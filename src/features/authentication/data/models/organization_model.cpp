/*
 * Builds the sample and preference forms of the signed-in organization and store. Each empty()
 * hands out one shared default-constructed value, and getMock copies it with id 0 and a name taken
 * from toString. toPref writes prefEntries in a single Pref::setAll call, so one model's
 * preferences change together or not at all.
 */
#include "features/authentication/data/models/organization_model.h"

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
    // The name is the fixed type label followed by " name ", for example "Organization name " with
    // its trailing space.
    sample.name = toString() + " name ";
    return sample;
}

PrefEntries OrganizationModel::prefEntries() const
{
    return {
        {PrefKeys::current_organization_id, id},
        {PrefKeys::organizationLegalName, legalName},
    };
}

void OrganizationModel::toPref() const
{
    Pref::setAll(prefEntries());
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

PrefEntries StoreModel::prefEntries() const
{
    const std::string none;
    // storeAddress and ofd_token are written as empty strings whatever the store holds, and a null
    // name is written as "" too.
    return {
        {PrefKeys::current_store_name, name.value_or("")},
        {PrefKeys::current_store_id, id},
        {PrefKeys::storeAddress, none},
        {PrefKeys::ofd_token, none},
        {PrefKeys::isNegativeSold, true},
    };
}

void StoreModel::toPref() const
{
    Pref::setAll(prefEntries());
}

} // namespace zorv

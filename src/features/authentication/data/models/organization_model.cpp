#include "features/authentication/data/models/organization_model.h"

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

} // namespace zorv

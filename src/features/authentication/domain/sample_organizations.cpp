/*
 * Builds five sample organizations, each with the same five sample stores, for the organization
 * choice after get-me.
 */
#include "features/authentication/domain/sample_organizations.h"

#include <string>

namespace zorv {

std::vector<OrganizationModel> sampleOrganizations()
{
    std::vector<OrganizationModel> organizations;
    for (int i = 0; i < 5; ++i) {
        OrganizationModel organization;
        organization.id = i;
        organization.legalName = "Organization legal name " + std::to_string(i);
        organization.name = "Organization name " + std::to_string(i);
        for (int j = 0; j < 5; ++j) {
            StoreModel store;
            store.id = j;
            store.name = "Store name " + std::to_string(j);
            // Only each store's id and name are set, and every other field keeps its default, so
            // the store lists of any two organizations compare equal.
            organization.stores.push_back(StoreRolePositionModel {store});
        }
        organizations.push_back(std::move(organization));
    }
    return organizations;
}

} // namespace zorv

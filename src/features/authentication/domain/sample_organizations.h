#pragma once

#include "features/authentication/data/models/organization_model.h"

#include <vector>

namespace zorv {

// The organizations a successful get-me hands to the organization choice while the back office
// supplies none: ids 0 to 4, "Organization legal name <i>" / "Organization name <i>", each
// with the five stores 0 to 4 named "Store name <j>" (the same store ids in every one).
std::vector<OrganizationModel> sampleOrganizations();

} // namespace zorv

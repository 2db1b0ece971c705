#pragma once

#include "features/authentication/data/models/store_model.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zorv {

// Two texts the back office sends with an organization; the till makes only
// the empty one.
struct OrganizationSettingsModel {
    std::string textA;
    std::string textB;

    bool operator==(const OrganizationSettingsModel&) const = default;
};

struct StoreRolePositionModel {
    StoreModel store;

    bool operator==(const StoreRolePositionModel&) const = default;
};

// The organization chosen at sign-in. Not stored: `toPref` keeps what the
// rest of the till needs in the preferences.
struct OrganizationModel {
    std::int64_t id = -1;
    std::string legalName;
    bool flagA = false;
    OrganizationSettingsModel settings;
    std::vector<StoreRolePositionModel> stores;
    std::string name;

    bool operator==(const OrganizationModel&) const = default;

    static const OrganizationModel& empty();

    std::string toString() const { return "Organization"; }
    // The sample organization; the receiver's fields play no part.
    OrganizationModel getMock() const;
    // "current_organization_id" and "organizationLegalName".
    PrefEntries prefEntries() const;
    // Writes them in one write: both, or (when it fails) neither.
    void toPref() const;
};

} // namespace zorv

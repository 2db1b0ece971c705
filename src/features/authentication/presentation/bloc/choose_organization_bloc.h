#pragma once

#include "app/bloc/bloc.h"
#include "features/authentication/data/models/organization_model.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace zorv {

enum class ChOrgStateStatus { organization, store, isLoading, fail };

struct ChooseOrganizationState {
    // store when the page opened with exactly one organization, else organization; fixed.
    ChOrgStateStatus status = ChOrgStateStatus::organization;
    std::vector<OrganizationModel> organizations;
    std::optional<OrganizationModel> selectedOrganization;
    std::optional<StoreRolePositionModel> selectedStore;
    QString message; // always empty

    bool operator==(const ChooseOrganizationState&) const = default;

    // The choices a copy replaces; a field left empty keeps its value, and
    // {.selectedStore = std::optional<StoreRolePositionModel>()} clears the store.
    struct Changes {
        std::optional<std::optional<OrganizationModel>> selectedOrganization = std::nullopt;
        std::optional<std::optional<StoreRolePositionModel>> selectedStore = std::nullopt;
    };
    ChooseOrganizationState copyWith(Changes changes) const
    {
        return {status, organizations,
            std::move(changes.selectedOrganization).value_or(selectedOrganization),
            std::move(changes.selectedStore).value_or(selectedStore), message};
    }
};

// An organization or a store was picked (either may be absent).
struct ChooseOrganizationChooseEvent {
    std::optional<OrganizationModel> organization;
    std::optional<StoreRolePositionModel> store;
};

// The controller of the organization and store choice.
//
//   ChooseOrganizationChooseEvent  an organization: it is chosen, with its store when it has
//                                  exactly one (whose name is stored as current_store_name at
//                                  once), else with none; a store alone: it is chosen
//
// With exactly one organization the choice starts with it and its first store.
class ChooseOrganizationBloc final
    : public Bloc<ChooseOrganizationState, ChooseOrganizationChooseEvent> {
public:
    explicit ChooseOrganizationBloc(std::vector<OrganizationModel> organizations);

    static ChooseOrganizationState initialState(std::vector<OrganizationModel> organizations);

private:
    QCoro::Task<> _choose(const ChooseOrganizationChooseEvent& event);
};

} // namespace zorv

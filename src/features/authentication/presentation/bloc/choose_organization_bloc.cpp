/*
 * Holds the organization and store choice. initialState takes the only organization and its first
 * store when the list has exactly one entry. _choose turns each pick into a copyWith call, whose
 * double optionals tell "keep" apart from "clear".
 */
#include "features/authentication/presentation/bloc/choose_organization_bloc.h"

#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

namespace zorv {

ChooseOrganizationState ChooseOrganizationBloc::initialState(
    std::vector<OrganizationModel> organizations)
{
    ChooseOrganizationState state;
    state.organizations = std::move(organizations);
    if (state.organizations.size() == 1) {
        state.status = ChOrgStateStatus::store;
        state.selectedOrganization = state.organizations.front();
        // An organization without stores leaves the store unchosen.
        if (!state.organizations.front().stores.empty()) {
            state.selectedStore = state.organizations.front().stores.front();
        }
    }
    return state;
}

ChooseOrganizationBloc::ChooseOrganizationBloc(std::vector<OrganizationModel> organizations)
    : Bloc(initialState(std::move(organizations)))
{
    on<ChooseOrganizationChooseEvent>(&ChooseOrganizationBloc::_choose);
}

QCoro::Task<> ChooseOrganizationBloc::_choose(const ChooseOrganizationChooseEvent& event)
{
    std::optional<StoreRolePositionModel> taken;
    if (event.organization) {
        if (event.organization->stores.size() == 1) {
            taken = event.organization->stores.front();
            // The name is written to the preferences at the moment of the pick, with the default
            // unnamed text when the store has none.
            Pref::setString(PrefKeys::current_store_name,
                taken->store.name.value_or(PrefDefaults::current_store_nameUnnamed));
        } else {
            taken = StoreRolePositionModel {StoreModel::empty()};
        }
    } else {
        taken = event.store;
    }

    ChooseOrganizationState::Changes changes;
    if (event.organization) {
        // An id of -1 yields an engaged outer optional holding an empty one, which clears the
        // organization instead of keeping it.
        changes.selectedOrganization = event.organization->id == -1
            ? std::nullopt
            : std::optional<OrganizationModel>(event.organization);
    }
    if (taken) {
        // Likewise, a store id of -1 clears the store; an event with no store and no organization
        // leaves the store unchanged.
        changes.selectedStore = taken->store.id == -1 ? std::nullopt : taken;
    }
    emitState(state().copyWith(std::move(changes)));
    co_return;
}

} // namespace zorv

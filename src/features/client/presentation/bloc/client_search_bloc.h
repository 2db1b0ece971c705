#pragma once

#include "app/bloc/bloc.h"
#include "features/client/domain/client_use_case.h"
#include "features/client/presentation/bloc/client_search_state.h"

#include <functional>
#include <string>
#include <vector>

namespace zorv {

class SimpleConnectionChecker;

// Asks whether the network is reachable; busy until it answers, the list once it says yes.
struct ClientsSearchCheckForConnectionEvent { };
// The search text changed.
struct ClientSearchSearchEvent { };
// Filters the clients read at opening by the search text.
struct ClientSearchLocalSearchEvent { };
// A client row was tapped: asks the back office for the client, then hands it on.
struct ClientSearchGetClientSingleEvent {
    ClientModel client;
    std::function<void(const ClientModel&)> onChosen;
};
// The creation form gave back a new client: stored and put at the top of the list.
struct ClientSearchClientCreatedEvent {
    ClientModel client;
};

// The controller of the client search dialog.
//
// Its handlers, one per event:
//   ClientsSearchCheckForConnectionEvent  status inProgress; initial once the network answers yes
//   ClientSearchSearchEvent               adds ClientSearchLocalSearchEvent
//   ClientSearchLocalSearchEvent          clients = those of allClients matching the search text
//   ClientSearchGetClientSingleEvent      GET the client, 500 ms, store the sample client, onChosen
//   ClientSearchClientCreatedEvent        stores the new client, puts it first in the list
//
// The search keys (phone, name, patronymic, surname, lower-cased) are made once, when the
// controller is made, so a keystroke only compares.
class ClientSearchBloc : public Bloc<ClientSearchState, ClientsSearchCheckForConnectionEvent,
                             ClientSearchSearchEvent, ClientSearchLocalSearchEvent,
                             ClientSearchGetClientSingleEvent, ClientSearchClientCreatedEvent> {
public:
    // allClients: the values of the "clients" box, in key order. The controller is the search
    // field, which must outlive nothing: a field that is gone reads as the empty text.
    ClientSearchBloc(std::vector<ClientModel> allClients, QLineEdit* controller,
        SimpleConnectionChecker& checker);

    const std::vector<ClientModel>& allClients() const { return allClients_; }

    // The clients of `all` whose phone, name, patronymic or surname holds the lower-cased text.
    std::vector<ClientModel> filter(const std::string& lowerText) const;

private:
    struct SearchKeys {
        std::string phone, name, patronymic, surname;
    };

    QCoro::Task<> _checkForConnection(const ClientsSearchCheckForConnectionEvent& event);
    QCoro::Task<> _search(const ClientSearchSearchEvent& event);
    QCoro::Task<> _localSearch(const ClientSearchLocalSearchEvent& event);
    QCoro::Task<> _getClientSingle(const ClientSearchGetClientSingleEvent& event);
    QCoro::Task<> _clientCreated(const ClientSearchClientCreatedEvent& event);

    std::vector<ClientModel> allClients_;
    std::vector<SearchKeys> keys_;
    SimpleConnectionChecker& checker_;
    ClientUseCase useCase_;
};

// Lower-cased as the search compares (every script the toolkit knows, not only ASCII).
std::string lowerForSearch(const std::string& text);

} // namespace zorv

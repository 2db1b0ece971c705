/*
 * Drives the client search dialog by emitting, from each event handler, a new state that copyWith
 * builds from the current one. The clients passed in at construction are kept together with
 * lower-cased search keys. A search-text change stores the text and adds a local search, which
 * filters the kept clients by substring on phone, name, patronymic or surname. Choosing a row
 * awaits the use case and a short pause, stores a sample record in the clients box and calls back.
 * A created client is stored and put first among the rows shown, and after each await a handler
 * stops if the bloc is closed.
 */
#include "features/client/presentation/bloc/client_search_bloc.h"

#include "features/sync/domain/wait_a_while.h"
#include "l10n/storage_error_text.h"
#include "l10n/texts/client.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/network/simple_connection_checker.h"

#include <exception>

namespace zorv {

namespace {

// A client that could not be stored, in the screen's language; the engine's words go to the log.
std::string clientNotStoredText(const std::exception& e)
{
    return texts::clientNotSaved(storageErrorText(e)).toStdString();
}

} // namespace

ClientSearchState ClientSearchState::copyWith(Changes changes) const
{
    // Starts from a full copy, so fields absent from changes keep their values; client is a nested
    // optional so a change can also reset it to nullopt.
    ClientSearchState next = *this;
    if (changes.client)
        next.client = std::move(*changes.client);
    if (changes.errorMessage)
        next.errorMessage = std::move(*changes.errorMessage);
    if (changes.status)
        next.status = *changes.status;
    if (changes.clients)
        next.clients = std::move(*changes.clients);
    if (changes.searchText)
        next.searchText = std::move(*changes.searchText);
    return next;
}

std::string lowerForSearch(const std::string& text)
{
    // Both the keys and the query pass through here, so their case always matches.
    return QString::fromStdString(text).toLower().toStdString();
}

namespace {

ClientSearchState initialClientSearchState(const std::vector<ClientModel>& all)
{
    ClientSearchState state;
    // Before any search, every client is shown.
    state.clients = ClientRows(all);
    return state;
}

} // namespace

ClientSearchBloc::ClientSearchBloc(
    std::vector<ClientModel> allClients, SimpleConnectionChecker& checker)
    : Bloc(initialClientSearchState(allClients))
    , allClients_(std::move(allClients))
    , checker_(checker)
{
    // keys_[i] belongs to allClients_[i]; filter relies on both vectors keeping the same length
    // and order.
    keys_.reserve(allClients_.size());
    for (const ClientModel& c : allClients_) {
        keys_.push_back({lowerForSearch(c.phone), lowerForSearch(c.name),
            lowerForSearch(c.patronymic), lowerForSearch(c.surname)});
    }
    on<ClientsSearchCheckForConnectionEvent>(&ClientSearchBloc::_checkForConnection);
    on<ClientSearchSearchEvent>(&ClientSearchBloc::_search);
    on<ClientSearchLocalSearchEvent>(&ClientSearchBloc::_localSearch);
    on<ClientSearchGetClientSingleEvent>(&ClientSearchBloc::_getClientSingle);
    on<ClientSearchClientCreatedEvent>(&ClientSearchBloc::_clientCreated);
}

std::vector<ClientModel> ClientSearchBloc::filter(const std::string& lowerText) const
{
    std::vector<ClientModel> found;
    // A plain substring test, so an empty lowerText would match every client. For example, "ali"
    // matches the surname "Aliyev" through its key "aliyev".
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const SearchKeys& k = keys_[i];
        if (k.phone.find(lowerText) != std::string::npos
            || k.name.find(lowerText) != std::string::npos
            || k.patronymic.find(lowerText) != std::string::npos
            || k.surname.find(lowerText) != std::string::npos) {
            found.push_back(allClients_[i]);
        }
    }
    return found;
}

QCoro::Task<> ClientSearchBloc::_checkForConnection(const ClientsSearchCheckForConnectionEvent&)
{
    // The status goes busy before the check, so the dialog shows it is waiting.
    emitState(state().copyWith({.status = SubmissionStatus::inProgress}));
    const bool connected = co_await checker_.isConnectedToInternet();
    // The bloc may have been closed while the check ran; nothing is emitted then.
    if (isClosed())
        co_return;
    // Offline, the dialog stays busy until it is closed.
    if (connected)
        emitState(state().copyWith({.status = SubmissionStatus::initial}));
}

QCoro::Task<> ClientSearchBloc::_search(const ClientSearchSearchEvent& event)
{
    emitState(state().copyWith({.searchText = event.text}));
    // Filtering runs as a separate event, after the new text is already in the state.
    add(ClientSearchLocalSearchEvent {});
    co_return;
}

QCoro::Task<> ClientSearchBloc::_localSearch(const ClientSearchLocalSearchEvent&)
{
    // The text is lower-cased the same way as the keys made at construction.
    const std::string text = lowerForSearch(state().searchText.toStdString());
    if (text.empty()) {
        emitState(state().copyWith({.clients = ClientRows(allClients_)}));
    } else {
        emitState(state().copyWith({.clients = ClientRows(filter(text))}));
    }
    co_return;
}

QCoro::Task<> ClientSearchBloc::_getClientSingle(const ClientSearchGetClientSingleEvent& event)
{
    // The dialog shows busy while the request runs.
    emitState(state().copyWith({.status = SubmissionStatus::inProgress}));
    const ResponseModel reply = co_await useCase_.getClientById(event.client.id);
    if (isClosed())
        co_return;
    // A failed reply keeps the server's message and ends in failure: nothing is stored and
    // onChosen is not called.
    if (!reply.success) {
        emitState(state().copyWith(
            {.errorMessage = reply.error.message, .status = SubmissionStatus::failure}));
        co_return;
    }
    co_await waitAWhile();
    // The dialog may have been closed meanwhile: its continuation does nothing then.
    if (isClosed())
        co_return;
    // Every record a back office would give is a sample record in this system.
    const ClientModel picked = ClientModel {}.getMock(event.client.id);
    try {
        // Storing can throw; the storage error becomes a localized message and onChosen is not
        // called.
        NuskBoxes::getClients().put(picked.id, picked);
    } catch (const std::exception& e) {
        emitState(state().copyWith(
            {.errorMessage = clientNotStoredText(e), .status = SubmissionStatus::failure}));
        co_return;
    }
    // The state carries the picked client before onChosen runs.
    emitState(state().copyWith(
        {.client = std::optional<ClientModel>(picked), .status = SubmissionStatus::success}));
    if (event.onChosen)
        event.onChosen(picked);
}

QCoro::Task<> ClientSearchBloc::_clientCreated(const ClientSearchClientCreatedEvent& event)
{
    try {
        NuskBoxes::getClients().put(event.client.id, event.client);
        // Reached only when put did not throw.
        ClientUseCase::stored(event.client.id);
    } catch (const std::exception& e) {
        emitState(state().copyWith(
            {.errorMessage = clientNotStoredText(e), .status = SubmissionStatus::failure}));
        co_return;
    }
    // allClients stays as read at opening: a search no longer shows the new client.
    std::vector<ClientModel> rows;
    // New rows are built from the rows now shown, not from allClients_, so the current filter
    // result follows the new client; three shown rows become four.
    rows.reserve(state().clients.size() + 1);
    rows.push_back(event.client);
    rows.insert(rows.end(), state().clients.list().begin(), state().clients.list().end());
    emitState(state().copyWith({.clients = ClientRows(std::move(rows))}));
}

} // namespace zorv

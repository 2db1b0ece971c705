// The client controllers keep what the fields send: the search text and the creation form's
// texts live in their states, and the list, the save button, the on-screen keys and the request
// read them from there. No widget takes part.

#include "features/client/presentation/bloc/client_search_bloc.h"
#include "features/client/presentation/bloc/create_client_bloc.h"
#include "utils/network/simple_connection_checker.h"

#include "payment_stage.h"
#include "shell/wait_until.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace zorv {
namespace {

// Sets only id, name, surname and phone, the fields the search below matches on.
ClientModel client(std::int64_t id, std::string name, std::string surname, std::string phone)
{
    ClientModel c;
    c.id = id;
    c.name = std::move(name);
    c.surname = std::move(surname);
    c.phone = std::move(phone);
    return c;
}

// Ids in the order the rows hold them, so the expected lists also check order.
std::vector<std::int64_t> rowIds(const ClientRows& rows)
{
    std::vector<std::int64_t> ids;
    for (const auto& c : rows.list())
        ids.push_back(c.id);
    return ids;
}

TEST(ClientSearchController, TheSentTextFiltersTheClientsReadAtOpening)
{
    // The connection checker is built on a fixed lookup. The bloc filters the list it was given at
    // construction.
    test::FixedLookup lookup;
    SimpleConnectionChecker checker(lookup);
    auto bloc = std::make_shared<ClientSearchBloc>(
        std::vector<ClientModel> {client(1, "Alisher", "Karimov", "998901112233"),
            client(2, "Bobur", "Valiev", "998935550090"),
            client(3, "Сардор", "Алиев", "998331002030")},
        checker);
    EXPECT_TRUE(bloc->state().searchText.isEmpty());
    EXPECT_EQ(rowIds(bloc->state().clients), (std::vector<std::int64_t> {1, 2, 3}));

    const struct {
        const char* sent;
        std::vector<std::int64_t> ids;
    } cases[] = {
        {"9", {1, 2, 3}}, // every phone holds a 9
        {"90", {1, 2}}, // the start of one phone, the end of another
        {"ALI", {1, 2}}, // Alisher and Valiev, letter case ignored
        {"алиев", {3}}, // Cyrillic, lower-cased as well
        {"zz", {}}, {"", {1, 2, 3}}, // the empty text shows them all again
    };
    // Each event replaces the search text rather than extending it. The state is read straight
    // after add, with no waiting.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        bloc->add(ClientSearchSearchEvent {QString::fromUtf8(c.sent)});
        EXPECT_EQ(bloc->state().searchText, QString::fromUtf8(c.sent));
        EXPECT_EQ(rowIds(bloc->state().clients), c.ids);
    }
    bloc->close();
}

// The save button needs a fully masked phone, a non-empty name and a chosen gender. A fresh bloc
// per case starts with the button off.
TEST(CreateClientController, TheSentTextsAndTheGenderDecideTheSaveButton)
{
    const struct {
        const char* phone;
        const char* name;
        GenderEnum gender;
        bool enabled;
    } cases[] = {
        {"(90) 123-45-67", "Ali", GenderEnum::male, true},
        {"(90) 123-45-6", "Ali", GenderEnum::male, false}, // a digit short
        {"(90) 123-45-67", "", GenderEnum::female, false}, // no name
        {"(90) 123-45-67", "Ali", GenderEnum::notSelected, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.phone) + " / " + c.name);
        auto bloc = std::make_shared<CreateClientBloc>();
        EXPECT_FALSE(bloc->state().saveButtonEnabled());
        bloc->add(
            CreateClientTextEditedEvent {CreateClientFocus::phone, QString::fromUtf8(c.phone)});
        bloc->add(CreateClientTextEditedEvent {CreateClientFocus::name, QString::fromUtf8(c.name)});
        bloc->add(CreateClientChooseEvent {.gender = c.gender});
        EXPECT_EQ(bloc->state().phone, QString::fromUtf8(c.phone));
        EXPECT_EQ(bloc->state().name, QString::fromUtf8(c.name));
        EXPECT_EQ(bloc->state().saveButtonEnabled(), c.enabled);
        bloc->close();
    }
}

TEST(CreateClientController, OnScreenKeysEditOnlyTheFocusedText)
{
    auto bloc = std::make_shared<CreateClientBloc>();
    // Typed keys go to the phone first, since it is focused by default.
    ASSERT_EQ(bloc->state().currentFocus, CreateClientFocus::phone);
    // The phone's mask takes the digits and drops the letter.
    for (const char* key : {"9", "0", "A", "1"})
        bloc->add(CreateClientTypeFromVirtualKeyboardEvent {QString::fromUtf8(key)});
    EXPECT_EQ(bloc->state().phone, QStringLiteral("(90) 1"));

    // Setting the patronymic by edit event does not need it focused. Focus then moves to the empty
    // name.
    bloc->add(CreateClientTextEditedEvent {CreateClientFocus::patronymic, QStringLiteral("Aka")});
    bloc->add(CreateClientChooseEvent {.currentFocus = CreateClientFocus::name});
    const CreateClientState beforeDelete = bloc->state();
    bloc->add(CreateClientVirtualKeyboardSpecialKeysEvent {VirtualKeyboardNotCharKeyEnum::delete_});
    EXPECT_EQ(bloc->state(), beforeDelete) << "delete in an empty field changes nothing";

    for (const char* key : {"A", "L", "I"})
        bloc->add(CreateClientTypeFromVirtualKeyboardEvent {QString::fromUtf8(key)});
    // The name ends as "AL", so the delete after returnN still acted on the name. The phone and
    // patronymic keep their earlier texts.
    bloc->add(CreateClientVirtualKeyboardSpecialKeysEvent {VirtualKeyboardNotCharKeyEnum::returnN});
    bloc->add(CreateClientVirtualKeyboardSpecialKeysEvent {VirtualKeyboardNotCharKeyEnum::delete_});
    EXPECT_EQ(bloc->state().name, QStringLiteral("AL"));
    EXPECT_EQ(bloc->state().phone, QStringLiteral("(90) 1"));
    EXPECT_EQ(bloc->state().patronymic, QStringLiteral("Aka"));
    EXPECT_TRUE(bloc->state().lastName.isEmpty());
    bloc->close();
}

TEST(CreateClientController, SavingSendsTheKeptTextsAndHandsOnTheCreatedClient)
{
    // The backend records each request and answers with the reply stored for that path. The scope
    // installs it for this test.
    test::RecordingBackend backend;
    ScopedApiBackend backendScope(backend);
    ResponseModel created = ResponseModel::successReply();
    created.data = Json {{"client",
        Json {{"id", 31}, {"name", "Nodira"}, {"phone", "998909998877"}, {"gender", "female"}}}};
    backend.replies[ClientUseCase::kCreatePath] = created;

    auto bloc = std::make_shared<CreateClientBloc>();
    bloc->add(
        CreateClientTextEditedEvent {CreateClientFocus::phone, QStringLiteral("(90) 999-88-77")});
    bloc->add(CreateClientTextEditedEvent {CreateClientFocus::name, QStringLiteral("Nodira")});
    bloc->add(
        CreateClientTextEditedEvent {CreateClientFocus::lastName, QStringLiteral("Usmonova")});
    bloc->add(
        CreateClientTextEditedEvent {CreateClientFocus::patronymic, QStringLiteral("Alievna")});
    bloc->add(CreateClientChooseEvent {.gender = GenderEnum::female});
    ASSERT_TRUE(bloc->state().saveButtonEnabled());

    std::optional<ClientModel> handedOn;
    // The callback receives the client parsed from the reply, id 31. Creation completes later, so
    // the test waits for it.
    bloc->add(CreateClientCreateEvent {[&](const ClientModel& c) { handedOn = c; }});
    ASSERT_TRUE(test::waitUntil([&] { return handedOn.has_value(); }));
    EXPECT_EQ(bloc->state().status, SubmissionStatus::success);
    EXPECT_EQ(handedOn->id, 31);

    ASSERT_EQ(backend.requests.size(), 1u);
    const Json& body = backend.requests[0].body;
    EXPECT_EQ(body["name"], "Nodira");
    EXPECT_EQ(body["surname"], "Usmonova");
    EXPECT_EQ(body["patronymic"], "Alievna");
    EXPECT_EQ(body["gender"], "female");
    // The masked "(90) 999-88-77" is sent as digits with 998 in front.
    EXPECT_EQ(body["phone"], "998909998877");
    bloc->close();
}

} // namespace
} // namespace zorv

/*
 * Tests the client search dialog on top of a client box that the fixture fills with five sample
 * clients, with a recording backend, a host lookup and a manual clock. `open()` passes a callback
 * that appends each chosen client to `chosen`, so tests can tell how many times a client was
 * handed on. `type()` clears the search field and sends each character as a key event carrying its
 * text. The cases cover filtering, offline behaviour, a pick that asks the backend and then waits
 * on the clock, closing during that wait, refused replies, creating a client from the dialog, and
 * row texts in both languages.
 */
#include "features/client/presentation/client_create_dialog.h"
#include "features/client/presentation/client_search_dialog.h"
#include "features/client/presentation/widgets/client_list.h"
#include "features/common/presentation/widgets/app_dialog_top.h"
#include "features/common/presentation/widgets/buttons/app_add_new_button.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/cancel_button.h"
#include "features/common/presentation/widgets/phone_text_field/app_phone_text_field.h"
#include "l10n/app_localizations.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/time/manual_clock.h"

#include "payment_stage.h"
#include "shell/gallery.h"
#include "shell/navigator_stage.h"
#include "shell/wait_until.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace zorv {
namespace {

using test::Awaited;
using test::NavigatorStage;

// Sets only the id, names and phone, and leaves every other field at its default.
ClientModel searchedClient(std::int64_t id, std::string name, std::string surname,
    std::string patronymic, std::string phone)
{
    ClientModel c;
    c.id = id;
    c.name = std::move(name);
    c.surname = std::move(surname);
    c.patronymic = std::move(patronymic);
    c.phone = std::move(phone);
    return c;
}

// Clients are listed in this order, so the client with id 7 is row index 4.
std::vector<ClientModel> sampleClients()
{
    return {searchedClient(1, "Alisher", "Karimov", "Akmalovich", "998901112233"),
        searchedClient(2, "Bobur", "Valiev", "", "998935550090"),
        searchedClient(3, "Dilnoza", "Usmonova", "Alievna", "998971234567"),
        searchedClient(4, "Сардор", "Алиев", "", "998331002030"),
        searchedClient(7, "Kamola", "Rahimova", "", "998712223344")};
}

std::vector<std::int64_t> idsOf(const std::vector<ClientModel>& clients)
{
    std::vector<std::int64_t> ids;
    for (const auto& c : clients)
        ids.push_back(c.id);
    return ids;
}

// Reads the ids of a row list through its `list()`.
std::vector<std::int64_t> idsOf(const ClientRows& rows)
{
    return idsOf(rows.list());
}

class ClientSearchTest : public ::testing::Test {
protected:
    ClientSearchTest()
        : backendScope_(backend)
        , lookupScope_(lookup)
        , clockScope_(clock)
    {
        // The entries are keyed by client id, so a test can read back or compare one client with
        // `get(id)`.
        std::vector<std::pair<store::Key, ClientModel>> entries;
        for (const auto& c : sampleClients())
            entries.emplace_back(c.id, c);
        NuskBoxes::getClients().putAll(std::move(entries));
    }
    ~ClientSearchTest() override { setCurrentLocalizations(nullptr); }

    // Opens the dialog over the root page and lets the network check answer.
    ClientSearchDialog* open()
    {
        auto* dialog = new ClientSearchDialog(
            {.onClientChosen = [this](const ClientModel& c) { chosen.push_back(c); }});
        shown.start(appShowDialog(dialog));
        stage.settle();
        return dialog;
    }

    void type(ClientSearchDialog* dialog, const QString& text)
    {
        QLineEdit* field = dialog->searchField();
        // Selecting everything and pressing backspace empties the field first, so each search
        // starts from nothing; for an empty `text` this is the only edit.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        for (QChar ch : text) {
            // Key events that carry the text, so letters beyond Latin-1 are typed too.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(field, &release);
        }
        stage.settle();
    }

    test::AllBoxesStage boxes;
    test::RecordingBackend backend;
    // `reachable` controls whether the dialog's network check succeeds.
    test::FixedLookup lookup;
    ManualClock clock;
    NavigatorStage stage;
    Awaited shown;
    std::vector<ClientModel> chosen;

private:
    ScopedApiBackend backendScope_;
    ScopedHostLookup lookupScope_;
    ScopedClock clockScope_;
};

TEST_F(ClientSearchTest, SearchTextKeepsClientsHoldingItInPhoneOrNames)
{
    // Before anything is typed, the initial body shows every stored client in box order.
    auto* dialog = open();
    ASSERT_EQ(dialog->currentBody()->objectName(), QStringLiteral("ClientSearchInitialWidget"));
    EXPECT_EQ(idsOf(dialog->bloc().state().clients), (std::vector<std::int64_t> {1, 2, 3, 4, 7}));

    const struct {
        QString text;
        std::vector<std::int64_t> ids;
    } cases[] = {
        {"90", {1, 2}}, // phones holding 90 (the start of one, the end of another)
        {"ali", {1, 2, 3}}, // name, surname and patronymic, letter case ignored
        {"ALI", {1, 2, 3}}, {"алиев", {4}}, // Cyrillic, lower-cased as well
        {"rahim", {7}}, {"xyz", {}},
        {"", {1, 2, 3, 4, 7}}, // the empty text shows every stored client again
    };
    for (const auto& c : cases) {
        type(dialog, c.text);
        EXPECT_EQ(idsOf(dialog->bloc().state().clients), c.ids) << c.text.toStdString();
        // The list view's model must have as many rows as the bloc has clients, so the view
        // follows the state.
        EXPECT_EQ(dialog->list()->model()->rowCount(), static_cast<int>(c.ids.size()));
    }
    type(dialog, QStringLiteral("90"));
    test::saveToGallery(stage.window().grab().toImage(), QStringLiteral("client_search_ru"));
}

TEST_F(ClientSearchTest, OfflineKeepsTheBusyViewUntilClosed)
{
    // With the host unreachable, the dialog stays in the loading view with its status in progress.
    lookup.reachable = false;
    auto* dialog = open();
    EXPECT_EQ(dialog->currentBody()->objectName(), QStringLiteral("ClientSearchLoadingWidget"));
    EXPECT_EQ(dialog->bloc().state().status, SubmissionStatus::inProgress);
    QPointer<ClientSearchDialog> alive(dialog);
    QWidget* close = dialog->findChild<AppDialogTop*>()->closeButton();
    ASSERT_NE(close, nullptr);
    // The close button still works while busy: the dialog finishes with no client, and only the
    // root route is left.
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    stage.settle();
    EXPECT_TRUE(shown.done());
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(stage.navigator().routeCount(), 1);
}

TEST_F(ClientSearchTest, PickAsksTheBackOfficeWaitsThenStoresTheSampleClientAndClosesOnce)
{
    auto* dialog = open();
    // Row index 4 holds id 7, so the click must send GET "/clients/7".
    const QModelIndex seventh = dialog->list()->model()->index(4, 0);
    QTest::mouseClick(dialog->list()->viewport(), Qt::LeftButton, {},
        dialog->list()->visualRect(seventh).center());
    stage.settle();
    ASSERT_EQ(backend.requests.size(), 1u);
    EXPECT_EQ(backend.requests[0].method, "GET");
    EXPECT_EQ(backend.requests[0].path, "/clients/7");
    EXPECT_EQ(dialog->currentBody()->objectName(), QStringLiteral("ClientSearchLoadingWidget"));

    // The choice must not arrive at 499 ms and must arrive at 500 ms, which pins the wait to
    // exactly half a second.
    clock.advance(std::chrono::milliseconds(499));
    stage.settle();
    EXPECT_TRUE(chosen.empty());
    clock.advance(std::chrono::milliseconds(1));
    stage.settle();

    // What is handed on and stored is `getMock(7)`, not the sample client Kamola, and it replaces
    // box entry 7.
    const ClientModel sample = ClientModel {}.getMock(7);
    // A single entry in `chosen`, with one route left, shows the dialog closed once and did not
    // take the page beneath with it.
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], sample);
    EXPECT_EQ(NuskBoxes::getClients().get(7), sample);
    EXPECT_TRUE(shown.done());
    EXPECT_EQ(stage.navigator().routeCount(), 1); // the page beneath stays
}

TEST_F(ClientSearchTest, ClosedDuringThePickWaitNothingIsHandedOnOrClosed)
{
    // A page of its own beneath the dialog: a late close would take it away.
    Awaited page;
    auto* beneath = new QWidget;
    page.start(AppNavigation::push(beneath));
    auto* dialog = open();
    QTest::mouseClick(dialog->list()->viewport(), Qt::LeftButton, {},
        dialog->list()->visualRect(dialog->list()->model()->index(0, 0)).center());
    stage.settle();
    QWidget* close = dialog->findChild<AppDialogTop*>()->closeButton();
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    stage.settle();
    ASSERT_TRUE(shown.done());

    // Running the clock past the wait must not hand on a client, close the page beneath or change
    // box entry 1.
    clock.advance(std::chrono::seconds(1));
    stage.settle();
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(stage.navigator().topPage(), beneath);
    EXPECT_FALSE(page.done());
    EXPECT_EQ(NuskBoxes::getClients().get(1), sampleClients()[0]);
}

TEST_F(ClientSearchTest, RefusedPickShowsTheReplysMessageAndChangesNothing)
{
    // Row index 1 is id 2, so its request gets the failure reply.
    backend.replies["/clients/2"] = test::RecordingBackend::failure("Mijoz topilmadi");
    auto* dialog = open();
    QTest::mouseClick(dialog->list()->viewport(), Qt::LeftButton, {},
        dialog->list()->visualRect(dialog->list()->model()->index(1, 0)).center());
    stage.settle();
    clock.advance(std::chrono::seconds(1));
    stage.settle();
    // After the wait, the error body shows the reply's message, and the dialog stays open with the
    // box entry unchanged.
    EXPECT_EQ(dialog->currentBody()->objectName(), QStringLiteral("client search error"));
    EXPECT_EQ(dialog->bloc().state().errorMessage, "Mijoz topilmadi");
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(shown.done());
    EXPECT_EQ(NuskBoxes::getClients().get(2), sampleClients()[1]);
}

TEST_F(ClientSearchTest, CreatedClientComesFirstAndIsStoredButLaterSearchesLeaveItOut)
{
    ResponseModel created = ResponseModel::successReply();
    created.data
        = Json {{"client", Json {{"id", 50}, {"name", "Nodira"}, {"phone", "998909998877"}}}};
    backend.replies[ClientUseCase::kCreatePath] = created;
    auto* dialog = open();
    QTest::mouseClick(
        dialog->addButton(), Qt::LeftButton, {}, dialog->addButton()->rect().center());
    stage.settle();
    // The add button pushes the creation form on top of the search dialog.
    auto* form = qobject_cast<ClientCreateDialog*>(stage.navigator().topRoute());
    ASSERT_NE(form, nullptr);

    QTest::keyClicks(form->phoneField(), QStringLiteral("909998877"));
    QTest::keyClicks(form->nameField(), QStringLiteral("Nodira"));
    // Gender is chosen by sending the event to the bloc directly, not by clicking the tile.
    form->bloc().add(CreateClientChooseEvent {.gender = GenderEnum::female});
    stage.settle();
    QTest::mouseClick(
        form->saveButton()->tap(), Qt::LeftButton, {}, form->saveButton()->tap()->rect().center());
    stage.settle();

    EXPECT_EQ(stage.navigator().topRoute(), dialog);
    EXPECT_EQ(
        idsOf(dialog->bloc().state().clients), (std::vector<std::int64_t> {50, 1, 2, 3, 4, 7}));
    ASSERT_TRUE(NuskBoxes::getClients().get(50).has_value());
    EXPECT_EQ(NuskBoxes::getClients().get(50)->name, "Nodira");

    type(dialog, QStringLiteral("nodira"));
    // Searching for the new client's name finds nothing, even though the box now holds it.
    EXPECT_TRUE(dialog->bloc().state().clients.list().empty());
}

TEST_F(ClientSearchTest, EmptyBoxListsNothingAndTheAddButtonStillOpensTheForm)
{
    // With an empty box the list starts with no rows, but the add button still opens the creation
    // form.
    NuskBoxes::getClients().clear();
    auto* dialog = open();
    EXPECT_EQ(dialog->list()->model()->rowCount(), 0);
    QTest::mouseClick(
        dialog->addButton(), Qt::LeftButton, {}, dialog->addButton()->rect().center());
    stage.settle();
    EXPECT_NE(qobject_cast<ClientCreateDialog*>(stage.navigator().topRoute()), nullptr);
}

TEST_F(ClientSearchTest, RowsShowNamePhoneDebtAndCashbackInBothLanguages)
{
    for (int language : {1, 0}) {
        auto texts = lookupAppLocalizations(QLocale(language == 1 ? "uz" : "ru"));
        setCurrentLocalizations(texts.get());
        auto* dialog = open();
        const QModelIndex first = dialog->list()->model()->index(0, 0);
        EXPECT_EQ(first.data(Qt::DisplayRole).toString(), QStringLiteral("Alisher"));
        EXPECT_EQ(
            first.data(ClientListModel::phoneRole).toString(), QStringLiteral("+998 90 111 22 33"));
        // Debt and cashback are read from static calls that take no row, so the same amounts
        // appear for every client.
        EXPECT_EQ(ClientListTileDelegate::debtText(),
            language == 1 ? QStringLiteral("Qarz: -300 000") : QStringLiteral("Долг: -300 000"));
        EXPECT_EQ(ClientListTileDelegate::cashbackText(),
            language == 1 ? QStringLiteral("Keshbek: 300 000")
                          : QStringLiteral("Возврат наличных: 300 000"));
        test::saveToGallery(stage.window().grab().toImage(),
            language == 1 ? QStringLiteral("client_search_uz")
                          : QStringLiteral("client_search_list_ru"));
        AppNavigation::popRoute(dialog);
        stage.settle();
        shown = Awaited();
        setCurrentLocalizations(nullptr);
    }
}

} // namespace
} // namespace zorv

/*
 * Tests the client creation dialog by driving it the way a user would, through a navigator stage,
 * a backend that records requests, and a manual clock. The fixture's scoped guards install that
 * backend and clock for each test. `open()` shows a fresh dialog and starts awaiting its result in
 * `shown`. The helpers click the gender tile, the save button and on-screen keys, and each one
 * calls `stage.settle()` so queued work has run before anything is asserted. The cases cover when
 * save is enabled, the request body, how a refused or empty reply is shown, typing with on-screen
 * keys, and both languages.
 */
#include "features/client/presentation/client_create_dialog.h"
#include "features/common/presentation/widgets/app_custom_expansion_tile.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/phone_text_field/app_phone_text_field.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/common/presentation/widgets/virtual_keyboard/app_virtual_keyboard.h"
#include "features/common/presentation/widgets/virtual_keyboard/single_char_key.h"
#include "l10n/app_localizations.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "utils/time/manual_clock.h"

#include "payment_stage.h"
#include "shell/gallery.h"
#include "shell/navigator_stage.h"
#include "shell/on_screen_keys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace zorv {
namespace {

using test::Awaited;
using test::NavigatorStage;

// Each test gets a fresh fixture, so replies, recorded requests and the clock never carry over
// from one test to the next.
class ClientCreateTest : public ::testing::Test {
protected:
    // The scopes are declared after the objects they point at, so they are built after them and
    // torn down before them.
    ClientCreateTest()
        : backendScope_(backend)
        , clockScope_(clock)
    { }
    ~ClientCreateTest() override
    {
        // The on-screen keys wait on the program clock to repeat: run it out, so no waiting
        // handler outlives the window.
        clock.advance(std::chrono::seconds(10));
        // Settling after the clock jump lets the handlers it released finish before the
        // localizations are cleared.
        stage.settle();
        // Clearing the localizations stops a language chosen by one test from reaching the next.
        setCurrentLocalizations(nullptr);
    }

    // Each call builds a new dialog and restarts `shown`, so a loop that opens again must first
    // pop the route and reset `shown`.
    ClientCreateDialog* open()
    {
        auto* dialog = new ClientCreateDialog;
        shown.start(appShowDialog(dialog));
        stage.settle();
        return dialog;
    }

    // The header click expands the tile, and the settle lets that expansion be handled before the
    // option row is clicked. The tests show option 0 gives the gender sent as "male" and option 1
    // gives "female".
    void chooseGender(ClientCreateDialog* dialog, int option)
    {
        AppCustomExpansionTile* tile = dialog->genderTile();
        QTest::mouseClick(tile->header(), Qt::LeftButton, {}, tile->header()->rect().center());
        stage.settle();
        AppTap* row = tile->optionTaps().at(option);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        stage.settle();
    }

    // The click lands on the button's tap area at its centre, which is where the button takes
    // clicks.
    void save(ClientCreateDialog* dialog)
    {
        AppButton* button = dialog->saveButton();
        QTest::mouseClick(button->tap(), Qt::LeftButton, {}, button->tap()->rect().center());
        stage.settle();
    }

    // A failed ASSERT here ends only this helper, so the calling test goes on and reports its own
    // expectations as well.
    void pressKey(ClientCreateDialog* dialog, const QString& text)
    {
        ASSERT_TRUE(test::tapOnScreenKey(*dialog->keyboard(), text))
            << "no key " << text.toStdString();
        stage.settle();
    }

    test::AllBoxesStage boxes;
    // Answers a path with any reply stored under it in `replies` and records every request, so
    // tests can check the method, path and body.
    test::RecordingBackend backend;
    // Time moves only when a test calls `advance`, which makes the key-repeat and pick waits
    // exact.
    ManualClock clock;
    NavigatorStage stage;
    // Finishes when the dialog returns a result; its result is read with `resultAs`.
    Awaited shown;

private:
    ScopedApiBackend backendScope_;
    ScopedClock clockScope_;
};

// Saving needs all three of a full phone, a name and a chosen gender; each row leaves out one of
// them or keeps all.
TEST_F(ClientCreateTest, SaveNeedsTheWholePhoneANameAndAGender)
{
    const struct {
        QString phoneDigits;
        QString name;
        int gender; // option row, -1 none
        bool enabled;
    } cases[] = {
        {"901234567", "Ali", 0, true},
        {"90123456", "Ali", 0, false}, // 13 characters
        {"901234567", "", 1, false},
        {"901234567", "Ali", -1, false},
        {"901234567", "Ali", 1, true},
    };
    for (const auto& c : cases) {
        // The phone field must have the focus as soon as the dialog opens, before anything is
        // typed.
        auto* dialog = open();
        EXPECT_TRUE(dialog->phoneField()->hasFocus());
        QTest::keyClicks(dialog->phoneField(), c.phoneDigits);
        QTest::keyClicks(dialog->nameField(), c.name);
        if (c.gender >= 0)
            chooseGender(dialog, c.gender);
        stage.settle();
        // Both the bloc state and the button's own `disabled` flag are checked, so the widget has
        // to follow the state.
        EXPECT_EQ(dialog->bloc().state().saveButtonEnabled(), c.enabled)
            << c.phoneDigits.toStdString();
        EXPECT_EQ(dialog->saveButton()->params().disabled, !c.enabled);
        // Popping closes this round's dialog; `shown` is reset so the next `open()` awaits a new
        // result.
        AppNavigation::popRoute(dialog);
        stage.settle();
        shown = Awaited();
    }
}

// The create path answers with a client, so the dialog should finish with that client as its
// result.
TEST_F(ClientCreateTest, SavedClientIsTheDialogsResultAndTheBodyCarriesTheForm)
{
    ResponseModel created = ResponseModel::successReply();
    created.data = Json {{"client",
        Json {{"id", 12}, {"name", "Ali"}, {"phone", "998901234567"}, {"gender", "male"}}}};
    backend.replies[ClientUseCase::kCreatePath] = created;
    auto* dialog = open();
    QTest::keyClicks(dialog->phoneField(), QStringLiteral("901234567"));
    // The mask formats the nine typed digits; in the body at 142 the same digits go out with "998"
    // in front, as "998901234567".
    EXPECT_EQ(dialog->phoneField()->text(), QStringLiteral("(90) 123-45-67"));
    QTest::keyClicks(dialog->nameField(), QStringLiteral("Ali"));
    chooseGender(dialog, 0);
    EXPECT_EQ(dialog->bloc().state().getGenderTitle(true), QStringLiteral("Erkak"));
    test::saveToGallery(stage.window().grab().toImage(), QStringLiteral("client_create_filled_ru"));
    save(dialog);

    ASSERT_EQ(backend.requests.size(), 1u);
    const auto& request = backend.requests[0];
    EXPECT_EQ(request.method, "POST");
    // The test never types birthday, address, note, coordinates, status or the group id, so those
    // values come from the form itself.
    const Json expected
        = Json::parse(R"({"name":"Ali","surname":"","patronymic":"","birthday":"2000-01-01",
        "gender":"male","address":"Toshkent","note":"test","coordinates":{"longitude":1.1,"latitude":1.1},
        "status":"active","phone":"998901234567","client_group_id":5})");
    // The two bodies are compared as serialized text, so both the key order and the values must
    // match.
    EXPECT_EQ(request.body.dump(), expected.dump()); // keys in this order
    ASSERT_TRUE(shown.done());
    // The result is the client parsed from the reply's "client" object, so its id is 12.
    const auto result = resultAs<ClientModel>(shown.result());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->id, 12);
    EXPECT_EQ(result->name, "Ali");
}

// Here the field typed last is corrected: "Alievn", then backspace gives "Aliev", then "na" gives
// "Alievna". The body must carry that final text.
TEST_F(ClientCreateTest, TypedSurnameAndPatronymicGoIntoTheRequest)
{
    auto* dialog = open();
    QTest::keyClicks(dialog->phoneField(), QStringLiteral("971234567"));
    QTest::keyClicks(dialog->nameField(), QStringLiteral("Dilnoza"));
    QTest::keyClicks(dialog->surnameField(), QStringLiteral("Usmonova"));
    QTest::keyClicks(dialog->patronymicField(), QStringLiteral("Alievn"));
    QTest::keyClick(dialog->patronymicField(), Qt::Key_Backspace);
    QTest::keyClicks(dialog->patronymicField(), QStringLiteral("na"));
    chooseGender(dialog, 1);
    save(dialog);
    ASSERT_EQ(backend.requests.size(), 1u);
    const Json& body = backend.requests[0].body;
    EXPECT_EQ(body["name"], "Dilnoza");
    EXPECT_EQ(body["surname"], "Usmonova");
    EXPECT_EQ(body["patronymic"], "Alievna");
    // Nine digits "971234567" go out as "998971234567".
    EXPECT_EQ(body["phone"], "998971234567");
}

TEST_F(ClientCreateTest, SuccessWithoutAClientIsAFailureThatStoresAndReturnsNothing)
{
    // This system's gateway: success, and no data at all.
    auto* dialog = open();
    QTest::keyClicks(dialog->phoneField(), QStringLiteral("901234567"));
    QTest::keyClicks(dialog->nameField(), QStringLiteral("Ali"));
    chooseGender(dialog, 1);
    save(dialog);
    ASSERT_EQ(backend.requests.size(), 1u);
    // Option 1 is sent as "female".
    EXPECT_EQ(backend.requests[0].body["gender"], "female");
    EXPECT_TRUE(dialog->showsFailure());
    // The failure text is the bloc's own message for a reply with no client, not text taken from
    // the reply.
    EXPECT_EQ(dialog->failureText()->text(), CreateClientBloc::noClientInReplyMessage());
    EXPECT_FALSE(shown.done());
    // A failed save stores nothing in the client box and leaves the dialog open.
    EXPECT_TRUE(NuskBoxes::getClients().isEmpty());
    test::saveToGallery(
        stage.window().grab().toImage(), QStringLiteral("client_create_failure_ru"));
}

// The dialog shows the refused reply's message word for word and stays open.
TEST_F(ClientCreateTest, RefusedSaveShowsTheReplysMessage)
{
    backend.replies[ClientUseCase::kCreatePath] = test::RecordingBackend::failure("Telefon band");
    auto* dialog = open();
    QTest::keyClicks(dialog->phoneField(), QStringLiteral("901234567"));
    QTest::keyClicks(dialog->nameField(), QStringLiteral("Ali"));
    chooseGender(dialog, 0);
    save(dialog);
    EXPECT_TRUE(dialog->showsFailure());
    EXPECT_EQ(dialog->failureText()->text(), QStringLiteral("Telefon band"));
    EXPECT_FALSE(shown.done());
}

TEST_F(ClientCreateTest, OnScreenKeysTypeIntoTheFocusedField)
{
    // The preference is set before `open()` so the dialog is built with its on-screen keyboard.
    Pref::setBool(PrefKeys::virtual_keyboard, true);
    auto* dialog = open();
    ASSERT_FALSE(dialog->keyboard()->rows().isEmpty());
    // The phone has the focus at opening: digits go through its mask, letters are dropped.
    for (const QString& key :
        {QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("A"), QStringLiteral("1")})
        pressKey(dialog, key);
    // The trace is "9" then "0" giving "(90)", the letter dropped, then "1" giving "(90) 1".
    EXPECT_EQ(dialog->phoneField()->text(), QStringLiteral("(90) 1"));

    dialog->nameField()->setFocus();
    stage.settle();
    // Moving the focus by hand has to reach the bloc, which then types into the name.
    EXPECT_EQ(dialog->bloc().state().currentFocus, CreateClientFocus::name);
    const bool before = dialog->bloc().state().refreshToggle;
    QTest::mouseClick(dialog->keyboard()->deleteKey(), Qt::LeftButton, {},
        dialog->keyboard()->deleteKey()->rect().center());
    stage.settle();
    // If the toggle is unchanged, deleting in an empty field produced no state change.
    EXPECT_EQ(dialog->bloc().state().refreshToggle, before); // an empty field: nothing happens
    pressKey(dialog, QStringLiteral("A"));
    pressKey(dialog, QStringLiteral("L"));
    pressKey(dialog, QStringLiteral("I"));
    // Each letter key types its upper-case letter.
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("ALI"));
    QTest::mouseClick(dialog->keyboard()->returnKey(), Qt::LeftButton, {},
        dialog->keyboard()->returnKey()->rect().center());
    QTest::mouseClick(dialog->keyboard()->deleteKey(), Qt::LeftButton, {},
        dialog->keyboard()->deleteKey()->rect().center());
    stage.settle();
    // After return, delete still removes from the name and the phone keeps its text, so return did
    // not send typing back to the phone.
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("AL"));
    EXPECT_EQ(dialog->phoneField()->text(), QStringLiteral("(90) 1"));
    test::saveToGallery(
        stage.window().grab().toImage(), QStringLiteral("client_create_keyboard_ru"));
}

// An on-screen key types where the field's caret is and over its selection, as a hardware key
// does; delete takes the selection or the character before the caret. In a name field and in
// the phone field, whose mask keeps the caret behind the same digits.
TEST_F(ClientCreateTest, OnScreenKeysTypeAtTheCaretAndOverTheSelection)
{
    Pref::setBool(PrefKeys::virtual_keyboard, true);
    struct Case {
        bool phone;
        const char* before;
        int start; // the caret, or where the selection starts
        int length; // the selection
        const char* key;
        const char* after;
        int caret;
    };
    const Case cases[] = {
        {false, "ALI", 0, 0, "X", "XALI", 1},
        {false, "ALI", 1, 0, "X", "AXLI", 2},
        {false, "ALI", 3, 0, "X", "ALIX", 4},
        {false, "ALI", 0, 3, "Q", "Q", 1},
        {false, "ALI", 1, 2, " ", "A ", 2},
        {false, "ALI", 2, 0, "delete", "AI", 1},
        {false, "ALI", 0, 0, "delete", "ALI", 0},
        {false, "ALI", 0, 2, "delete", "I", 0},
        {true, "(90) 123-45-67", 6, 0, "5", "(90) 152-34-56", 7},
        {true, "(90) 123", 0, 0, "7", "(79) 012-3", 2},
        {true, "(90) 123", 6, 0, "delete", "(90) 23", 3},
        {true, "(90) 123", 5, 0, "delete", "(91) 23", 2},
        {true, "(90) 123-45-67", 0, 14, "9", "(9", 2},
        {true, "(90) 123-45-67", 6, 2, "delete", "(90) 145-67", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " " + std::to_string(c.start) + "+"
            + std::to_string(c.length) + " " + c.key);
        auto* dialog = open();
        QLineEdit* field
            = c.phone ? static_cast<QLineEdit*>(dialog->phoneField()) : dialog->nameField();
        // Clicking gives the field the focus, which is how on-screen keys know where to type.
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, QString::fromUtf8(c.before));
        stage.settle();
        // Typing `before` with hardware keys must reproduce it exactly; otherwise the starting
        // caret indices would not mean the same thing.
        ASSERT_EQ(field->text(), QString::fromUtf8(c.before));
        if (c.length > 0) {
            field->setSelection(c.start, c.length);
        } else {
            field->setCursorPosition(c.start);
        }
        pressKey(dialog, QString::fromUtf8(c.key));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.after));
        EXPECT_EQ(field->cursorPosition(), c.caret);
        EXPECT_FALSE(field->hasSelectedText());
        EXPECT_EQ(QApplication::focusWidget(), field) << "the field keeps the focus";
        const CreateClientState& state = dialog->bloc().state();
        // The bloc has to follow the field's text after every key, for the phone mask as much as
        // for the name.
        EXPECT_EQ(c.phone ? state.phone : state.name, QString::fromUtf8(c.after));
        AppNavigation::popRoute(dialog);
        stage.settle();
        shown = Awaited();
    }
}

// Language 1 is uz and 0 is ru. The localizations are set before `open()` so the dialog is built
// with them.
TEST_F(ClientCreateTest, FormSpeaksBothLanguages)
{
    for (int language : {1, 0}) {
        auto texts = lookupAppLocalizations(QLocale(language == 1 ? "uz" : "ru"));
        setCurrentLocalizations(texts.get());
        auto* dialog = open();
        const bool uz = language == 1;
        EXPECT_EQ(dialog->saveButton()->params().label,
            uz ? QStringLiteral("Saqlash") : QStringLiteral("Сохранить"));
        EXPECT_EQ(dialog->bloc().state().getGenderTitle(uz),
            uz ? QStringLiteral("Tanlang") : QStringLiteral("Выбрать"));
        // Finds a child whose object name is the localized phone label, so the label text is also
        // the widget's name.
        EXPECT_NE(dialog->findChild<QWidget*>(
                      uz ? QStringLiteral("Telefon nomer") : QStringLiteral("Телефонный номер")),
            nullptr);
        test::saveToGallery(stage.window().grab().toImage(),
            uz ? QStringLiteral("client_create_uz") : QStringLiteral("client_create_ru"));
        AppNavigation::popRoute(dialog);
        stage.settle();
        shown = Awaited();
        // The pointer handed over is cleared before `texts` goes out of scope at the end of the
        // round.
        setCurrentLocalizations(nullptr);
    }
}

} // namespace
} // namespace zorv

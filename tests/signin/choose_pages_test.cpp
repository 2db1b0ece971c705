// The organization and store choice and the cash-box choice through the real window, on the
// program clock: choosing, Enter, back with the wiping of the stored data, and the failures of
// the cash-box requests with their retry.
#include "app/async/spawn.h"
#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "features/access_level/data/models/employee_model.h"
#include "features/authentication/domain/auth_use_case.h"
#include "features/authentication/domain/sample_organizations.h"
#include "features/authentication/presentation/bloc/choose_organization_bloc.h"
#include "features/authentication/presentation/pages/choose_cash_box_page.h"
#include "features/authentication/presentation/pages/choose_organization_page.h"
#include "features/authentication/presentation/widgets/entrance_fail_widget.h"
#include "features/authentication/presentation/widgets/switch_working_mode_button.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "features/common/presentation/widgets/turning_icon.h"
#include "features/finance/data/models/finance_operation_model.h"
#include "l10n/texts/storage.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include "scripted_backend.h"
#include "shell/shell_test_support.h"
#include "signin_driver.h"
#include "support/faulty_box_files.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>

#include <filesystem>
#include <functional>

namespace zorv {
namespace {

using namespace test;

// Opens the chooser by clicking its frame, then clicks the row. If the list did not open, the
// ASSERT ends only this helper, and the calling test goes on to fail its own later checks.
void pick(AppChooseFieldBase* field, int row)
{
    click(field->frame());
    ASSERT_TRUE(field->isOpen());
    click(field->rows()[row]);
}

// Enter stays on the page with nothing chosen and with only an organization chosen. Choosing the
// same organization again (row 1 twice) empties its store and disables next. Enter with a store
// submits and stores the choice.
TEST(OrganizationChoice, EnterSubmitsOnlyOnceAStoreIsChosenAndTheSameOrganizationClearsIt)
{
    SigninStage stage;
    auto* page = toOrganizations(stage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->organizationField()->shownText(), QStringLiteral("Organizatsiya tanlang"));
    EXPECT_EQ(page->storeField()->shownText(), QStringLiteral("Avval organizatsiya tanlang"));

    // Both Return and the keypad's Enter are tried, and neither submits while no store is chosen.
    key(QApplication::focusWidget(), Qt::Key_Return);
    key(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(stage.pageNames(), QStringList {"ChooseOrganizationPage"});

    pick(page->organizationField(), 1);
    key(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(stage.pageNames(), QStringList {"ChooseOrganizationPage"});
    pick(page->storeField(), 4);
    EXPECT_EQ(page->storeField()->shownText(), QStringLiteral("Store name 4"));
    // Choosing the organization that is already chosen drops its store, so the store chooser falls
    // back to its prompt.
    pick(page->organizationField(), 1);
    EXPECT_EQ(page->storeField()->shownText(), QStringLiteral("O'z filialingizni tanlang"));
    EXPECT_TRUE(page->nextButton()->params().disabled);
    EXPECT_EQ(Pref::getInt(PrefKeys::current_organization_id, 0), -1) << "nothing stored yet";

    pick(page->storeField(), 0);
    // With a store chosen, keypad Enter pushes the cash-box page and writes the organization and
    // store ids. The address and token read back as empty rather than the default "x", so they
    // were written as empty strings.
    key(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(stage.pageNames(), (QStringList {"ChooseOrganizationPage", "ChooseCashBoxPage"}));
    EXPECT_EQ(Pref::getInt(PrefKeys::current_organization_id, 0), 1);
    EXPECT_EQ(Pref::getInt(PrefKeys::current_store_id, 0), 0);
    EXPECT_EQ(Pref::getString(PrefKeys::storeAddress, "x"), "");
    EXPECT_EQ(Pref::getString(PrefKeys::ofd_token, "x"), "");

    // The cash-box choice's back returns here, with the choice kept.
    pressBack(stage.top<ChooseCashBoxPage>()->frame());
    drainEvents();
    EXPECT_EQ(stage.pageNames(), QStringList {"ChooseOrganizationPage"});
    // The store chooser still shows the store picked before leaving, so the page kept its state
    // while it lay under the cash-box page.
    EXPECT_EQ(page->storeField()->shownText(), QStringLiteral("Store name 0"));
}

// Leaves traces of an earlier sign-in in storage and preferences, goes back from the organization
// choice, and checks both the live sign-in page and what remains after a restart.
TEST(OrganizationChoice, BackWipesEveryBoxButTheFinanceOperationsAndStartsAFreshSignIn)
{
    SigninStage stage;
    // Tapping the working-mode button switches the stored mode to "stage". The program clock is
    // moved on a second before the preference is read.
    click(authPage(stage)->workingModeButton()->tap());
    stage.advance(1s);
    ASSERT_EQ(Pref::getString(PrefKeys::currentWorkingMode, ""), "stage");
    // An employee, a finance operation and the askForCount flag stand for data the wipe must
    // either remove or keep.
    NuskBoxes::getEmployees().put(store::Key(std::int64_t {7}), EmployeeModel {}.getMock(7));
    NuskBoxes::getFinanceOperations().add(FinanceOperationModel {});
    Pref::setBool(PrefKeys::askForCount, true);

    auto* page = toOrganizations(stage);
    ASSERT_NE(page, nullptr);
    pressBack(page->frame());
    drainEvents();
    ASSERT_EQ(stage.pageNames(), QStringList {"AuthPage"});
    auto* signIn = authPage(stage);
    // The sign-in page is back at its first step, the phone number.
    EXPECT_EQ(signIn->bloc().state().status, AuthStateStatus::phone);
    EXPECT_EQ(signIn->workingModeButton()->label()->text(), QStringLiteral("Developer"))
        << "the preferences went too";
    stage.shot(QStringLiteral("after_back_from_organizations"));

    // Reading after a restart shows the wipe reached storage, not only the running controllers.
    // Employees are gone, the single finance operation stays, and the preferences are back to
    // their defaults.
    stage.restart();
    EXPECT_TRUE(NuskBoxes::getEmployees().isEmpty());
    EXPECT_EQ(NuskBoxes::getFinanceOperations().length(), 1u);
    EXPECT_FALSE(Pref::getBool(PrefKeys::askForCount));
    EXPECT_EQ(Pref::getString(PrefKeys::currentWorkingMode, ""), "dev");
}

TEST(OrganizationChoice, AWipeTheDiskRefusesIsToldAndBackWorksOnceTheDiskIsMended)
{
    // Both languages are run because the message is built from texts for each language.
    for (int language : {kUzbek, kRussian}) {
        SCOPED_TRACE(language);
        const bool uz = language == kUzbek;
        SigninStage stage({language, kScreens[0]});
        NuskBoxes::getEmployees().put(store::Key(std::int64_t {7}), EmployeeModel {}.getMock(7));
        auto* page = toOrganizations(stage);
        ASSERT_NE(page, nullptr);
        {
            // While faulty is alive, every write in the data folder is refused. Leaving the block
            // removes the fault, so the second Back below runs on a working disk.
            FaultyBoxFiles faulty(stage.dataFolder());
            faulty.files->failWrite
                = [](const std::filesystem::path&, std::span<const std::uint8_t>) { return true; };
            faulty.files->fail.truncate = 1;
            pressBack(page->frame());
            drainEvents();
            ASSERT_EQ(stage.pageNames().first(), QStringLiteral("ChooseOrganizationPage"))
                << "the page stays while the old sign-in's data are still there";
            // The route now on top is the message shown to the cashier. It is popped before the
            // fault is lifted.
            QWidget* told = stage.navigator().topRoute();
            ASSERT_NE(told, page) << "the cashier is told";
            // The message is a per-language prefix followed by the storage texts' generic entry in
            // the same language.
            const QString expected
                = QString::fromUtf8(uz ? "Kesh tozalanmadi: " : "Кэш не очищен: ")
                + QString::fromUtf8(uz ? texts::kStorageOther.uz : texts::kStorageOther.ru);
            EXPECT_TRUE(test::textsIn(told)->contains(expected))
                << "expected the message " << expected.toStdString();
            stage.shot(QStringLiteral("organizations_wipe_refused"));
            AppNavigation::popRoute(told);
            drainEvents();
        }
        // With the disk mended, the same Back reaches the sign-in page and the employee is wiped.
        pressBack(page->frame());
        drainEvents();
        EXPECT_EQ(stage.pageNames(), QStringList {"AuthPage"});
        EXPECT_TRUE(NuskBoxes::getEmployees().isEmpty());
    }
}

// Drives the organization controller directly, without its page; the stage is there only for the
// preferences it writes.
TEST(OrganizationChoiceController, StartsAndChoosesByTheNumberOfOrganizationsAndStores)
{
    SigninStage stage; // the preferences box
    auto organizations = sampleOrganizations();

    // One organization with several stores: it and its first store are chosen at once.
    ChooseOrganizationBloc single({organizations[3]});
    EXPECT_EQ(single.state().status, ChOrgStateStatus::store);
    EXPECT_EQ(single.state().selectedOrganization->id, 3);
    EXPECT_EQ(single.state().selectedStore->store.id, 0);

    // An organization with one store chooses it and stores its name before any submit; one
    // without a name stores "not initialized".
    auto bloc = std::make_shared<ChooseOrganizationBloc>(organizations);
    EXPECT_EQ(bloc->state().status, ChOrgStateStatus::organization);
    EXPECT_FALSE(bloc->state().selectedOrganization.has_value());
    // A copy of organization 4 cut to one store. Choosing it picks store 0 at once and writes that
    // store's name to the preferences.
    OrganizationModel oneStore = organizations[4];
    oneStore.stores.resize(1);
    bloc->add(ChooseOrganizationChooseEvent {oneStore, std::nullopt});
    EXPECT_EQ(bloc->state().selectedStore->store.id, 0);
    EXPECT_EQ(Pref::getString(PrefKeys::current_store_name, ""), "Store name 0");
    // With the store's name removed, the same choose writes the fixed text "not initialized"
    // instead.
    oneStore.stores[0].store.name.reset();
    bloc->add(ChooseOrganizationChooseEvent {oneStore, std::nullopt});
    EXPECT_EQ(Pref::getString(PrefKeys::current_store_name, ""), "not initialized");

    // A store alone keeps the organization; the empty organization clears it.
    bloc->add(ChooseOrganizationChooseEvent {std::nullopt, organizations[4].stores[2]});
    EXPECT_EQ(bloc->state().selectedOrganization, oneStore);
    EXPECT_EQ(bloc->state().selectedStore->store.id, 2);
    // The empty organization acts as a reset: both choices are cleared and the step goes back to
    // organization.
    bloc->add(ChooseOrganizationChooseEvent {OrganizationModel::empty(), std::nullopt});
    EXPECT_FALSE(bloc->state().selectedOrganization.has_value());
    EXPECT_FALSE(bloc->state().selectedStore.has_value());
    EXPECT_EQ(bloc->state().status, ChOrgStateStatus::organization);

    // The sample list: five organizations, each with the stores 0 to 4.
    ASSERT_EQ(organizations.size(), 5u);
    for (std::size_t i = 0; i < organizations.size(); ++i) {
        EXPECT_EQ(organizations[i].id, static_cast<std::int64_t>(i));
        EXPECT_EQ(organizations[i].name, "Organization name " + std::to_string(i));
        ASSERT_EQ(organizations[i].stores.size(), 5u);
        EXPECT_EQ(organizations[i].stores[4].store.id, 4);
        EXPECT_EQ(organizations[i].stores[4].store.name, "Store name 4");
    }
}

// Chooses organization 0 and the store at row 1, then taps next. Returns null if the cash-box page
// did not come on top.
ChooseCashBoxPage* toCashBoxes(SigninStage& stage)
{
    auto* page = toOrganizations(stage);
    pick(page->organizationField(), 0);
    pick(page->storeField(), 1);
    click(page->nextButton()->tap());
    return stage.top<ChooseCashBoxPage>();
}

// In both languages, each chooser must be a combo box named by its prompt with the current choice
// as its value, driven by press actions instead of clicks.
TEST(CashBoxChoice, TheChoosersAreComboBoxesNamedByWhatTheyAskWithTheChoiceAsTheirValue)
{
    for (int language : {kUzbek, kRussian}) {
        const bool uz = language == kUzbek;
        SCOPED_TRACE(uz ? "uz" : "ru");
        SigninStage stage({language, kScreens[0]});
        auto* page = toOrganizations(stage);
        ASSERT_NE(page, nullptr);
        const auto of = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w); };
        const auto press = [&](QWidget* w) {
            of(w)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            drainEvents();
        };
        // The chooser must be collapsed before the press and expanded after it, and the row about
        // to be pressed must be a list item not yet selected; pressing it makes the choice.
        const auto choose = [&](AppChooseFieldBase* field, int row) {
            QAccessibleInterface* chooser = of(field->frame());
            EXPECT_TRUE(chooser->state().collapsed);
            press(field->frame());
            ASSERT_TRUE(field->isOpen()) << "the press opens the list, as a tap does";
            EXPECT_TRUE(chooser->state().expanded);
            QAccessibleInterface* choice = of(field->rows()[row]);
            EXPECT_EQ(choice->role(), QAccessible::ListItem);
            EXPECT_FALSE(choice->state().selected);
            press(field->rows()[row]);
        };
        const struct {
            std::function<AppChooseFieldBase*()> field;
            QString uz;
            QString ru;
            int row;
        } choosers[] = {
            {[&] { return page->organizationField(); }, "Organizatsiya tanlang",
                "Выберите Организация", 2},
            {[&] { return page->storeField(); }, "O'z filialingizni tanlang",
                "Выберите свою заведение", 3},
        };
        // Each field is fetched again through its lambda, and its interface is queried again after
        // the pick, so no check rests on an interface taken before the change.
        for (const auto& c : choosers) {
            QAccessibleInterface* chooser = of(c.field()->frame());
            EXPECT_EQ(chooser->role(), QAccessible::ComboBox);
            EXPECT_EQ(chooser->text(QAccessible::Name), uz ? c.uz : c.ru);
            EXPECT_EQ(chooser->text(QAccessible::Value), QString());
            choose(c.field(), c.row);
            chooser = of(c.field()->frame());
            EXPECT_EQ(chooser->text(QAccessible::Name), uz ? c.uz : c.ru)
                << "the label stays once chosen";
            EXPECT_EQ(chooser->text(QAccessible::Value), c.field()->shownText());
            EXPECT_FALSE(c.field()->shownText().isEmpty());
        }
        EXPECT_EQ(of(page->storeField()->frame())->text(QAccessible::Value),
            QStringLiteral("Store name 3"));
        // Reopening the store list shows row 3 marked as selected. The second press shuts the list
        // before next is tapped.
        press(page->storeField()->frame());
        EXPECT_TRUE(of(page->storeField()->rows()[3])->state().selected)
            << "the list marks the choice";
        press(page->storeField()->frame());

        click(page->nextButton()->tap());
        auto* cashBoxes = stage.top<ChooseCashBoxPage>();
        ASSERT_NE(cashBoxes, nullptr);
        ASSERT_NE(cashBoxes->cashBoxField(), nullptr);
        QAccessibleInterface* cashBox = of(cashBoxes->cashBoxField()->frame());
        EXPECT_EQ(cashBox->role(), QAccessible::ComboBox);
        EXPECT_EQ(cashBox->text(QAccessible::Name),
            uz ? QStringLiteral("Kassa tanlang") : QStringLiteral("Выберите кассу"));
        // Row 4 of the cash-box list is "CashBox model 4", which becomes the chooser's value.
        choose(cashBoxes->cashBoxField(), 4);
        EXPECT_EQ(of(cashBoxes->cashBoxField()->frame())->text(QAccessible::Value),
            QStringLiteral("CashBox model 4"));
    }
}

// The keyboard's focus is on an element a screen reader names: the organization's chooser when
// the page opens, the cash-box chooser once its list has come (the page itself while it loads).
TEST(CashBoxChoice, TheFocusIsOnTheNamedChooserOfEachPage)
{
    for (int language : {kUzbek, kRussian}) {
        const bool uz = language == kUzbek;
        SCOPED_TRACE(uz ? "uz" : "ru");
        SigninStage stage({language, kScreens[0]});
        auto* page = toOrganizations(stage);
        ASSERT_NE(page, nullptr);
        // The accessible name of the widget holding keyboard focus, or an empty string when no
        // widget has focus.
        const auto focusedName = [] {
            QWidget* focused = QApplication::focusWidget();
            return focused ? QAccessible::queryAccessibleInterface(focused)->text(QAccessible::Name)
                           : QString();
        };
        EXPECT_EQ(QApplication::focusWidget(), page->organizationField()->frame());
        EXPECT_EQ(focusedName(),
            uz ? QStringLiteral("Organizatsiya tanlang") : QStringLiteral("Выберите Организация"));
        pick(page->organizationField(), 0);
        pick(page->storeField(), 1);
        // After the picks, focus stays inside the page, so Enter and other keys still reach it.
        EXPECT_TRUE(page->isAncestorOf(QApplication::focusWidget())) << "the keys reach the page";
        click(page->nextButton()->tap());
        auto* cashBoxes = stage.top<ChooseCashBoxPage>();
        ASSERT_NE(cashBoxes, nullptr);
        // The cash-box list arrives by request, so the chooser exists only later. The drain lets
        // the focus move onto it before the check.
        ASSERT_TRUE(waitUntil([&] { return cashBoxes->cashBoxField() != nullptr; }));
        drainEvents();
        EXPECT_EQ(QApplication::focusWidget(), cashBoxes->cashBoxField()->frame());
        EXPECT_EQ(
            focusedName(), uz ? QStringLiteral("Kassa tanlang") : QStringLiteral("Выберите кассу"));
    }
}

// A long name from the back office ends in "…" before the chooser's arrow, in the field and in
// its open list; a screen reader hears it whole.
TEST(OrganizationChoice, ALongNameEndsInAnEllipsisBeforeTheArrowAndIsHeardWhole)
{
    SigninStage stage;
    OrganizationModel organization;
    organization.id = 1;
    // The legal name is built to overflow: 80 copies of one character, twelve spaces, then a Latin
    // tail.
    organization.legalName = QString(12, QLatin1Char(' '))
                                 .prepend(QString(80, QChar(0x0416)))
                                 .append(QStringLiteral("MChJ Toshkent filiali oxiri"))
                                 .toStdString();
    StoreRolePositionModel store;
    store.store.id = 3;
    // The store name overflows too: 150 W's followed by " end".
    store.store.name = std::string(150, 'W') + " end";
    organization.stores = {store};
    // The page is built straight from this one organization and pushed with spawn, so no request
    // and no sample list are involved.
    auto* page = new ChooseOrganizationPage({organization});
    spawn(AppNavigation::push(page));
    drainEvents();
    pick(page->organizationField(), 0);
    pick(page->storeField(), 0);
    const std::pair<AppChooseFieldBase*, QString> choosers[]
        = {{page->organizationField(), QString::fromStdString(organization.legalName)},
            {page->storeField(), QString::fromStdString(*store.store.name)}};
    for (const auto& [field, name] : choosers) {
        SCOPED_TRACE(name.toStdString());
        // The label keeps the full text in text() while shownText() gives the shortened form. The
        // arrow marks where the text must stop.
        auto* shown = field->frame()->findChild<PlainTextLabel*>();
        auto* arrow = field->frame()->findChild<TurningIcon*>();
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(shown->text(), name);
        EXPECT_TRUE(shown->shownText().endsWith(QChar(0x2026))) << shown->shownText().toStdString();
        // The label's right edge, mapped into the frame's coordinates, must not pass the arrow's
        // left edge.
        EXPECT_LE(shown->mapTo(field->frame(), QPoint(shown->width(), 0)).x(),
            arrow->mapTo(field->frame(), QPoint(0, 0)).x())
            << "the text stops before the arrow";
        EXPECT_LE(field->frame()->width(), page->width());
        EXPECT_EQ(
            QAccessible::queryAccessibleInterface(field->frame())->text(QAccessible::Value), name);
        click(field->frame());
        ASSERT_TRUE(field->isOpen());
        // The open list's row is shortened the same way and is no wider than the frame, while its
        // accessible name is still the full text.
        auto* row = field->rows()[0]->findChild<PlainTextLabel*>();
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->shownText().endsWith(QChar(0x2026))) << row->shownText().toStdString();
        EXPECT_LE(row->width(), field->frame()->width());
        EXPECT_EQ(
            QAccessible::queryAccessibleInterface(field->rows()[0])->text(QAccessible::Name), name);
        stage.shot(QStringLiteral("chooser_long_name"));
        // Shuts the list again, so the next chooser's checks start with every list closed.
        click(field->frame());
    }
}

// A screen reader holds the element the cashier is on: the choosers and the cash-box page's
// next button stay the same objects, with the same accessible interfaces, through a pick
// (made through the accessibility layer), a change of language, a log-in that fails, its retry
// and the way back from the first download.
TEST(CashBoxChoice, TheChoosersAndTheNextButtonStayTheSameObjectsThroughEveryState)
{
    // of and pressOn reach the widgets only through the accessibility layer, as a screen reader
    // does.
    const auto of = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w); };
    const auto pressOn = [&](QWidget* w) {
        of(w)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        drainEvents();
    };
    const auto chooseThroughTheLayer = [&](AppChooseFieldBase* field, int row) {
        pressOn(field->frame());
        ASSERT_TRUE(field->isOpen());
        pressOn(field->rows()[row]);
    };
    // An element as a screen reader holds it: the object and its interface's id.
    struct Held {
        // A QPointer turns null when its widget is deleted, so a widget replaced during a state
        // change shows up here.
        QPointer<QWidget> object;
        // The id Qt gives the interface. A new interface for the same widget would carry another
        // id.
        QAccessible::Id id = 0;
    };
    const auto hold = [&](QWidget* w) { return Held {w, QAccessible::uniqueId(of(w))}; };
    // Each hold must still hold three things: the widget is alive, its current interface has the
    // same id, and that id still resolves to that interface.
    const auto stillHeld = [&](const Held& held, const char* when) {
        ASSERT_FALSE(held.object.isNull()) << "the object died " << when;
        EXPECT_EQ(QAccessible::uniqueId(of(held.object)), held.id) << "another interface " << when;
        EXPECT_EQ(QAccessible::accessibleInterface(held.id), of(held.object)) << when;
    };

    ScriptedBackend backend;
    // Row 3 of the list is cash box 3, so its log-in request is set up to fail once with "Cash box
    // is busy".
    const std::string logged = AuthUseCase::loggedCashBoxPath(3);
    backend.failNext(logged, "Cash box is busy");
    SigninStage stage;
    auto* organizations = toOrganizations(stage);
    ASSERT_NE(organizations, nullptr);
    const Held organization = hold(organizations->organizationField()->frame());
    const Held store = hold(organizations->storeField()->frame());
    chooseThroughTheLayer(organizations->organizationField(), 1);
    stillHeld(organization, "after the organization's pick");
    stillHeld(store, "after the organization's pick");
    chooseThroughTheLayer(organizations->storeField(), 2);
    stillHeld(store, "after the store's pick");
    // Changing the language retranslates the page in place; the choosers must stay the same
    // objects. Uzbek is restored before moving on.
    LanguageProvider::instance()->changeLanguage(kRussian);
    drainEvents();
    stillHeld(organization, "after a change of language");
    stillHeld(store, "after a change of language");
    LanguageProvider::instance()->changeLanguage(kUzbek);
    drainEvents();

    click(organizations->nextButton()->tap());
    auto* page = stage.top<ChooseCashBoxPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->cashBoxField(), nullptr);
    const Held chooser = hold(page->cashBoxField()->frame());
    // The next button is held through its tap widget, which carries the button's interface.
    const Held next = hold(page->nextButton()->tap());
    chooseThroughTheLayer(page->cashBoxField(), 3);
    stillHeld(chooser, "after the pick");
    stillHeld(next, "after the pick");
    EXPECT_EQ(of(chooser.object)->text(QAccessible::Value), QStringLiteral("CashBox model 3"));
    // With a cash box chosen, the next button is enabled.
    EXPECT_FALSE(of(next.object)->state().disabled);

    LanguageProvider::instance()->changeLanguage(kRussian);
    drainEvents();
    stillHeld(chooser, "after a change of language");
    stillHeld(next, "after a change of language");
    // In Russian the button's name follows the language while it remains the same interface.
    EXPECT_EQ(of(next.object)->text(QAccessible::Name), QStringLiteral("Следующий"));

    // Pressing next through the layer sends the log-in. It fails once, and the failure view shows
    // the text the back office sent.
    pressOn(next.object);
    ASSERT_NE(page->failView(), nullptr);
    EXPECT_EQ(page->failView()->text(), QStringLiteral("Cash box is busy"));
    stillHeld(chooser, "while the failure shows");
    stillHeld(next, "while the failure shows");
    // The retry's log-in succeeds, and the first-download page opens on top.
    click(page->failView()->retryButton()->tap());
    ASSERT_EQ(stage.pageNames().last(), QStringLiteral("GetDataPage"));
    // Popping that page returns to the same cash-box page, whose chooser is still inside the
    // field, still holds model 3 and is still visible.
    AppNavigation::pop();
    drainEvents();
    ASSERT_EQ(stage.top<ChooseCashBoxPage>(), page);
    stillHeld(chooser, "back from the first download");
    stillHeld(next, "back from the first download");
    ASSERT_NE(page->cashBoxField(), nullptr);
    EXPECT_TRUE(page->cashBoxField()->isAncestorOf(chooser.object));
    EXPECT_EQ(of(chooser.object)->text(QAccessible::Value), QStringLiteral("CashBox model 3"));
    EXPECT_FALSE(of(chooser.object)->state().invisible);
}

TEST(CashBoxChoice, AFailedListIsAskedForAgainByTheRetry)
{
    // Two failures are queued on the list request. "net" is shown as the program's own Uzbek text,
    // and "Store closed" is shown as sent. The third request succeeds.
    ScriptedBackend backend;
    backend.failNext(AuthUseCase::kCashBoxesPath, "net");
    backend.failNext(AuthUseCase::kCashBoxesPath, "Store closed");
    SigninStage stage;
    auto* page = toCashBoxes(stage);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->failView(), nullptr);
    EXPECT_EQ(page->failView()->text(), QStringLiteral("Internet aloqasi mavjud emas"));
    stage.shot(QStringLiteral("cash_box_list_failed"));

    click(page->failView()->retryButton()->tap());
    ASSERT_NE(page->failView(), nullptr);
    EXPECT_EQ(page->failView()->text(), QStringLiteral("Store closed"));
    click(page->failView()->retryButton()->tap());
    // After the third request the chooser exists and shows its prompt, since nothing has been
    // chosen yet.
    ASSERT_NE(page->cashBoxField(), nullptr);
    EXPECT_EQ(backend.requestsTo(AuthUseCase::kCashBoxesPath).size(), 3u);
    EXPECT_EQ(page->cashBoxField()->shownText(), QStringLiteral("Kassa tanlang"));
}

TEST(CashBoxChoice, AFailedLogInStoresNothingAndTheRetryLogsTheSameCashBoxIn)
{
    ScriptedBackend backend;
    // The log-in path carries the cash box id; row 2 of the list is cash box 2.
    const std::string logged = AuthUseCase::loggedCashBoxPath(2);
    EXPECT_EQ(logged, "/cash-boxes/2/logged");
    backend.failNext(logged, "Cash box is busy");
    SigninStage stage;
    auto* page = toCashBoxes(stage);
    ASSERT_NE(page, nullptr);
    pick(page->cashBoxField(), 2);
    click(page->nextButton()->tap());
    ASSERT_NE(page->failView(), nullptr);
    EXPECT_EQ(page->failView()->text(), QStringLiteral("Cash box is busy"));
    EXPECT_EQ(stage.pageNames().size(), 2);
    // -9 is only the read default, so getting it back means the failed log-in stored no cash box
    // id.
    EXPECT_EQ(Pref::getInt(PrefKeys::cashBoxId, -9), -9);
    EXPECT_TRUE(NuskBoxes::getPaymentTypes().isEmpty());
    stage.shot(QStringLiteral("cash_box_log_in_failed"));

    click(page->failView()->retryButton()->tap());
    // Two log-in requests went out, the retry as a PATCH, while the list was requested only once:
    // the retry reuses the list already on the page.
    const auto requests = backend.requestsTo(logged);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].method, "PATCH");
    EXPECT_EQ(backend.requestsTo(AuthUseCase::kCashBoxesPath).size(), 1u);
    EXPECT_EQ(stage.pageNames().last(), QStringLiteral("GetDataPage"));
    // Success stores the id, the name, an empty invoice prefix and the nine payment types.
    EXPECT_EQ(Pref::getInt(PrefKeys::cashBoxId, -9), 2);
    EXPECT_EQ(Pref::getString(PrefKeys::cashBoxName, ""), "CashBox model 2");
    EXPECT_EQ(Pref::getString(PrefKeys::invoicePrefix, "x"), "");
    EXPECT_EQ(NuskBoxes::getPaymentTypes().length(), 9u);

    // Back from the first download shows the form again, the choice kept.
    AppNavigation::pop();
    drainEvents();
    EXPECT_EQ(stage.top<ChooseCashBoxPage>(), page);
    // The chooser still shows the cash box logged in.
    EXPECT_EQ(page->cashBoxField()->shownText(), QStringLiteral("CashBox model 2"));
}

TEST(CashBoxChoice, AStorageErrorAfterTheLogInIsToldWithBackAndTheRetryKeepsTheCashBox)
{
    const struct {
        const char* name;
        const char* box; // the box whose write fails
        int language;
        bool thenBack; // Back to the organization choice instead of the retry
    } cases[] = {
        {"payment types", "payment_types", kUzbek, false},
        {"preferences", "prefs", kRussian, false},
        {"payment types, then Back", "payment_types", kRussian, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedBackend backend;
        SigninStage stage({c.language, kScreens[0]});
        auto* page = toCashBoxes(stage);
        ASSERT_NE(page, nullptr);
        FaultyBoxFiles faulty(stage.dataFolder());
        // Only writes to the files of the named box fail; FaultyBoxFiles::ofBox decides that from
        // the file's path.
        faulty.files->failWrite
            = [box = std::string(c.box)](const std::filesystem::path& file,
                  std::span<const std::uint8_t>) { return FaultyBoxFiles::ofBox(file, box); };
        pick(page->cashBoxField(), 2);
        click(page->nextButton()->tap());
        ASSERT_NE(page->failView(), nullptr) << "the error, not a busy page for good";
        const bool uzbek = c.language == kUzbek;
        EXPECT_EQ(page->failView()->text(),
            QString::fromUtf8(uzbek ? "Kassa saqlanmadi: " : "Касса не сохранена: ")
                + QString::fromUtf8(uzbek ? texts::kStorageOther.uz : texts::kStorageOther.ru));
        ASSERT_NE(page->frame()->backButton(), nullptr) << "a way back";
        EXPECT_EQ(stage.pageNames(), (QStringList {"ChooseOrganizationPage", "ChooseCashBoxPage"}));
        // When the payment types cannot be written, the cash box id is not stored either.
        if (c.box == std::string("payment_types")) {
            EXPECT_TRUE(NuskBoxes::getPaymentTypes().isEmpty());
            EXPECT_EQ(Pref::getInt(PrefKeys::cashBoxId, -9), -9);
            stage.shot(QStringLiteral("cash_box_not_saved"));
        }

        // The fault is lifted before Back or the retry, so both run on a working disk.
        faulty.files->failWrite = {};
        if (c.thenBack) {
            pressBack(page->frame());
            drainEvents();
            EXPECT_EQ(stage.pageNames(), QStringList {"ChooseOrganizationPage"});
            // After Back there is no retry to check, so the loop moves to the next case.
            continue;
        }
        // The retry logs in again and this time stores the id, the name and the nine payment
        // types.
        click(page->failView()->retryButton()->tap());
        EXPECT_EQ(stage.pageNames().last(), QStringLiteral("GetDataPage"));
        EXPECT_EQ(Pref::getInt(PrefKeys::cashBoxId, -9), 2);
        EXPECT_EQ(Pref::getString(PrefKeys::cashBoxName, ""), "CashBox model 2");
        EXPECT_EQ(NuskBoxes::getPaymentTypes().length(), 9u);
    }
}

TEST(CashBoxChoice, BackIsUnavailableWhileTheLogInRunsAndItsSuccessIsKept)
{
    ScriptedBackend backend;
    const std::string logged = AuthUseCase::loggedCashBoxPath(2);
    // The log-in answer is held back until release, so the page can be checked while the request
    // is pending.
    backend.holdNext(logged);
    SigninStage stage;
    auto* page = toCashBoxes(stage);
    ASSERT_NE(page, nullptr);
    pick(page->cashBoxField(), 2);
    ASSERT_NE(page->frame()->backButton(), nullptr);
    click(page->nextButton()->tap());
    // Exactly one log-in request is out when the page is checked.
    ASSERT_EQ(backend.requestsTo(logged).size(), 1u);
    EXPECT_EQ(page->frame()->backButton(), nullptr) << "no way back while the back office acts";
    stage.shot(QStringLiteral("cash_box_logging_in"));

    backend.release(logged);
    // Once released, the answer arrives asynchronously, so the test waits for the download page
    // instead of draining once.
    ASSERT_TRUE(
        test::waitUntil([&] { return stage.pageNames().last() == QStringLiteral("GetDataPage"); }));
    EXPECT_EQ(Pref::getInt(PrefKeys::cashBoxId, -9), 2);
    EXPECT_EQ(NuskBoxes::getPaymentTypes().length(), 9u);
    // Going back from the download page shows the cash-box page again.
    AppNavigation::pop();
    drainEvents();
    EXPECT_NE(page->frame()->backButton(), nullptr) << "back again once the log-in is over";
}

} // namespace
} // namespace zorv

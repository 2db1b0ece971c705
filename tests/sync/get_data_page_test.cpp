// The first download in the real window, on the program's own data folder layout: the ring
// and its status line through every kind, the access screen at the end (also after a
// restart), leaving during the run, the no-employee view, and failed kinds.
#include "features/sync/presentation/get_data_page.h"
#include "features/sync/presentation/sync_progress_ring.h"

#include "app/app.h"
#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "app/navigation/app_navigator.h"
#include "app/page_registry.h"
#include "app/startup/startup.h"
#include "features/access_level/data/models/employee_model.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/screens/presentation/feature_screens.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include "shell/gallery.h"
#include "shell/wait_until.h"
#include "support/faulty_box_files.h"
#include "sync_stage.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

using namespace std::chrono_literals;

namespace zorv {
namespace {

// Returns the same device data on every read, so start-up does not depend on the machine that runs
// the test.
class FixedDevice final : public DeviceInfoSource {
public:
    DeviceData read() override { return DeviceData {"TILL-01", 4, 8192, "Linux", "{A-B}"}; }
};

class GetDataPageTest : public ::testing::Test {
protected:
    // The scope members are declared after clock and backend, so they are built after them. The
    // destructor body resets the window while both scopes are still installed.
    GetDataPageTest()
        : clockScope_(clock)
        , backendScope_(backend)
    {
        // Runs for every test, before start() creates any window.
        registerFeatureScreens();
    }
    ~GetDataPageTest() override
    {
        // Stops the file growth block before the window goes down. This matters even when a test
        // left early through a failed assertion, because the window's closing writes then run
        // unblocked.
        growth.stop();
        stop();
    }

    void start()
    {
        // The data folder is placed under the temporary home in the program's own layout, and the
        // fixed device is passed in. Since the home lives as long as the fixture, a later start()
        // finds what the earlier one stored.
        window = startApplication(StartupOptions {home / "ZorvPosKesto" / "cache", &device});
        test::drainEvents();
        // A fixed size and the first screen's sizing keep the gallery images the same from run to
        // run.
        window->setFixedSize(1280, 1024);
        test::applySizing(test::kScreens[0]);
        clock.advance(500ms); // the splash
        test::drainEvents();
    }
    void stop()
    {
        // Destroying the window and then draining runs its deferred deletions and queued events,
        // so a following start() begins from nothing in memory.
        window.reset();
        test::drainEvents();
    }
    QStringList pageNames() const
    {
        QStringList names;
        // Route widgets come in stack order and are named by object name. A comparison with
        // {"AccessLevelPage"} therefore means that page is the only one on the stack.
        for (auto* w : window->app().navigator().routeWidgets()) {
            names << w->objectName();
        }
        return names;
    }
    GetDataPage* openPage()
    {
        (void)AppNavigation::push(PageRegistry::create(AppPage::firstDownload));
        test::drainEvents();
        return window->findChild<GetDataPage*>();
    }
    void click(const QString& name)
    {
        auto* target = window->findChild<QWidget*>(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        // An AppButton is clicked through the widget its tap() returns; any other widget is
        // clicked at its centre.
        if (auto* button = qobject_cast<AppButton*>(target)) {
            target = button->tap();
        }
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }
    QString textOf(const QString& name)
    {
        // Gives an empty string when no text of that name exists, so a missing widget fails as a
        // mismatch rather than a null dereference.
        auto* text = window->findChild<AppBaseText*>(name);
        return text ? text->text() : QString();
    }
    void shoot(const QString& name)
    {
        test::drainEvents();
        // Animations are settled before the grab, so the image shows end states.
        test::settleAnimations(window.get());
        test::saveToGallery(window->grab().toImage(), QStringLiteral("get_data_page_") + name);
    }

    test::TempDir home;
    FixedDevice device;
    ManualClock clock;
    test::RecordingBackend backend;
    test::FileGrowthBlock growth;
    std::unique_ptr<MainWindow> window;

private:
    ScopedClock clockScope_;
    ScopedApiBackend backendScope_;
};

TEST_F(GetDataPageTest, TheRingRunsThroughEveryKindThenTheAccessScreenOpensAndStaysAfterARestart)
{
    start();
    // The seeded 5 is read back as 0 after the run, so the run replaces the stored cash box id.
    Pref::setInt(PrefKeys::cashBoxId, 5);
    GetDataPage* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->percentText(), QStringLiteral("0.00 %"));
    shoot(QStringLiteral("start_uz"));

    QStringList statusLines;
    QStringList percents;
    // Eight samples taken 500 ms apart, each read before the clock moves, give one status line per
    // kind in load order.
    for (int step = 0; step < 8; ++step) {
        statusLines << page->statusText();
        percents << page->percentText();
        clock.advance(500ms);
        test::drainEvents();
        if (step == 4) {
            shoot(QStringLiteral("loaded_uz"));
        }
    }
    EXPECT_EQ(statusLines,
        (QStringList {"Tashkilot yuklandi...", "Filial yuklandi...", "Kassa yuklandi...",
            "Foydalanuvchilar yuklandi...", "Mijozlar yuklandi...", "Brendlar yuklandi...",
            "Kategoriyalar yuklandi...", "Mahsulotlar yuklandi..."}));
    // The percent stays at 0 while the organisation, branch, cash box and users load, and reads
    // 100 from the clients step on. In other words, it reaches 100 once the users are stored.
    EXPECT_EQ(percents,
        (QStringList {"0.00 %", "0.00 %", "0.00 %", "0.00 %", "100.00 %", "100.00 %", "100.00 %",
            "100.00 %"}));

    // After the last kind the whole stack is replaced by the access screen alone, with the sign-in
    // flag set and 30 employees stored.
    ASSERT_TRUE(test::waitUntil([&] { return pageNames() == QStringList {"AccessLevelPage"}; }))
        << pageNames().join(",").toStdString();
    EXPECT_TRUE(Pref::getBool(PrefKeys::authentication_bool));
    EXPECT_EQ(NuskBoxes::getEmployees().length(), 30u);
    EXPECT_EQ(Pref::getInt(PrefKeys::cashBoxId, -1), 0);

    // The restart keeps the same home folder, so the second start must open straight on the access
    // screen from what was stored.
    stop();
    start();
    EXPECT_EQ(pageNames(), QStringList {"AccessLevelPage"});
    EXPECT_EQ(NuskBoxes::getEmployees().length(), 30u);
}

TEST_F(GetDataPageTest, TheRingIsAProgressBarNamedByTheStatusLineInEachLanguage)
{
    start();
    // The language values are 1 for Uzbek and 0 for Russian, as changeLanguage takes them here;
    // each pass opens its own page.
    for (int language : {1, 0}) {
        const bool uz = language == 1;
        SCOPED_TRACE(uz ? "uz" : "ru");
        LanguageProvider::instance()->changeLanguage(language);
        GetDataPage* page = openPage();
        ASSERT_NE(page, nullptr);
        QAccessibleInterface* ring
            = QAccessible::queryAccessibleInterface(page->findChild<SyncProgressRing*>());
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->role(), QAccessible::ProgressBar);
        EXPECT_EQ(ring->text(QAccessible::Name),
            uz ? QStringLiteral("Tashkilot yuklandi...")
               : QStringLiteral("Организация загружен..."));
        // The value is the same percent text the page shows; the value interface gives the number
        // on a 0 to 100 scale.
        EXPECT_EQ(ring->text(QAccessible::Value), QStringLiteral("0.00 %"));
        ASSERT_NE(ring->valueInterface(), nullptr);
        EXPECT_EQ(ring->valueInterface()->currentValue().toDouble(), 0.0);
        EXPECT_EQ(ring->valueInterface()->maximumValue().toDouble(), 100.0);
        // Five steps of 500 ms bring the run to the brands status, past the users step, where the
        // percent is already 100.
        for (int step = 0; step < 5; ++step) {
            clock.advance(500ms);
            test::drainEvents();
        }
        // The interface is queried again after the steps rather than reused from before them.
        ring = QAccessible::queryAccessibleInterface(page->findChild<SyncProgressRing*>());
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->valueInterface()->currentValue().toDouble(), 100.0)
            << "once the employees are in";
        EXPECT_EQ(ring->text(QAccessible::Value), QStringLiteral("100.00 %"));
        EXPECT_EQ(ring->text(QAccessible::Name),
            uz ? QStringLiteral("Brendlar yuklandi...") : QStringLiteral("Бренды загружен..."));
        click(QStringLiteral("authBackButtonTap"));
        // The page must be gone from the window before the clock runs on, so the pass for the next
        // language opens a new page.
        ASSERT_TRUE(test::waitUntil([&] { return window->findChild<GetDataPage*>() == nullptr; }));
        clock.advance(10s); // the step under way ends the run
        test::drainEvents();
    }
}

TEST_F(GetDataPageTest, BackDuringTheRunLeavesTheTillSignedOut)
{
    start();
    // The stack before the page opens; leaving must bring it back exactly.
    const QStringList before = pageNames();
    openPage();
    LanguageProvider::instance()->changeLanguage(0);
    test::drainEvents();
    // 2500 ms is five steps in, with the brands request in flight.
    clock.advance(2500ms);
    test::drainEvents();
    shoot(QStringLiteral("loaded_ru"));
    click(QStringLiteral("authBackButtonTap"));
    ASSERT_TRUE(test::waitUntil([&] { return pageNames() == before; }))
        << pageNames().join(",").toStdString();
    clock.advance(10s);
    test::drainEvents();
    EXPECT_FALSE(Pref::getBool(PrefKeys::authentication_bool));
    // Six requests in all means no kind after the one under way is asked for, and the categories
    // box stays empty.
    EXPECT_EQ(backend.paths.size(), 6u) << "the step under way ends the run";
    EXPECT_TRUE(NuskBoxes::getCategories().isEmpty());
}

TEST_F(GetDataPageTest, WithoutEmployeesAfterTheRunThePageOffersToLoadThemAndThenGoesOn)
{
    start();
    GetDataPage* page = openPage();
    // At 3500 ms the run is on its last kind. Clearing the employees here means that none are
    // stored when the run completes.
    clock.advance(3500ms);
    NuskBoxes::getEmployees().clear(); // the employees went away before the run ended
    clock.advance(500ms);
    test::drainEvents();
    // The run counts as completed, yet with no employees the page shows the no-employee view and
    // does not sign in.
    ASSERT_EQ(page->bloc().state().status, StateStatus::completed);
    EXPECT_NE(window->findChild<QWidget*>(QStringLiteral("NoEmployeeWidget")), nullptr);
    EXPECT_FALSE(Pref::getBool(PrefKeys::authentication_bool));
    shoot(QStringLiteral("no_employee_uz"));

    // Cleared so that the only path recorded is the one the button triggers.
    backend.paths.clear();
    auto* view = window->findChild<QWidget*>(QStringLiteral("NoEmployeeWidget"));
    ASSERT_NE(view, nullptr);
    auto* getThem = view->findChild<AppButton*>();
    ASSERT_NE(getThem, nullptr);
    QTest::mouseClick(getThem->tap(), Qt::LeftButton, {}, getThem->tap()->rect().center());
    ASSERT_TRUE(test::waitUntil([&] { return !backend.paths.empty(); }));
    // The button asks only for the first page of the cash box's users, 10 per page.
    EXPECT_EQ(backend.paths, std::vector<std::string> {"/cash-boxes/users?page=1&per_page=10"});
    // Lets that load finish, after which the page goes on to the access screen and signs in.
    clock.advance(500ms);
    ASSERT_TRUE(test::waitUntil([&] { return pageNames() == QStringList {"AccessLevelPage"}; }));
    EXPECT_TRUE(Pref::getBool(PrefKeys::authentication_bool));
}

TEST_F(GetDataPageTest, FailedKindsAreListedAndTheBareNetTextReadsAsNoInternet)
{
    start();
    // Maps a path prefix to the error text its request fails with. The bare text "net" is the one
    // shown below as the no-internet message.
    backend.failing = {{"/cash-boxes/users", "net"}, {"/cash-boxes/clients", "network down"}};
    GetDataPage* page = openPage();
    // 4000 ms covers all eight steps, so the run has ended in its list of failed kinds.
    clock.advance(4000ms);
    test::drainEvents();
    ASSERT_EQ(page->bloc().state().status, StateStatus::someFailSomeSuccess);
    EXPECT_NE(window->findChild<QWidget*>(QStringLiteral("syncFailed_employee")), nullptr);
    shoot(QStringLiteral("failed_uz"));

    struct Case {
        const char* row;
        QString shown;
    };
    for (const Case& c :
        {Case {"syncFailed_employee", QStringLiteral("Internet aloqasi mavjud emas")},
            Case {"syncFailed_clients", QStringLiteral("network down")}}) {
        // Tapping a failed row switches the state to fail and shows that kind's error. The back
        // button returns the state to the list.
        click(QString::fromLatin1(c.row));
        ASSERT_TRUE(
            test::waitUntil([&] { return page->bloc().state().status == StateStatus::fail; }));
        test::drainEvents();
        // "net" reads as the Uzbek no-internet text; any other text is shown as it came.
        EXPECT_EQ(textOf(QStringLiteral("syncErrorText")), c.shown);
        if (QLatin1String(c.row) == QLatin1String("syncFailed_employee")) {
            shoot(QStringLiteral("error_uz"));
        }
        click(QStringLiteral("syncBackButton"));
        ASSERT_TRUE(test::waitUntil(
            [&] { return page->bloc().state().status == StateStatus::someFailSomeSuccess; }));
        test::drainEvents();
    }

    // A retry that succeeds goes on to the access screen.
    backend.failing.clear();
    // With no failures left, the retry must run to the access screen and sign in.
    click(QStringLiteral("syncRetryButton"));
    clock.advance(4000ms);
    ASSERT_TRUE(test::waitUntil([&] { return pageNames() == QStringList {"AccessLevelPage"}; }));
    EXPECT_TRUE(Pref::getBool(PrefKeys::authentication_bool));
}

TEST_F(GetDataPageTest, ABoxThatCannotBeWrittenFailsItsKindAndTheRunEndsInTheList)
{
    start();
    // Collects errors reported from asynchronous tasks; the one refused write must be reported
    // exactly once.
    test::CapturedAsyncErrors errors;
    const QStringList before = pageNames();
    GetDataPage* page = openPage();
    // The growth block covers only the last 500 ms step, so only the products write is refused.
    clock.advance(3500ms);
    growth.start();
    clock.advance(500ms);
    growth.stop();
    test::drainEvents();
    ASSERT_EQ(page->bloc().state().status, StateStatus::someFailSomeSuccess);
    // Only products failed. The run still ends in its list, and the till stays signed out.
    const auto failed = page->bloc().state().getFailedRepos();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].syncFor, SyncFor::products);
    EXPECT_EQ(errors.texts.size(), 1u);
    EXPECT_NE(window->findChild<QWidget*>(QStringLiteral("syncFailed_products")), nullptr);
    EXPECT_FALSE(Pref::getBool(PrefKeys::authentication_bool));

    // Leaving from the list restores the earlier stack without signing in.
    click(QStringLiteral("syncExitButton"));
    ASSERT_TRUE(test::waitUntil([&] { return pageNames() == before; }));
    EXPECT_FALSE(Pref::getBool(PrefKeys::authentication_bool));
}

TEST_F(GetDataPageTest, AFailedWriteOfTheLastUpdateEndsTheRunWithItsErrorAndKeepsTheTillSignedOut)
{
    // The faulty files are set up before start(); only the failWrite predicate changes within the
    // test.
    test::FaultyBoxFiles faulty;
    start();
    test::CapturedAsyncErrors errors;
    // Fails only a write to the prefs box whose bytes hold the last-update key; every other write
    // goes through.
    faulty.files->failWrite
        = [](const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
              return test::FaultyBoxFiles::ofBox(file, "prefs")
                  && test::FaultyBoxFiles::holds(bytes, PrefKeys::get_last_update);
          };
    GetDataPage* page = openPage();
    clock.advance(4000ms);
    test::drainEvents();
    ASSERT_EQ(page->bloc().state().status, StateStatus::someFailSomeSuccess) << "the run ends";
    // No kind failed, yet the status is someFailSomeSuccess. The failure is the run's own write,
    // told in syncRunError rather than as a row.
    EXPECT_TRUE(page->bloc().state().getFailedRepos().empty());
    EXPECT_EQ(errors.texts.size(), 1u);
    auto* error = window->findChild<AppBaseText*>(QStringLiteral("syncRunError"));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(),
        QStringLiteral("ERROR: Ma'lumotlar saqlanmadi: ma'lumotlarni diskka yozib bo'lmadi. Qayta "
                       "urinib ko'ring; xato takrorlansa, dasturni qayta ishga tushiring."));
    EXPECT_FALSE(Pref::getBool(PrefKeys::authentication_bool));
    // The page stays on top of the stack instead of giving way to the access screen.
    EXPECT_EQ(pageNames().last(), QStringLiteral("GetDataPage"));
    shoot(QStringLiteral("last_update_failed"));

    // The retry, with the write going through, ends the sign-in.
    faulty.files->failWrite = {};
    click(QStringLiteral("syncRetryButton"));
    clock.advance(4000ms);
    ASSERT_TRUE(test::waitUntil([&] { return pageNames() == QStringList {"AccessLevelPage"}; }));
    EXPECT_TRUE(Pref::getBool(PrefKeys::authentication_bool));
}

// The page's own last write, the mark that the till is signed in: when the disk refuses it the
// cashier reads why with "Chiqish" and "Qayta urinish" (not a ring stuck at 100 %), and a retry
// that goes through opens the access screen.
TEST_F(GetDataPageTest, AFailedSignInWriteIsToldWithARetryThatThenSignsIn)
{
    test::FaultyBoxFiles faulty;
    start();
    const QStringList before = pageNames();
    struct Case {
        int language;
        QString told;
        QString retry;
    };
    const Case cases[] = {
        {1,
            QStringLiteral("ERROR: Kirish saqlanmadi: ma'lumotlarni diskka yozib bo'lmadi. Qayta "
                           "urinib ko'ring; xato takrorlansa, dasturni qayta ishga tushiring."),
            QStringLiteral("Qayta urinish")},
        {0,
            QStringLiteral("ERROR: Вход не сохранён: не удалось записать данные на диск. "
                           "Попробуйте снова; если ошибка повторится, перезапустите программу."),
            QStringLiteral("Повторить попытку")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LanguageProvider::instance()->changeLanguage(c.language);
        test::drainEvents();
        test::CapturedAsyncErrors errors;
        // Fails only the prefs write that holds the sign-in flag, so every kind is stored but the
        // sign-in is not.
        faulty.files->failWrite
            = [](const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
                  return test::FaultyBoxFiles::ofBox(file, "prefs")
                      && test::FaultyBoxFiles::holds(bytes, PrefKeys::authentication_bool);
              };
        GetDataPage* page = openPage();
        ASSERT_NE(page, nullptr);
        clock.advance(4000ms);
        test::drainEvents();
        // Everything downloaded counts as completed, while the flag stays unset and the page
        // remains on top.
        ASSERT_EQ(page->bloc().state().status, StateStatus::completed);
        EXPECT_FALSE(Pref::getBool(PrefKeys::authentication_bool));
        EXPECT_EQ(pageNames().last(), QStringLiteral("GetDataPage"));
        EXPECT_EQ(errors.texts.size(), 1u) << "and the error is reported";
        auto* error = window->findChild<AppBaseText*>(QStringLiteral("syncRunError"));
        ASSERT_NE(error, nullptr) << "the ring gives way to the error";
        EXPECT_TRUE(error->isVisible());
        EXPECT_EQ(error->text(), c.told);
        // The ring is removed, not hidden, once the error is shown.
        EXPECT_EQ(page->findChild<SyncProgressRing*>(), nullptr);
        auto* retry = window->findChild<AppButton*>(QStringLiteral("syncRetryButton"));
        ASSERT_NE(retry, nullptr);
        EXPECT_EQ(retry->params().label, c.retry);
        shoot(QStringLiteral("sign_in_not_saved_") + (c.language == 1 ? "uz" : "ru"));

        // The Uzbek pass checks a refused retry followed by leaving. The Russian pass checks a
        // retry that goes through, so each path runs once.
        if (c.language == 1) {
            // A retry the disk refuses again tells it again; "Chiqish" leaves signed out.
            click(QStringLiteral("syncRetryButton"));
            test::drainEvents();
            EXPECT_FALSE(Pref::getBool(PrefKeys::authentication_bool));
            error = window->findChild<AppBaseText*>(QStringLiteral("syncRunError"));
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(error->text(), c.told);
            // Leaving restores the stack from before the first page, which the Russian pass then
            // builds on.
            click(QStringLiteral("syncExitButton"));
            ASSERT_TRUE(test::waitUntil([&] { return pageNames() == before; }));
            EXPECT_FALSE(Pref::getBool(PrefKeys::authentication_bool));
        } else {
            // Clearing the predicate lets the next sign-in write through.
            faulty.files->failWrite = {};
            click(QStringLiteral("syncRetryButton"));
            ASSERT_TRUE(test::waitUntil([&] {
                return pageNames() == QStringList {"AccessLevelPage"};
            })) << pageNames().join(",").toStdString();
            EXPECT_TRUE(Pref::getBool(PrefKeys::authentication_bool));
        }
    }
}

} // namespace
} // namespace zorv

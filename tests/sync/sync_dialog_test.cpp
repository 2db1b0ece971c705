// The sync dialog as the sell screen opens it, from the page registry over a route stack, on
// real box files: the question, the rows of a run, the self-closing at the end, the failed
// kinds with their detail and retry, and pictures in both languages.
#include "features/sync/presentation/sync_dialog.h"
#include "features/sync/presentation/sync_progress_status_widget.h"
#include "features/sync/presentation/sync_screens.h"

#include "app/page_registry.h"
#include "features/access_level/data/models/employee_model.h"
#include "features/client/data/models/client_model.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/sell/data/models/brand_model.h"
#include "features/sell/data/models/category_model.h"
#include "features/sell/data/models/product_model.h"
#include "l10n/app_localizations.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include "shell/languages.h"
#include "shell/navigator_stage.h"
#include "shell/wait_until.h"
#include "support/faulty_box_files.h"
#include "sync_stage.h"

#include <gtest/gtest.h>

#include <any>
#include <stdexcept>

#include <QTest>

using namespace std::chrono_literals;

namespace zorv {
namespace {

using test::kRu;
using test::kUz;

// Registering the sync screens lets PageRegistry build the syncDialog page.
class SyncDialogTest : public ::testing::Test {
protected:
    SyncDialogTest() { registerSyncScreens(); }
    // Each test may switch languages, so the current texts are cleared afterwards.
    ~SyncDialogTest() override { setCurrentLocalizations(nullptr); }

    // Starts waiting on the dialog's result, lets the route stack settle, then finds the dialog in
    // the window; this can return null if none opened.
    SyncDialog* open(SyncType type)
    {
        result.start(appShowDialog(PageRegistry::create(AppPage::syncDialog, type)));
        nav.settle();
        return nav.window().findChild<SyncDialog*>();
    }
    void key(SyncDialog* dialog, Qt::Key k) { QTest::keyClick(dialog, k); }
    // The ASSERT only returns from this helper. For an AppButton the click lands at the centre of
    // the widget that tap returns.
    void click(const QString& name)
    {
        auto* target = nav.window().findChild<QWidget*>(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        if (auto* button = qobject_cast<AppButton*>(target)) {
            target = button->tap();
        }
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }
    // Reads the status each row shows on screen, skipping kinds that have no row, so the checks
    // cover the screen and not only the state.
    std::map<SyncFor, CompletionStatus> rows(SyncDialog* dialog)
    {
        std::map<SyncFor, CompletionStatus> out;
        for (const auto& [kind, repo] : dialog->bloc().state().repos) {
            if (auto* row = dialog->rowStatus(kind)) {
                out[kind] = row->status();
            }
        }
        return out;
    }
    // Visible row titles in child order, so the order of the titles can be checked.
    std::vector<QString> rowTitles(SyncDialog* dialog)
    {
        std::vector<QString> titles;
        for (auto* text : dialog->findChildren<AppBaseText*>(QStringLiteral("syncRowTitle"))) {
            if (text->isVisibleTo(dialog)) {
                titles.push_back(text->text());
            }
        }
        return titles;
    }
    // Settles first so the picture holds the latest layout; names get the sync_dialog_ prefix.
    void shoot(const QString& name)
    {
        nav.settle();
        test::saveToGallery(nav.window().grab().toImage(), QStringLiteral("sync_dialog_") + name);
    }

    test::SyncStage stage;
    test::NavigatorStage nav;
    // The result of the dialog opened by open.
    test::Awaited result;
};

TEST_F(SyncDialogTest, ArgumentsOfAnotherKindAreRefusedWithThePageNamed)
{
    // Both an empty any and a string must be refused with an invalid_argument naming SyncDialog.
    // The delete covers the case where one is built anyway.
    for (const std::any& args : {std::any(), std::any(QStringLiteral("partially"))}) {
        try {
            delete PageRegistry::create(AppPage::syncDialog, args);
            ADD_FAILURE() << "a sync dialog was made without a SyncType";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("SyncDialog"), std::string::npos) << e.what();
        }
    }
}

TEST_F(SyncDialogTest, EscapeAtTheQuestionClosesWithTrueAndWritesNothing)
{
    // Runs in Uzbek and Russian; drainEvents lets the closed dialog go before the next one opens.
    for (const auto* texts :
        {static_cast<const AppLocalizations*>(&kUz), static_cast<const AppLocalizations*>(&kRu)}) {
        setCurrentLocalizations(texts);
        test::Awaited shown;
        shown.start(appShowDialog(PageRegistry::create(AppPage::syncDialog, SyncType::partially)));
        nav.settle();
        shoot(QStringLiteral("question_") + texts->localeName());
        auto* dialog = nav.window().findChild<SyncDialog*>();
        ASSERT_NE(dialog, nullptr);
        key(dialog, Qt::Key_Escape);
        ASSERT_TRUE(test::waitUntil([&] { return shown.done(); }));
        // Escape at the question closes with true.
        EXPECT_EQ(resultAs<bool>(shown.result()), true);
        test::drainEvents();
    }
    // Neither language sent a request or filled a box.
    EXPECT_TRUE(stage.backend.paths.empty());
    EXPECT_TRUE(NuskBoxes::getProducts().isEmpty());
}

TEST_F(SyncDialogTest, CancelAtTheQuestionClosesWithTrue)
{
    open(SyncType::full);
    // Cancel closes with true and sends nothing.
    click(QStringLiteral("syncCancelButton"));
    ASSERT_TRUE(test::waitUntil([&] { return result.done(); }));
    EXPECT_EQ(resultAs<bool>(result.result()), true);
    EXPECT_TRUE(stage.backend.paths.empty());
}

TEST_F(SyncDialogTest, EnterRunsTheCatalogueKindsRowByRowAndTheDialogClosesItselfWithNothing)
{
    setCurrentLocalizations(&kUz);
    // Preset cash-box choices show that a partial run keeps them.
    Pref::setInt(PrefKeys::cashBoxId, 12);
    Pref::setString(PrefKeys::cashBoxName, "Kassa 12");
    SyncDialog* dialog = open(SyncType::partially);
    ASSERT_NE(dialog, nullptr);
    // Enter at the question starts the run, and the first row is already in progress before any
    // clock step.
    key(dialog, Qt::Key_Return);

    EXPECT_EQ(
        rowTitles(dialog), (std::vector<QString> {"Brendlar", "Kategoriyalar", "Mahsulotlar"}));
    EXPECT_EQ(rows(dialog),
        (std::map<SyncFor, CompletionStatus> {{SyncFor::brands, CompletionStatus::inProgress},
            {SyncFor::categories, CompletionStatus::initial},
            {SyncFor::products, CompletionStatus::initial}}));
    shoot(QStringLiteral("progress_partially_uz"));
    // Escape and Return are both ignored while the run is under way.
    key(dialog, Qt::Key_Escape); // nothing during the run
    key(dialog, Qt::Key_Return); // nothing either
    test::drainEvents();
    EXPECT_FALSE(result.done());

    // Each 500 ms advance finishes one row and starts the next.
    stage.clock.advance(500ms);
    EXPECT_EQ(rows(dialog)[SyncFor::brands], CompletionStatus::done);
    EXPECT_EQ(rows(dialog)[SyncFor::categories], CompletionStatus::inProgress);
    stage.clock.advance(500ms);
    EXPECT_EQ(rows(dialog)[SyncFor::categories], CompletionStatus::done);
    EXPECT_EQ(rows(dialog)[SyncFor::products], CompletionStatus::inProgress);
    shoot(QStringLiteral("progress_partially_later_uz"));
    stage.clock.advance(500ms);

    // After the third step the dialog closes itself with no value.
    ASSERT_TRUE(test::waitUntil([&] { return result.done(); }));
    EXPECT_FALSE(result.result().has_value());
    EXPECT_EQ(stage.backend.paths.size(), 3u) << "Enter during the run started nothing";
    for (const auto& length : {NuskBoxes::getBrands().length(), NuskBoxes::getCategories().length(),
             NuskBoxes::getProducts().length()}) {
        EXPECT_EQ(length, 30u);
    }
    // The last product key is 29, the end of the 30 keys.
    EXPECT_EQ(NuskBoxes::getProducts().keys().back().asInt(), 29);
    EXPECT_TRUE(NuskBoxes::getEmployees().isEmpty());
    EXPECT_TRUE(NuskBoxes::getClients().isEmpty());
    EXPECT_EQ(Pref::getInt(PrefKeys::cashBoxId, -1), 12);
    EXPECT_EQ(Pref::getString(PrefKeys::cashBoxName, ""), "Kassa 12");
}

TEST_F(SyncDialogTest, AFullSyncListsEveryKindAndRewritesTheSignInChoices)
{
    setCurrentLocalizations(&kRu);
    Pref::setInt(PrefKeys::cashBoxId, 12);
    SyncDialog* dialog = open(SyncType::full);
    // The start button starts a full run; waiting for eight row titles covers the rows appearing
    // after the click.
    click(QStringLiteral("syncStartButton"));
    ASSERT_TRUE(test::waitUntil([&] { return rowTitles(dialog).size() == 8; }));
    EXPECT_EQ(rowTitles(dialog),
        (std::vector<QString> {"Организация", "Филиал", "Кассовый ящик", "Сотрудники", "Клиенты",
            "Бренды", "Категории", "Продукты"}));
    // 1500 ms plus 2500 ms makes 4000 ms, eight steps of 500 ms, one per kind.
    stage.clock.advance(1500ms);
    shoot(QStringLiteral("progress_full_ru"));
    stage.clock.advance(2500ms);
    ASSERT_TRUE(test::waitUntil([&] { return result.done(); }));
    // A full run rewrites the preset cash-box id 12 with 0 from the reply.
    EXPECT_EQ(Pref::getInt(PrefKeys::cashBoxId, -1), 0);
    EXPECT_EQ(Pref::getInt(PrefKeys::current_store_id, -1), 0);
    EXPECT_EQ(Pref::getInt(PrefKeys::current_organization_id, -1), 0);
    EXPECT_EQ(Pref::getString(PrefKeys::cashBoxName, ""), "CashBox model 0");
    EXPECT_EQ(NuskBoxes::getEmployees().length(), 30u);
    EXPECT_EQ(NuskBoxes::getClients().length(), 30u);
}

TEST_F(SyncDialogTest, FailedKindsAreListedWithTheirErrorAndARetryRunsTheQueueAgain)
{
    // Both failures stay set across the retry, so brands and products fail again.
    stage.backend.failing = {{"/cash-boxes/brands", "net"}, {"/cash-boxes/products", "network"}};
    for (const auto* texts :
        {static_cast<const AppLocalizations*>(&kUz), static_cast<const AppLocalizations*>(&kRu)}) {
        setCurrentLocalizations(texts);
        const QString lang = texts->localeName();
        test::Awaited shown;
        shown.start(appShowDialog(PageRegistry::create(AppPage::syncDialog, SyncType::partially)));
        nav.settle();
        auto* dialog = nav.window().findChild<SyncDialog*>();
        key(dialog, Qt::Key_Return);
        // 1500 ms is three steps, enough for all three catalogue kinds.
        stage.clock.advance(1500ms);
        ASSERT_EQ(dialog->bloc().state().status, StateStatus::someFailSomeSuccess);
        // The failure list has a row only for each failed kind, so categories has none.
        EXPECT_NE(nav.window().findChild<QWidget*>(QStringLiteral("syncFailed_brands")), nullptr);
        EXPECT_NE(nav.window().findChild<QWidget*>(QStringLiteral("syncFailed_products")), nullptr);
        EXPECT_EQ(
            nav.window().findChild<QWidget*>(QStringLiteral("syncFailed_categories")), nullptr);
        shoot(QStringLiteral("failed_list_") + lang);
        key(dialog, Qt::Key_Escape);
        test::drainEvents();
        EXPECT_FALSE(shown.done()) << "Escape leaves the failure list open";

        // A failed row opens its detail, showing the reply text after "ERROR: ". Clicking the
        // detail returns to the list.
        click(QStringLiteral("syncFailed_products"));
        ASSERT_TRUE(
            test::waitUntil([&] { return dialog->bloc().state().status == StateStatus::fail; }));
        nav.settle();
        auto* error = nav.window().findChild<AppBaseText*>(QStringLiteral("syncErrorText"));
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->text(), QStringLiteral("ERROR: network"));
        shoot(QStringLiteral("failed_detail_") + lang);
        click(QStringLiteral("syncErrorDetail"));
        ASSERT_TRUE(test::waitUntil(
            [&] { return dialog->bloc().state().status == StateStatus::someFailSomeSuccess; }));

        // Enter in the failure list retries from the first kind.
        stage.backend.paths.clear();
        // Enter from the list restarts at brands, the first kind of the partial queue.
        key(dialog, Qt::Key_Return);
        ASSERT_FALSE(stage.backend.paths.empty());
        EXPECT_EQ(stage.backend.paths[0], "/cash-boxes/brands?page=1&per_page=10");
        stage.clock.advance(1500ms);
        nav.settle();
        // The exit button closes with no value.
        click(QStringLiteral("syncExitButton"));
        ASSERT_TRUE(test::waitUntil([&] { return shown.done(); }));
        EXPECT_FALSE(shown.result().has_value());
        test::drainEvents();
    }
    // After both languages, categories holds 30 entries while brands, failing every time, stays
    // empty.
    EXPECT_EQ(NuskBoxes::getCategories().length(), 30u);
    EXPECT_TRUE(NuskBoxes::getBrands().isEmpty());
}

TEST_F(SyncDialogTest, AFailedWriteOfTheLastUpdateEndsTheRunWithItsErrorAndTheRowsAsTheyWere)
{
    test::FaultyBoxFiles faulty(stage.dataFolder());
    // Only a write to the prefs box that holds the last-update key fails; box writes and other
    // pref writes go through.
    faulty.files->failWrite
        = [](const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
              return test::FaultyBoxFiles::ofBox(file, "prefs")
                  && test::FaultyBoxFiles::holds(bytes, PrefKeys::get_last_update);
          };
    for (const auto* texts :
        {static_cast<const AppLocalizations*>(&kUz), static_cast<const AppLocalizations*>(&kRu)}) {
        setCurrentLocalizations(texts);
        test::Awaited shown;
        shown.start(appShowDialog(PageRegistry::create(AppPage::syncDialog, SyncType::partially)));
        nav.settle();
        auto* dialog = nav.window().findChild<SyncDialog*>();
        key(dialog, Qt::Key_Return);
        // Three steps run all three kinds.
        stage.clock.advance(1500ms);
        nav.settle();
        const SyncState& s = dialog->bloc().state();
        // Every kind is stored, yet the run ends as someFailSomeSuccess, with no failed kind
        // listed and the run error shown in the current language.
        ASSERT_EQ(s.status, StateStatus::someFailSomeSuccess) << "the run ends";
        EXPECT_TRUE(s.getFailedRepos().empty()) << "every kind was stored";
        for (const auto& [kind, repo] : s.repos) {
            EXPECT_EQ(repo.status, CompletionStatus::done) << enumName(kind);
        }
        auto* error = nav.window().findChild<AppBaseText*>(QStringLiteral("syncRunError"));
        ASSERT_NE(error, nullptr);
        EXPECT_TRUE(error->isVisible());
        EXPECT_EQ(error->text(),
            texts == &kUz
                ? QStringLiteral("ERROR: Ma'lumotlar saqlanmadi: ma'lumotlarni diskka yozib "
                                 "bo'lmadi. Qayta urinib ko'ring; xato takrorlansa, dasturni "
                                 "qayta ishga tushiring.")
                : QStringLiteral("ERROR: Данные не сохранены: не удалось записать данные на "
                                 "диск. Попробуйте снова; если ошибка повторится, "
                                 "перезапустите программу."));
        // The end time stays unwritten, which is why it reads empty.
        EXPECT_EQ(Pref::getString(PrefKeys::get_last_update, ""), "");
        shoot(QStringLiteral("last_update_failed_") + texts->localeName());
        click(QStringLiteral("syncExitButton"));
        ASSERT_TRUE(test::waitUntil([&] { return shown.done(); }));
        test::drainEvents();
    }

    // Once the write goes through again, Enter in the list runs the queue and the dialog closes.
    faulty.files->failWrite = {};
    SyncDialog* dialog = open(SyncType::partially);
    key(dialog, Qt::Key_Return);
    stage.clock.advance(1500ms);
    ASSERT_TRUE(test::waitUntil([&] { return result.done(); }));
    EXPECT_NE(Pref::getString(PrefKeys::get_last_update, ""), "");
}

TEST_F(SyncDialogTest, CloseDuringTheRunEndsItAfterTheStepUnderWay)
{
    SyncDialog* dialog = open(SyncType::partially);
    // Close is clicked right after Enter, while the brands step is under way.
    key(dialog, Qt::Key_Return);
    click(QStringLiteral("syncCloseButton"));
    ASSERT_TRUE(test::waitUntil([&] { return result.done(); }));
    EXPECT_FALSE(result.result().has_value());
    test::drainEvents();
    // Five seconds later only the brands request has been sent, and categories stays empty.
    stage.clock.advance(5s);
    EXPECT_EQ(stage.backend.paths.size(), 1u);
    EXPECT_TRUE(NuskBoxes::getCategories().isEmpty());
}

} // namespace
} // namespace zorv

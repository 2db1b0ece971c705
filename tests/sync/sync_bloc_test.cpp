// The sync controller over real box files: the queue of kinds, what each kind writes, the
// requests it sends, failed replies and failed writes, Enter by status, and closing mid-run.
#include "features/sync/presentation/bloc/sync_bloc.h"

#include "features/access_level/data/models/employee_model.h"
#include "features/client/data/models/client_model.h"
#include "features/payment/data/models/payment_type_model.h"
#include "features/sell/data/models/brand_model.h"
#include "features/sell/data/models/category_model.h"
#include "features/sell/data/models/product_model.h"
#include "l10n/app_localizations.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include "sync_stage.h"

#include <gtest/gtest.h>

#include <QObject>

using namespace std::chrono_literals;

namespace zorv {
namespace {

// Converts box keys to integers in the box's own order, so a whole key list can be compared with a
// plain vector.
std::vector<std::int64_t> intKeys(const std::vector<store::Key>& keys)
{
    std::vector<std::int64_t> ints;
    for (const auto& k : keys) {
        ints.push_back(k.asInt());
    }
    return ints;
}

// Builds the keys 0 through 29, which the tests expect in each listed box after its kind has been
// filled.
std::vector<std::int64_t> zeroTo29()
{
    std::vector<std::int64_t> ids;
    for (std::int64_t i = 0; i < 30; ++i) {
        ids.push_back(i);
    }
    return ids;
}

// Keeps only each kind's status and drops its error, so a test can compare every kind of a run at
// once. A kind that is not in repos is not in the map either.
std::map<SyncFor, CompletionStatus> statuses(const SyncState& state)
{
    std::map<SyncFor, CompletionStatus> out;
    for (const auto& [kind, repo] : state.repos) {
        out[kind] = repo.status;
    }
    return out;
}

// Each test gets a fresh stage (clock, backend and box files) and one bloc. The listener records
// every emitted state in seen.
class SyncBlocTest : public ::testing::Test {
protected:
    // The listener is attached before any event is added, so seen holds every state from the first
    // Prepare onward.
    SyncBlocTest()
    {
        bloc->listen(&context, [this](const SyncState& s) { seen.push_back(s); });
    }
    // Closing ends any run a test left under way; the closing test shows that a close leaves no
    // step pending on the clock.
    ~SyncBlocTest() override { bloc->close(); }

    // One step is 500 ms of the stage clock, and in these tests each step finishes one kind. Eight
    // steps end a full run of eight kinds, and three end a partial run.
    void runSteps(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            stage.clock.advance(500ms);
        }
    }

    // The stage is declared before the bloc, so it is built before the bloc and destroyed after
    // it.
    test::SyncStage stage;
    std::shared_ptr<SyncBloc> bloc = std::make_shared<SyncBloc>();
    // Receiver object that the listener is tied to.
    QObject context;
    std::vector<SyncState> seen;
};

TEST_F(SyncBlocTest, AFullRunWaitsForTheStartThenFillsEveryKindAndRewritesTheSignInChoices)
{
    // Distinct ids 7, 8 and 9 make the first three request paths show which stored choices the run
    // reads.
    Pref::setInt(PrefKeys::current_organization_id, 7);
    Pref::setInt(PrefKeys::current_store_id, 8);
    Pref::setInt(PrefKeys::cashBoxId, 9);
    // Prepare lays out all eight kinds in the initial state but sends nothing; the 5 s advance
    // proves no request goes out before Start.
    bloc->add(SyncPrepareEvent {SyncType::full});
    ASSERT_EQ(bloc->state().repos.size(), 8u);
    EXPECT_EQ(bloc->state().status, StateStatus::initial);
    stage.clock.advance(5s);
    EXPECT_TRUE(stage.backend.paths.empty()) << "a full run waits for the start";

    bloc->add(SyncStartEvent {});
    runSteps(8);

    EXPECT_EQ(bloc->state().status, StateStatus::completed);
    EXPECT_EQ(bloc->state().loadedPercentage, 100.0);
    for (const auto& [kind, status] : statuses(bloc->state())) {
        EXPECT_EQ(status, CompletionStatus::done) << enumName(kind);
    }
    // The order of the paths is the queue order: organization, store and cash box from the stored
    // ids, then the five listed kinds. None of these carries last_updated_at, because no sync time
    // is stored yet.
    EXPECT_EQ(stage.backend.paths,
        (std::vector<std::string> {"/organizations/7", "/stores/8", "/cash-boxes/9",
            "/cash-boxes/users?page=1&per_page=10", "/cash-boxes/clients?page=1&per_page=10",
            "/cash-boxes/brands?page=1&per_page=10", "/cash-boxes/categories?page=1&per_page=10",
            "/cash-boxes/products?page=1&per_page=10"}));

    EXPECT_EQ(intKeys(NuskBoxes::getEmployees().keys()), zeroTo29());
    EXPECT_EQ(intKeys(NuskBoxes::getClients().keys()), zeroTo29());
    EXPECT_EQ(intKeys(NuskBoxes::getBrands().keys()), zeroTo29());
    EXPECT_EQ(intKeys(NuskBoxes::getCategories().keys()), zeroTo29());
    EXPECT_EQ(intKeys(NuskBoxes::getProducts().keys()), zeroTo29());
    EXPECT_EQ(NuskBoxes::getProducts().get(3)->name, "Product name 3");
    // Payment types hold nine entries even though no path requests them.
    EXPECT_EQ(NuskBoxes::getPaymentTypes().length(), 9u);

    // A full run overwrites the sign-in choices with the ids and names from the replies, which
    // here are 0, "CashBox model 0" and "Store name " with its trailing space.
    EXPECT_EQ(Pref::getInt(PrefKeys::current_organization_id, -1), 0);
    EXPECT_EQ(Pref::getInt(PrefKeys::current_store_id, -1), 0);
    EXPECT_EQ(Pref::getInt(PrefKeys::cashBoxId, -1), 0);
    EXPECT_EQ(Pref::getString(PrefKeys::cashBoxName, ""), "CashBox model 0");
    EXPECT_EQ(Pref::getString(PrefKeys::current_store_name, ""), "Store name ");
    // Each listed kind notes the time its own step ended; the check notes the end of the run.
    EXPECT_EQ(Pref::getString(PrefKeys::lastSyncTimeOfUsers, ""), "2024-03-05T09:07:09.000");
    // Users is the fourth step and products the eighth. Four steps of 500 ms put them 2 s apart,
    // 09:07:09 against 09:07:11.
    EXPECT_EQ(Pref::getString(PrefKeys::lastSyncTimeOfProducts, ""), "2024-03-05T09:07:11.000");
    // The run's end time uses a space where the per-kind times use a T.
    EXPECT_EQ(Pref::getString(PrefKeys::get_last_update, ""), "2024-03-05 09:07:11.000");

    // A second run replaces the same keys and reads the new choices and sync times.
    stage.backend.paths.clear();
    // The second run starts from the same prepared queue without a new Prepare.
    bloc->add(SyncStartEvent {});
    runSteps(8);
    EXPECT_EQ(NuskBoxes::getProducts().length(), 30u);
    // The organization id now reads 0, the value the first run wrote.
    EXPECT_EQ(stage.backend.paths[0], "/organizations/0");
    // The stored users time 09:07:09.000 comes back cut to the second and joined with a space.
    EXPECT_EQ(stage.backend.paths[3],
        "/cash-boxes/users?page=1&per_page=10&last_updated_at=2024-03-05 09:07:09");
}

TEST_F(SyncBlocTest, APartialRunRefreshesTheCatalogueOnlyAndShowsEachKindGoingThroughItsSteps)
{
    // A preset cash-box name shows that a partial run leaves sign-in choices alone.
    Pref::setString(PrefKeys::cashBoxName, "chosen");
    bloc->add(SyncPrepareEvent {SyncType::partially});
    // A partial run queues only the three catalogue kinds.
    EXPECT_EQ(statuses(bloc->state()),
        (std::map<SyncFor, CompletionStatus> {{SyncFor::brands, CompletionStatus::initial},
            {SyncFor::categories, CompletionStatus::initial},
            {SyncFor::products, CompletionStatus::initial}}));
    // Start works synchronously: right after add, the first kind is already in progress and no
    // clock step is needed.
    bloc->add(SyncStartEvent {});
    EXPECT_EQ(bloc->state().status, StateStatus::loading);
    EXPECT_EQ(bloc->state().syncFor, SyncFor::brands);
    EXPECT_EQ(statuses(bloc->state())[SyncFor::brands], CompletionStatus::inProgress);
    EXPECT_EQ(bloc->state().loadedPercentage, 0.0);

    // After one step loadedPercentage already reads 100 with two kinds left, so it is not the
    // share of kinds done.
    runSteps(1);
    EXPECT_EQ(statuses(bloc->state())[SyncFor::brands], CompletionStatus::done);
    EXPECT_EQ(statuses(bloc->state())[SyncFor::categories], CompletionStatus::inProgress);
    EXPECT_EQ(bloc->state().loadedPercentage, 100.0);
    runSteps(2);
    EXPECT_EQ(bloc->state().status, StateStatus::completed);

    // Exactly one request per catalogue kind.
    EXPECT_EQ(stage.backend.paths.size(), 3u);
    EXPECT_EQ(NuskBoxes::getBrands().length(), 30u);
    EXPECT_EQ(NuskBoxes::getProducts().length(), 30u);
    EXPECT_TRUE(NuskBoxes::getEmployees().isEmpty());
    EXPECT_TRUE(NuskBoxes::getClients().isEmpty());
    EXPECT_TRUE(NuskBoxes::getPaymentTypes().isEmpty());
    EXPECT_EQ(Pref::getString(PrefKeys::cashBoxName, ""), "chosen");
    // The store id was never set, and the partial run does not write it, so the fallback -5 comes
    // back.
    EXPECT_EQ(Pref::getInt(PrefKeys::current_store_id, -5), -5);
    // No state of a clean run carries a message.
    for (const SyncState& s : seen) {
        EXPECT_TRUE(s.message.empty());
    }
}

TEST_F(SyncBlocTest, ListedRequestsCarryTheLastSyncTimeCutToTheSecondExceptProducts)
{
    // One stored sync time per case, and the path the run must send for it.
    struct Case {
        const char* key;
        std::string stored;
        std::string expected;
    };
    // The cases cover no stored time (no parameter), a three-digit fraction, a six-digit fraction
    // and a year rollover, all cut to the second. Products never carry the parameter, even with a
    // time stored.
    const std::vector<Case> cases = {
        {PrefKeys::lastSyncTimeOfUsers, "", "/cash-boxes/users?page=1&per_page=10"},
        {PrefKeys::lastSyncTimeOfUsers, "2024-02-05T18:00:00.123",
            "/cash-boxes/users?page=1&per_page=10&last_updated_at=2024-02-05 18:00:00"},
        {PrefKeys::lastSyncTimeOfClients, "2024-02-05T18:00:00.123456",
            "/cash-boxes/clients?page=1&per_page=10&last_updated_at=2024-02-05 18:00:00"},
        {PrefKeys::lastSyncTimeOfBrands, "2023-12-31T23:59:59.000",
            "/cash-boxes/brands?page=1&per_page=10&last_updated_at=2023-12-31 23:59:59"},
        {PrefKeys::lastSyncTimeOfCategories, "2024-01-01T00:00:01.500",
            "/cash-boxes/categories?page=1&per_page=10&last_updated_at=2024-01-01 00:00:01"},
        {PrefKeys::lastSyncTimeOfProducts, "2024-01-01T00:00:01.500",
            "/cash-boxes/products?page=1&per_page=10"},
    };
    // Keys written by earlier cases stay in the prefs, so each case only checks that its own
    // expected path appears among the requests.
    for (const Case& c : cases) {
        Pref::setString(c.key, c.stored);
        stage.backend.paths.clear();
        // A fresh bloc per case starts from a new queue. getData begins at Prepare with no Start
        // event.
        auto run = std::make_shared<SyncBloc>();
        run->add(SyncPrepareEvent {SyncType::getData});
        runSteps(8);
        EXPECT_EQ(run->state().status, StateStatus::completed);
        EXPECT_NE(std::find(stage.backend.paths.begin(), stage.backend.paths.end(), c.expected),
            stage.backend.paths.end())
            << c.key << " = " << c.stored;
        run->close();
    }
}

TEST_F(SyncBlocTest, AFailedReplyFailsOnlyItsKindAndEnterRetriesTheWholeQueue)
{
    // A reply to any path beginning with the brands path fails with the text "net".
    stage.backend.failing = {{"/cash-boxes/brands", "net"}};
    bloc->add(SyncPrepareEvent {SyncType::full});
    bloc->add(SyncStartEvent {});
    runSteps(1);
    // Enter while the run is loading must not restart it; the single organization request counted
    // below proves this.
    bloc->add(SyncEnterIntentEvent {}); // while loading: nothing
    runSteps(7);

    // Only brands fails and keeps its reply text. Its box stays empty and it gets no sync time.
    // Any failure also leaves the run's end time unwritten.
    EXPECT_EQ(bloc->state().status, StateStatus::someFailSomeSuccess);
    ASSERT_EQ(bloc->state().getFailedRepos().size(), 1u);
    const SyncRepo failed = bloc->state().getFailedRepos()[0];
    EXPECT_EQ(failed, (SyncRepo {SyncFor::brands, CompletionStatus::failed, "net"}));
    EXPECT_TRUE(NuskBoxes::getBrands().isEmpty());
    EXPECT_EQ(NuskBoxes::getCategories().length(), 30u);
    EXPECT_EQ(Pref::getString(PrefKeys::lastSyncTimeOfBrands, "none"), "none");
    EXPECT_EQ(Pref::getString(PrefKeys::get_last_update, "none"), "none");
    EXPECT_EQ(std::count_if(stage.backend.paths.begin(), stage.backend.paths.end(),
                  [](const std::string& p) { return p.rfind("/organizations/", 0) == 0; }),
        1);

    // Opening one failed kind switches to the detail status, and Enter there does nothing. The
    // SomeFailSomeSuccess event returns to the list.
    bloc->add(SyncShowSingleErrorEvent {failed});
    EXPECT_EQ(bloc->state().status, StateStatus::fail);
    EXPECT_EQ(bloc->state().failedRepo, failed);
    bloc->add(SyncEnterIntentEvent {}); // in the detail: nothing
    EXPECT_EQ(bloc->state().status, StateStatus::fail);
    bloc->add(SyncCallSomeFailSomeSuccessEvent {});
    EXPECT_EQ(bloc->state().status, StateStatus::someFailSomeSuccess);

    // The retry keeps the entries until each step rewrites them.
    stage.backend.failing.clear();
    stage.backend.paths.clear();
    // Enter from the list restarts the whole queue at once: the organization request goes out
    // synchronously, while the old statuses and percentage stay until each step rewrites them.
    bloc->add(SyncEnterIntentEvent {});
    EXPECT_EQ(stage.backend.paths, std::vector<std::string> {"/organizations/0"});
    EXPECT_EQ(statuses(bloc->state())[SyncFor::brands], CompletionStatus::failed);
    EXPECT_EQ(bloc->state().loadedPercentage, 100.0);
    runSteps(8);
    EXPECT_EQ(bloc->state().status, StateStatus::completed);
    EXPECT_EQ(NuskBoxes::getBrands().length(), 30u);
}

TEST_F(SyncBlocTest, AWriteThatFailsFailsItsKindWithTheErrorAndTheRunStillEnds)
{
    // Uzbek texts make the shown error land in the screen's language; the pointer is reset at the
    // end.
    const AppLocalizationsUz uz;
    setCurrentLocalizations(&uz);
    // Collects errors reported asynchronously, so the raw error can be told apart from the shown
    // message.
    test::CapturedAsyncErrors errors;
    bloc->add(SyncPrepareEvent {SyncType::partially});
    bloc->add(SyncStartEvent {});
    // The first step stores brands. Only the categories step runs between start and stop of the
    // disk-full condition, and the products step after it writes normally.
    runSteps(1);
    stage.growth.start();
    runSteps(1);
    stage.growth.stop();
    runSteps(1);

    EXPECT_EQ(bloc->state().status, StateStatus::someFailSomeSuccess);
    const auto failed = bloc->state().getFailedRepos();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].syncFor, SyncFor::categories);
    ASSERT_TRUE(failed[0].error.has_value());
    // The kind's error is the localized disk-full message, not the raw cause.
    EXPECT_EQ(*failed[0].error,
        "Ma'lumotlar saqlanmadi: diskda bo'sh joy qolmagan. Diskda joy bo'shating va qayta "
        "urinib ko'ring.")
        << "the cause in the screen's language";
    // The raw error is reported once and differs from the text shown on screen.
    ASSERT_EQ(errors.texts.size(), 1u) << "the error itself is reported";
    EXPECT_NE(errors.texts[0], *failed[0].error);
    // Categories is left empty and gets no sync time, while products after it still fills.
    EXPECT_TRUE(NuskBoxes::getCategories().isEmpty()) << "the failed write is taken back";
    EXPECT_EQ(NuskBoxes::getProducts().length(), 30u);
    EXPECT_EQ(Pref::getString(PrefKeys::lastSyncTimeOfCategories, "none"), "none");
    setCurrentLocalizations(nullptr);
}

TEST_F(SyncBlocTest, ClosingDuringARunQueuesNoLaterKind)
{
    bloc->add(SyncPrepareEvent {SyncType::full});
    bloc->add(SyncStartEvent {});
    // After the organization step, the store request has already gone out as the next step began.
    runSteps(1);
    // The close comes halfway through the store step, and the 10 s advance shows that no cash-box
    // request or later kind follows.
    stage.clock.advance(250ms);
    bloc->close();
    stage.clock.advance(10s);
    EXPECT_EQ(stage.backend.paths, (std::vector<std::string> {"/organizations/-1", "/stores/-1"}));
    EXPECT_EQ(Pref::getInt(PrefKeys::cashBoxId, -5), -5);
    EXPECT_TRUE(NuskBoxes::getEmployees().isEmpty());
    // No timer is left on the clock after the close.
    EXPECT_EQ(stage.clock.pending(), 0u);
}

TEST_F(SyncBlocTest, GetDataStartsAtOnceAndLoadingTheEmployeesAloneEndsCompleted)
{
    // getData sends the organization request at Prepare, before any clock step.
    bloc->add(SyncPrepareEvent {SyncType::getData});
    EXPECT_EQ(stage.backend.paths, std::vector<std::string> {"/organizations/-1"});
    bloc->close();

    // Although a users time is stored, the request below carries no last_updated_at.
    Pref::setString(PrefKeys::lastSyncTimeOfUsers, "2024-02-05T18:00:00.123");
    auto employees = std::make_shared<SyncBloc>();
    employees->add(SyncPrepareEvent {SyncType::full});
    stage.backend.paths.clear();
    // GetEmployees runs only the employee kind; one step ends it as completed, and clients stay
    // empty.
    employees->add(SyncGetEmployeesEvent {});
    EXPECT_EQ(employees->state().status, StateStatus::loading);
    runSteps(1);
    EXPECT_EQ(employees->state().status, StateStatus::completed);
    EXPECT_EQ(
        stage.backend.paths, std::vector<std::string> {"/cash-boxes/users?page=1&per_page=10"});
    EXPECT_EQ(intKeys(NuskBoxes::getEmployees().keys()), zeroTo29());
    EXPECT_TRUE(NuskBoxes::getClients().isEmpty());

    // A failed read still ends completed, with the kind marked.
    stage.backend.failing = {{"/cash-boxes/users", "refused"}};
    employees->add(SyncGetEmployeesEvent {});
    EXPECT_EQ(employees->state().status, StateStatus::completed);
    EXPECT_EQ(employees->state().repos.at(SyncFor::employee).error, "refused");
    employees->close();
}

} // namespace
} // namespace zorv

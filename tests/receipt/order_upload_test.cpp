// The upload of unsent orders, against a gateway backend that records each post and refuses
// the ones it is told to.
#include "app/api/api_provider.h"
#include "app/async/completion.h"
#include "app/async/spawn.h"
#include "app/startup/startup.h"
#include "features/orders/domain/orders_use_case.h"
#include "features/payment/domain/payment_helper.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include "receipt_stage.h"
#include "sale_samples.h"

#include "shell/wait_until.h"
#include "support/faulty_box_files.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <map>
#include <set>

namespace zorv {
namespace {

using test::markWhenDone;

// Stands in for the API backend. It records every get and post. A test can hold posts, refuse or
// throw at a chosen post number, or make order searches fail, then read posts, accepted and gets
// afterwards.
class RecordingBackend final : public ApiBackend {
public:
    // One recorded post: its path and the JSON array of upload-form orders it carried.
    struct Post {
        std::string path;
        Json body;
    };

    // The order search by receipt number finds the sales of the accepted posts, exactly.
    QCoro::Task<ResponseModel> get(std::string path) override
    {
        // Every path is recorded, search or not, so a test can check which lookups ran and in what
        // order.
        gets.push_back(path);
        const std::string search = "/orders?external_id=";
        // Any get that is not an order search succeeds with no data.
        if (!path.starts_with(search)) {
            co_return ResponseModel::successReply();
        }
        ResponseModel reply;
        // With searches switched off, the reply carries a 503 error and no orders list, so the
        // caller gets no answer about any sale.
        if (!answerSearches) {
            reply.error = ErrorModel {"Busy", 503};
            co_return reply;
        }
        reply.success = true;
        reply.data = Json {{"orders", Json::array()}};
        // Only accepted posts count, so the orders of a refused or thrown post are never found. A
        // sale accepted in two posts would be listed twice.
        for (const Post& post : accepted) {
            for (const Json& order : post.body) {
                // The whole text after the prefix must equal the id. This is an exact comparison,
                // not a prefix match.
                if (order.at("external_id") == path.substr(search.size())) {
                    reply.data["orders"].push_back(order);
                }
            }
        }
        co_return reply;
    }
    QCoro::Task<ResponseModel> patch(std::string, Json) override
    {
        co_return ResponseModel::successReply();
    }
    QCoro::Task<ResponseModel> post(std::string path, Json body) override
    {
        // The post is recorded and numbered before any wait, so posts.size() counts a held post at
        // once. The numbering includes refused and thrown posts.
        posts.push_back({std::move(path), std::move(body)});
        const std::size_t number = posts.size();
        if (hold) {
            // The post waits on a Completion taken from hold. The tests reset hold and then
            // complete their own copy, which releases this wait while later posts go straight
            // through.
            Completion<bool> wait = *hold;
            co_await wait.wait();
        }
        // A throw stands for a broken connection with no reply. The post is never added to
        // accepted.
        if (number == throwAt) {
            throw std::runtime_error("the connection broke");
        }
        if (number == refuseAt) {
            ResponseModel refused;
            refused.error = ErrorModel {"Bad batch", 422};
            co_return refused;
        }
        // Only from here is a post's content findable by the searches in get.
        accepted.push_back(posts.back());
        co_return ResponseModel::successReply();
    }

    // The external ids of one post, in its order.
    std::vector<std::string> idsOf(std::size_t post) const
    {
        // posts.at throws std::out_of_range for an index past the posts made. Indexes here count
        // from 0, unlike refuseAt and throwAt.
        std::vector<std::string> ids;
        for (const Json& order : posts.at(post).body) {
            ids.push_back(order.at("external_id").get<std::string>());
        }
        return ids;
    }

    // Every post in arrival order, refused and thrown ones included.
    std::vector<Post> posts;
    // Copies of the posts that got a successful reply: what the back office holds.
    std::vector<Post> accepted;
    std::vector<std::string> gets;
    bool answerSearches = true;
    // The default 0 never matches, since post numbers start at 1; the same holds for throwAt.
    std::size_t refuseAt = 0; // the post (from 1) answered unsuccessfully
    std::size_t throwAt = 0; // the post (from 1) that fails without a reply
    std::optional<Completion<bool>> hold; // posts wait for it while set
};

// Sets *done once the task has finished.
class OrderUploadTest : public test::ReceiptStage {
protected:
    // Stores n sales, numbered from ZV-0001 up.
    static void storeSales(int n)
    {
        // One product line of quantity 1. Every sale is built from the same state, so the sales
        // differ only in their number and time.
        test::PaymentStateLike state;
        state.products = {{test::product(1, "Suv", 300000), Number(1)}};
        for (int i = 0; i < n; ++i) {
            // Each call stores one more sale that the use case counts as unsent.
            PaymentHelper::addToOrders(
                PaymentHelper::getOrder(QDateTime::currentDateTime(), state));
        }
    }
    // The ids as a set, so the order the use case returns them in does not matter.
    static std::set<std::string> unsentIds()
    {
        std::set<std::string> ids;
        for (const OrderModel& order : OrdersUseCase::unsentOrders()) {
            ids.insert(order.externalId);
        }
        return ids;
    }
    // Zero-pads to four digits: 7 gives ZV-0007 and 13 gives ZV-0013. Up to 9999, plain string
    // comparison follows numeric order.
    static std::string number(int n)
    {
        char text[16];
        std::snprintf(text, sizeof text, "ZV-%04d", n);
        return text;
    }
    // Drives one sendUnsentOrders to its end. An exception from the task reaches the caller, which
    // the throwing tests rely on.
    static void upload() { test::runToEnd(OrdersUseCase::sendUnsentOrders()); }

    RecordingBackend backend;
    // Declared after backend, so it is built once backend exists and ends before it. While it
    // lives, the use case's requests go to backend.
    ScopedApiBackend scoped {backend};
};

// Twenty-five sales split as 10, 10 and 5: the second post starts at ZV-0011, and the last ends at
// ZV-0025.
TEST_F(OrderUploadTest, TwentyFiveUnsentOrdersGoOldestFirstInPostsOfTenTenAndFive)
{
    storeSales(25);
    upload();

    ASSERT_EQ(backend.posts.size(), 3u);
    EXPECT_EQ(backend.posts[0].body.size(), 10u);
    EXPECT_EQ(backend.posts[1].body.size(), 10u);
    EXPECT_EQ(backend.posts[2].body.size(), 5u);
    EXPECT_EQ(backend.idsOf(0).front(), number(1));
    EXPECT_EQ(backend.idsOf(1).front(), number(11));
    EXPECT_EQ(backend.idsOf(2).back(), number(25));
    EXPECT_EQ(backend.posts[0].path, OrdersUseCase::uploadPath);
    EXPECT_TRUE(backend.posts[0].body[0].contains("items")) << "the upload form of each order";
    EXPECT_TRUE(unsentIds().empty());
    // The in-progress flag is cleared once the upload ends.
    EXPECT_FALSE(Pref::getBool(PrefKeys::isSendOrdersInProgress));

    upload();
    EXPECT_EQ(backend.posts.size(), 3u) << "an uploaded order is never sent again";
}

// Post 1 is accepted and marks ZV-0001 to ZV-0010. Post 2 is refused, so its ten and the five
// never posted stay unsent: 15 in all.
TEST_F(OrderUploadTest, ARefusedSecondPostLeavesTheFirstTenMarkedAndTheRestUnsentAcrossARestart)
{
    storeSales(25);
    backend.refuseAt = 2;
    upload();

    EXPECT_EQ(backend.posts.size(), 2u) << "the upload stops at the refused post";
    // The checks after this read what storage holds, not what was kept in memory.
    reopen();
    EXPECT_FALSE(Pref::getBool(PrefKeys::isSendOrdersInProgress));
    const auto unsent = unsentIds();
    EXPECT_EQ(unsent.size(), 15u);
    EXPECT_FALSE(unsent.count(number(10)));
    EXPECT_TRUE(unsent.count(number(11)));
    for (const OrderModel& order : NuskBoxes::getOrders().values()) {
        // Because of the zero padding, the string comparison selects exactly ZV-0001 to ZV-0010.
        EXPECT_EQ(order.isUploaded, order.externalId <= number(10)) << order.externalId;
    }

    backend.refuseAt = 0;
    upload();
    // The retry makes posts 3 and 4, of ten and five, starting where the refused post started.
    ASSERT_EQ(backend.posts.size(), 4u);
    EXPECT_EQ(backend.idsOf(2).front(), number(11)) << "the next upload starts again there";
    EXPECT_TRUE(unsentIds().empty());
}

TEST_F(OrderUploadTest, WithNothingUnsentNothingIsPostedAndTheFlagIsCleared)
{
    // With an empty store nothing is posted. The three sales then go in one post, and the third
    // upload finds nothing left.
    upload();
    storeSales(3);
    upload();
    upload();
    EXPECT_EQ(backend.posts.size(), 1u);
    EXPECT_FALSE(Pref::getBool(PrefKeys::isSendOrdersInProgress));
}

TEST_F(OrderUploadTest, ASecondUploadWhileOneRunsReturnsAtOnceAndLaterSalesWait)
{
    // Twelve sales would go as posts of ten and two; the hold stops the first post midway.
    storeSales(12);
    backend.hold = Completion<bool>();
    bool firstDone = false;
    // spawn runs the upload until the held post suspends it. When spawn returns, one post is
    // recorded and the flag is set.
    spawn(markWhenDone(OrdersUseCase::sendUnsentOrders(), &firstDone));
    ASSERT_EQ(backend.posts.size(), 1u);
    EXPECT_TRUE(Pref::getBool(PrefKeys::isSendOrdersInProgress));

    upload(); // returns at once: the first one runs
    EXPECT_EQ(backend.posts.size(), 1u);
    storeSales(1); // ZV-0013, stored during the upload

    // Resetting hold before completing keeps the second post from waiting again.
    Completion<bool> hold = *backend.hold;
    backend.hold.reset();
    hold.complete(true);
    ASSERT_TRUE(test::waitUntil([&] { return firstDone; }, 30000));
    EXPECT_EQ(backend.posts.size(), 2u);
    // The second post carries only ZV-0011 and ZV-0012. ZV-0013, stored after the upload began,
    // stays unsent for the next upload.
    EXPECT_EQ(unsentIds(), std::set<std::string> {number(13)});
    EXPECT_FALSE(Pref::getBool(PrefKeys::isSendOrdersInProgress));
}

TEST_F(OrderUploadTest, AnUploadThatFailsWithoutAReplyClearsTheFlagAndPassesTheError)
{
    // Post 1 of ten is accepted and post 2 of five throws. Five stay unsent, and the exception
    // reaches the caller.
    storeSales(15);
    backend.throwAt = 2;
    EXPECT_THROW(upload(), std::runtime_error);
    EXPECT_FALSE(Pref::getBool(PrefKeys::isSendOrdersInProgress));
    EXPECT_EQ(unsentIds().size(), 5u);

    backend.throwAt = 0;
    failFileWrites(); // the mark of the accepted post cannot be written
    // This time the back office accepts the five, but their marks cannot be written, so the upload
    // throws.
    EXPECT_ANY_THROW(upload());
    allowFileGrowth();
    // After reopening, only what reached disk counts, and the five still read as unsent.
    reopen();
    EXPECT_EQ(unsentIds().size(), 5u) << "nothing marked that was not written";

    // With writes allowed again, the five end marked and the flag cleared.
    upload();
    EXPECT_FALSE(Pref::getBool(PrefKeys::isSendOrdersInProgress));
    EXPECT_TRUE(unsentIds().empty());
}

TEST_F(OrderUploadTest, AnOrderStoredWithoutItsKeyIsMarkedUnderItsOwnEntry)
{
    // An order built from an empty payment state and never stored carries nuskId -1. The test puts
    // it under key 5 by hand.
    OrderModel stray
        = PaymentHelper::getOrder(QDateTime::currentDateTime(), test::PaymentStateLike {});
    ASSERT_EQ(stray.nuskId, -1);
    NuskBoxes::getOrders().put(5, stray);
    upload();
    // The mark must land on key 5, the entry the order was read from, with nuskId set to 5 and no
    // second entry added.
    auto orders = NuskBoxes::getOrders();
    EXPECT_EQ(orders.length(), 1u) << "nothing written under -1";
    EXPECT_TRUE(orders.get(5)->isUploaded);
    EXPECT_EQ(orders.get(5)->nuskId, 5);
}

// The orders box refuses every write: the accepted post's mark cannot be stored.
bool ofOrders(const std::filesystem::path& file, std::span<const std::uint8_t>)
{
    // Returning true makes the write fail with the error in failWith. The bytes are not looked at,
    // so every write to the orders box fails.
    return test::FaultyBoxFiles::ofBox(file, "orders");
}

TEST_F(OrderUploadTest, AnAcceptedPostWhoseMarkIsRefusedIsNeverSentAgainAlsoAfterARestart)
{
    // Runs once for a full disk and once for an input/output error.
    for (const std::errc cause : {std::errc::no_space_on_device, std::errc::io_error}) {
        SCOPED_TRACE(static_cast<int>(cause));
        // Each round starts from a reopened store, an empty orders box and no recorded posts.
        reopen();
        NuskBoxes::getOrders().clear();
        backend.posts.clear();
        storeSales(12);
        std::vector<std::string> stored;
        // The ids in box order. stored[10] and stored[11] are the two left after the first post of
        // ten.
        for (const OrderModel& order : NuskBoxes::getOrders().values()) {
            stored.push_back(order.externalId);
        }
        // Writes under the data folder go through faulty until it is destroyed at the end of the
        // round.
        test::FaultyBoxFiles faulty(dir_ / "data");
        faulty.files->failWith = cause;
        faulty.files->failWrite = ofOrders;
        // Post 1 of ten is accepted, then storing its marks fails and the upload throws.
        EXPECT_ANY_THROW(upload());
        ASSERT_EQ(backend.posts.size(), 1u) << "nothing more is posted while marks fail";
        EXPECT_FALSE(Pref::getBool(PrefKeys::isSendOrdersInProgress));

        EXPECT_ANY_THROW(upload()) << "the mark is tried again and fails again";
        EXPECT_EQ(backend.posts.size(), 1u) << "an accepted order is never sent again";
        reopen(); // a restart, the orders box refusing still
        EXPECT_ANY_THROW(upload());
        EXPECT_EQ(backend.posts.size(), 1u) << "nor after a restart";

        faulty.files->failWrite = {};
        // With writes allowed, only the last two sales are posted. The ten already accepted end
        // marked without a second post.
        upload();
        ASSERT_EQ(backend.posts.size(), 2u) << "the disk mended, the rest goes once";
        EXPECT_EQ(backend.idsOf(1), (std::vector<std::string> {stored[10], stored[11]}));
        EXPECT_TRUE(unsentIds().empty());
        // A restart after success posts and leaves nothing more.
        reopen();
        upload();
        EXPECT_EQ(backend.posts.size(), 2u);
        EXPECT_TRUE(unsentIds().empty());
    }
}

// The disk fills as the first post goes: its answer, whatever it is, cannot be stored. After a
// restart on the freed disk each sale of that post is looked up by its receipt number before
// anything is posted: those the back office has are marked, never posted again; the others go
// once; and a search the back office does not answer posts nothing.
TEST_F(OrderUploadTest, APostWhoseAnswerWasNotStoredIsLookedUpByReceiptNumberNeverPostedBlind)
{
    // accepted decides whether post 1 gets a successful reply; answered decides whether the
    // searches after the restart get one.
    struct Case {
        const char* name;
        bool accepted; // the back office took the first post
        bool answered; // it answers the searches after the restart
    };
    const Case cases[] = {
        {"accepted", true, true},
        {"not accepted", false, true},
        {"searches unanswered", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reopen();
        NuskBoxes::getOrders().clear();
        backend.posts.clear();
        backend.accepted.clear();
        backend.answerSearches = true;
        // refuseAt 1 refuses the very first post of the round.
        backend.refuseAt = c.accepted ? 0 : 1;
        storeSales(12);
        std::vector<std::string> firstPost;
        // The search paths expected for the ten orders of post 1, in upload order; the last two
        // sales are left out.
        for (const OrderModel& order : OrdersUseCase::unsentOrders()) {
            if (firstPost.size() < 10) {
                firstPost.push_back("/orders?external_id=" + order.externalId);
            }
        }
        {
            test::FaultyBoxFiles faulty(dir_ / "data");
            faulty.files->failWith = std::errc::no_space_on_device;
            // The note with the flag lands, then the disk is full.
            int writes = 0;
            // Only the first write under the data folder passes. Everything the upload writes
            // after its note fails, including whatever would record the reply to post 1.
            faulty.files->failWrite = [&](const std::filesystem::path&,
                                          std::span<const std::uint8_t>) { return ++writes > 1; };
            try {
                upload();
            } catch (const std::exception&) {
                // Told or not, what counts is what the next upload does.
            }
            // Post 1 went out whatever its answer, and all twelve still read as unsent.
            ASSERT_EQ(backend.posts.size(), 1u);
            EXPECT_EQ(unsentIds().size(), 12u) << "no answer stored";
        }
        reopen(); // the disk freed, the till started again
        backend.refuseAt = 0;
        backend.answerSearches = c.answered;
        backend.gets.clear();
        upload();
        // When the searches are answered, all ten of post 1 are looked up. When they are not, the
        // lookups stop after the first one, so a single get.
        const std::vector<std::string> searched(
            firstPost.begin(), firstPost.begin() + (c.answered ? 10 : 1));
        EXPECT_EQ(backend.gets, searched) << "looked up before any post";
        // Once searches answer again, the next upload settles post 1 and sends the rest.
        if (!c.answered) {
            EXPECT_EQ(backend.posts.size(), 1u) << "nothing posted blind";
            backend.answerSearches = true;
            upload();
        }
        // Counts how often each id reached the back office. In the accepted case, post 1 brings
        // ten and a later post brings two. Otherwise, post 1 brings none and all twelve are posted
        // again. Either way, each id arrives once.
        std::map<std::string, int> reached;
        for (const auto& post : backend.accepted) {
            for (const Json& order : post.body) {
                ++reached[order.at("external_id").get<std::string>()];
            }
        }
        EXPECT_EQ(reached.size(), 12u);
        for (const auto& [id, times] : reached) {
            EXPECT_EQ(times, 1) << id;
        }
        EXPECT_TRUE(unsentIds().empty());
        EXPECT_TRUE(Pref::getString(PrefKeys::orders_being_posted, "").empty())
            << "the note goes once every sale is marked";
        // After another restart, nothing is left to search for.
        reopen();
        backend.gets.clear();
        upload();
        EXPECT_TRUE(backend.gets.empty()) << "nothing left to look up";
    }
}

TEST_F(OrderUploadTest, AFailedClearOfTheUploadFlagDoesNotStopTheNextUpload)
{
    // Two sales, so one post.
    storeSales(2);
    test::FaultyBoxFiles faulty(dir_ / "data");
    // The second write of the flag is its clear.
    int flagWrites = 0;
    // Returns true, failing the write, only for a prefs-box write whose bytes hold the flag key,
    // and only on the second such write. Because && stops early, writes to other files never raise
    // the count.
    faulty.files->failWrite = [&](const std::filesystem::path& file, auto bytes) {
        return test::FaultyBoxFiles::ofBox(file, "prefs")
            && test::FaultyBoxFiles::holds(bytes, PrefKeys::isSendOrdersInProgress)
            && ++flagWrites == 2;
    };
    try {
        upload();
    } catch (...) {
        // Whether it is reported or not, what counts is the next upload.
    }
    // The post and its marks landed even though the clear of the flag did not.
    ASSERT_EQ(backend.posts.size(), 1u);
    EXPECT_TRUE(unsentIds().empty());

    faulty.files->failWrite = {};
    // The new sale must still go in a post of its own, and the flag must read as cleared
    // afterwards.
    storeSales(1);
    upload();
    EXPECT_EQ(backend.posts.size(), 2u) << "the next sale's upload goes";
    EXPECT_TRUE(unsentIds().empty());
    EXPECT_FALSE(Pref::getBool(PrefKeys::isSendOrdersInProgress));
}

// Start-up, for the flag a stopped program left behind.
class StartupDevice final : public DeviceInfoSource {
public:
    // Fixed device data for startApplication.
    DeviceData read() override { return DeviceData {"TILL", 2, 2048, "Linux", "{0000}"}; }
};

TEST_F(OrderUploadTest, AFlagLeftSetInTheBoxFilesIsClearedAtStartAndTheNextUploadGoes)
{
    storeSales(2);
    // Set the way an interrupted upload would leave it.
    Pref::setBool(PrefKeys::isSendOrdersInProgress, true);
    upload();
    EXPECT_TRUE(backend.posts.empty()) << "a set flag means an upload runs";
    // Closes the store, so start-up works on what the data folder holds, the set flag included.
    store::Nusk().close();

    StartupDevice device;
    // Start-up on the data folder, with the fixed device, clears the flag it finds set.
    auto window = startApplication(StartupOptions {dir_ / "data", &device});
    EXPECT_FALSE(Pref::getBool(PrefKeys::isSendOrdersInProgress));
    upload();
    EXPECT_EQ(backend.posts.size(), 1u);
    EXPECT_TRUE(unsentIds().empty());
    // The window is destroyed and pending events run before the stage's store is opened again.
    window.reset();
    QCoreApplication::processEvents();
    open(); // what the stage closes when it goes
}

} // namespace
} // namespace zorv

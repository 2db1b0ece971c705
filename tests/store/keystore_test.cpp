/*
 * Unit tests for Keystore's counters, transactions and change events, and for IndexableSkipList
 * against a std::map model. The fixture's notifier only queues tasks. drain runs them and hands
 * back the events the watcher collected, so each check sees just the events since the last drain.
 * Transactions are tested through cancelTransaction: a cancelled write or deletion must bring back
 * the earlier value, with an event only when the visible value changes.
 */
#include "store/box/box_base.h"
#include "store/box/keystore.h"
#include "store/util/skip_list.h"
#include "store_test_util.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>

namespace zorv::store {
namespace {

using test::NoBox;

using ::testing::ElementsAre;

// Members initialise in declaration order: box, queue and notifier must exist before store, and
// events before sub registers the watcher.
class KeystoreTest : public ::testing::Test {
protected:
    static FramePtr put(Key k, Value v) { return std::make_shared<Frame>(Frame::valueFrame(k, v)); }
    static FramePtr del(Key k) { return std::make_shared<Frame>(Frame::deletion(k)); }

    std::vector<BoxEvent> drain()
    {
        while (!queue.empty()) {
            auto task = std::move(queue.front());
            queue.pop_front();
            task();
        }
        // Handing the events out also empties the list, so the next drain starts clean.
        return std::exchange(events, {});
    }
    std::optional<Value> valueOf(const Key& k)
    {
        const IndexEntry* e = store.get(k);
        return e ? std::optional<Value>(e->value) : std::nullopt;
    }

    NoBox box;
    std::deque<std::function<void()>> queue;
    ChangeNotifier notifier {[this](std::function<void()> t) { queue.push_back(std::move(t)); }};
    Keystore store {box, notifier};
    std::vector<BoxEvent> events;
    Subscription sub = store.watch([this](const BoxEvent& e) { events.push_back(e); });
};

TEST_F(KeystoreTest, CountsObsoleteFramesAndTracksTheAutomaticKey)
{
    EXPECT_EQ(store.autoIncrement(), 0);
    store.insert(put(41, 1));
    // The automatic key follows the highest integer key: after 41 it is 42. A string key or a
    // lower integer leaves it alone, and 42 only turns into 43 through the key 3 insert.
    EXPECT_EQ(store.autoIncrement(), 42);
    store.insert(put("text", 1));
    store.insert(put(3, 1));
    EXPECT_EQ(store.autoIncrement(), 43);
    EXPECT_EQ(store.deletedEntries(), 0);
    store.insert(put(3, 2));
    store.insert(del(41));
    // Two frames are obsolete: the first value of key 3, replaced, and the value of 41, deleted.
    EXPECT_EQ(store.deletedEntries(), 2);
    drain();
    store.insert(del(999));
    EXPECT_EQ(store.deletedEntries(), 2);
    EXPECT_TRUE(drain().empty()) << "deleting an absent key emits nothing";
    // clear returns the 2 live keys, "text" and 3, and resets both counters to 0.
    EXPECT_EQ(store.clear(), 2U);
    EXPECT_EQ(store.autoIncrement(), 0);
    EXPECT_EQ(store.deletedEntries(), 0);
}

TEST_F(KeystoreTest, TransactionOfOnlyAbsentDeletionsQueuesNothing)
{
    // beginTransaction reports false when the frames would change nothing, and then nothing
    // becomes pending.
    EXPECT_FALSE(store.beginTransaction({del(1), del("x")}));
    EXPECT_FALSE(store.beginTransaction({}));
    EXPECT_EQ(store.pendingTransactions(), 0U);
}

TEST_F(KeystoreTest, CancelOfANewKeyRemovesItWithAnEvent)
{
    ASSERT_TRUE(store.beginTransaction({put(1, "a")}));
    drain();
    store.cancelTransaction();
    EXPECT_FALSE(store.containsKey(1));
    // An event with no value tells watchers the key is gone.
    EXPECT_THAT(drain(), ElementsAre(BoxEvent {1, std::nullopt}));
}

TEST_F(KeystoreTest, CancellingTheOlderOfTwoPendingWritesKeepsTheNewer)
{
    store.insert(put(1, "before"));
    ASSERT_TRUE(store.beginTransaction({put(1, "first")}));
    ASSERT_TRUE(store.beginTransaction({put(1, "second")}));
    drain();
    // Cancelling removes the oldest pending transaction; the newer one still decides the visible
    // value, so nothing changes and no event is emitted.
    store.cancelTransaction(); // the first failed
    EXPECT_EQ(valueOf(1), Value("second"));
    EXPECT_TRUE(drain().empty());
    store.cancelTransaction(); // the second failed too
    EXPECT_EQ(valueOf(1), Value("before"));
    EXPECT_THAT(drain(), ElementsAre(BoxEvent {1, Value("before")}));
}

TEST_F(KeystoreTest, CancelAfterALaterWriteAddedTheSameNewKey)
{
    ASSERT_TRUE(store.beginTransaction({put(7, "first")}));
    ASSERT_TRUE(store.beginTransaction({put(7, "second")}));
    store.cancelTransaction();
    EXPECT_EQ(valueOf(7), Value("second"));
    store.cancelTransaction();
    // The key did not exist before either write.
    EXPECT_FALSE(store.containsKey(7));
}

TEST_F(KeystoreTest, CancelOfADeletionBringsTheValueBack)
{
    store.insert(put("k", "v"));
    ASSERT_TRUE(store.beginTransaction({del("k")}));
    // A pending deletion hides the key at once, before the transaction is cancelled or finished.
    EXPECT_FALSE(store.containsKey("k"));
    drain();
    store.cancelTransaction();
    EXPECT_EQ(valueOf("k"), Value("v"));
    EXPECT_THAT(drain(), ElementsAre(BoxEvent {"k", Value("v")}));
}

struct IntCmp {
    // Three-way compare: negative, zero or positive, as the skip list expects.
    int operator()(int a, int b) const { return a < b ? -1 : (a > b ? 1 : 0); }
};

TEST(IndexableSkipList, BehavesLikeAnOrderedMap)
{
    IndexableSkipList<int, int, IntCmp> list;
    std::map<int, int> model;
    // A fixed seed keeps this check repeatable.
    std::mt19937 random(42);
    int highest = 500;
    for (int step = 0; step < 20000; ++step) {
        // Every other step appends beyond the largest key, as replay does.
        const int key = step % 2 == 0 ? ++highest : static_cast<int>(random() % highest);
        if (random() % 3 == 0) {
            auto removed = list.remove(key);
            auto it = model.find(key);
            // insert and remove return the old value only when the key was present, matching the
            // model's find.
            ASSERT_EQ(removed.has_value(), it != model.end());
            if (it != model.end()) {
                EXPECT_EQ(*removed, it->second);
                model.erase(it);
            }
        } else {
            auto old = list.insert(key, step);
            auto it = model.find(key);
            ASSERT_EQ(old.has_value(), it != model.end());
            model[key] = step;
        }
        ASSERT_EQ(list.length(), model.size());
        ASSERT_GE(list.levelsInUse(), 1);
        // Levels in use must stay between 1 and 12 throughout.
        ASSERT_LE(list.levelsInUse(), 12);
    }
    auto it = list.begin();
    // Iteration must yield the same keys and values as the model, in ascending order, and then
    // end.
    for (const auto& [k, v] : model) {
        ASSERT_TRUE(it);
        EXPECT_EQ(it.key(), k);
        EXPECT_EQ(it.value(), v);
        ++it;
    }
    EXPECT_FALSE(it);
    list.clear();
    EXPECT_EQ(list.length(), 0U);
    // clear drops back to a single level, and lookups find nothing.
    EXPECT_EQ(list.levelsInUse(), 1);
    EXPECT_EQ(list.get(1), nullptr);
}

} // namespace
} // namespace zorv::store

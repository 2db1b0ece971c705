/*
 * Tests the Box API on a StoreFixture root with a faulty file system. Areas covered: persistence
 * across reopenRoot, key order and limits, add's next key, deferred events, closing, typed boxes,
 * rollback of failed writes, sync order, the compaction rule, compacted file layout and compaction
 * failures. Many tests check both the live box and a reopened one, since the file is replayed at
 * open. The fixture's fs records each file call in log and fails the calls set in fail. The tests
 * use this to assert exact I/O order and to inject errors.
 */
#include "store_fixture.h"
#include "store_test_util.h"
#include "utils/platform/compiler_warnings.h"

#include <gmock/gmock.h>

namespace zorv::store {
namespace {

using test::readAll;
using ::testing::ElementsAre;

class BoxTest : public test::StoreFixture { };

// Integer keys get a # prefix so they can be told apart from text keys with the same digits, such
// as #10 and 10.
std::vector<std::string> keyTexts(const std::vector<Key>& keys)
{
    std::vector<std::string> out;
    for (const Key& k : keys) {
        ZORV_GCC12_FALSE_COPY_WARNINGS_OFF
        out.push_back((k.isInt() ? "#" : "") + k.toString());
        ZORV_GCC12_FALSE_COPY_WARNINGS_ON
    }
    return out;
}

// The delete is replayed too: after reopen "lang" is gone and only key 7 is left.
TEST_F(BoxTest, PutIsReadableAtOnceAndAfterRestart)
{
    auto box = openUntyped();
    box.put("lang", "uz");
    EXPECT_EQ(box.get("lang"), Value("uz"));
    box.put(7, IntList {1, 2});
    box.deleteKey("lang");
    reopenRoot();
    auto again = openUntyped();
    EXPECT_FALSE(again.containsKey("lang"));
    EXPECT_EQ(again.get(7), Value(IntList {1, 2}));
    EXPECT_EQ(again.length(), 1U);
}

// Every integer key sorts numerically ahead of all text keys. Text keys compare by UTF-16 code
// units, so "10" (0x31) comes before "B" (0x42), which comes before "a" (0x61).
TEST_F(BoxTest, IntegerKeysComeBeforeTextKeysInUtf16Order)
{
    auto box = openUntyped();
    for (Key k : {Key("a"), Key(10), Key("B"), Key(2), Key("10"), Key("\xF0\x9F\x98\x80"),
             Key("\xEF\xBD\xA1")}) {
        box.put(k, k.toString());
    }
    // U+1F600 is a surrogate pair in UTF-16, so it sorts before U+FF61.
    EXPECT_THAT(keyTexts(box.keys()),
        ElementsAre("#2", "#10", "10", "B", "a", "\xF0\x9F\x98\x80", "\xEF\xBD\xA1"));
    std::vector<std::string> values;
    // values() follow key order. Each value is its key's toString, so int 10 and text "10" both
    // give "10".
    for (const Value& v : box.values()) {
        values.push_back(v.asString());
    }
    EXPECT_THAT(values, ElementsAre("2", "10", "10", "B", "a", "\xF0\x9F\x98\x80", "\xEF\xBD\xA1"));
    // The order is the same after reopen, so it comes from the keys themselves and not from the
    // order of the puts.
    reopenRoot();
    EXPECT_THAT(keyTexts(openUntyped().keys()),
        ElementsAre("#2", "#10", "10", "B", "a", "\xF0\x9F\x98\x80", "\xEF\xBD\xA1"));
}

// An empty putAll and deletes of keys that are absent must make no file call, leave the size
// unchanged and queue no event.
TEST_F(BoxTest, WritesThatChangeNothingWriteNothingAndEmitNothing)
{
    auto box = openUntyped();
    box.put(1, "x");
    // The event of put(1) is delivered before the watch starts, so it is not counted.
    runEvents();
    std::vector<BoxEvent> events;
    auto sub = box.watch([&](const BoxEvent& e) { events.push_back(e); });
    const auto size = std::filesystem::file_size(boxFile());
    fs->log.clear();
    box.putAll({});
    box.deleteAll({5, "nope"});
    box.deleteKey(9);
    EXPECT_EQ(runEvents(), 0U);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(fs->log.empty());
    EXPECT_EQ(std::filesystem::file_size(boxFile()), size);
}

// add returns one more than the largest integer key ever written, not the count. After keys 0 to 4
// it returns 5, and after 41 it returns 42. The text key and the repeated put of 3 change nothing.
TEST_F(BoxTest, AddTakesTheNextIntegerKey)
{
    auto box = openUntyped();
    EXPECT_EQ(box.add("first"), 0);
    for (int k = 0; k < 5; ++k) {
        box.put(k, k);
    }
    EXPECT_EQ(box.add("next"), 5);
    box.put("text", 1);
    box.put(41, 1);
    box.put(3, 1);
    EXPECT_EQ(box.add("after 41"), 42);
    box.deleteKey(42);
    box.deleteKey(41);
    reopenRoot();
    // Deleted keys still count after a restart (their frames are in the file).
    EXPECT_EQ(openUntyped().add("x"), 43);
    // clear returns how many keys it removed: 0 to 4, 5, "text" and 43, eight in all, since 41 and
    // 42 were already deleted.
    EXPECT_EQ(openUntyped().clear(), 8U);
    // After clear the file is empty, so counting starts again at 0.
    EXPECT_EQ(openUntyped().add("after clear"), 0);
}

// Events queue during the calls and are delivered only by runEvents. There is one event per entry,
// in call order, including both entries of one putAll, and a delete carries no value.
TEST_F(BoxTest, EventsArriveAfterTheCallInOrder)
{
    auto box = openUntyped();
    std::vector<BoxEvent> events;
    auto sub = box.watch([&](const BoxEvent& e) { events.push_back(e); });
    box.put(1, "a");
    box.putAll({{2, Value("b")}, {1, Value("c")}});
    box.deleteKey(2);
    EXPECT_TRUE(events.empty());
    runEvents();
    EXPECT_THAT(events,
        ElementsAre(BoxEvent {1, Value("a")}, BoxEvent {2, Value("b")}, BoxEvent {1, Value("c")},
            BoxEvent {2, std::nullopt}));
    events.clear();
    box.put(3, "late");
    // Cancelling before delivery also drops the event already queued for this subscription.
    sub.cancel();
    runEvents();
    EXPECT_TRUE(events.empty());
}

// There is one delete event per key in key order, so int key 5 comes before "a" and "b". A second
// clear removes nothing.
TEST_F(BoxTest, ClearEmptiesTheFileWithOneEventPerKeyInKeyOrder)
{
    auto box = openUntyped();
    box.putAll({{"b", Value(1)}, {5, Value(2)}, {"a", Value(3)}});
    runEvents();
    std::vector<BoxEvent> events;
    auto sub = box.watch([&](const BoxEvent& e) { events.push_back(e); });
    EXPECT_EQ(box.clear(), 3U);
    EXPECT_EQ(box.clear(), 0U);
    EXPECT_EQ(std::filesystem::file_size(boxFile()), 0U);
    runEvents();
    EXPECT_THAT(events,
        ElementsAre(BoxEvent {5, std::nullopt}, BoxEvent {"a", std::nullopt},
            BoxEvent {"b", std::nullopt}));
    EXPECT_EQ(box.add(1), 0);
}

// close can be called twice. After it every other entry point, including the lazy ones, throws the
// same message, and the lock file is gone.
TEST_F(BoxTest, ClosedBoxRefusesEverythingButClose)
{
    auto box = openUntyped();
    box.close();
    box.close();
    EXPECT_FALSE(root->isBoxOpen("box"));
    const std::function<void()> calls[] = {
        [&] { (void)box.get(1); },
        [&] { box.put(1, 1); },
        [&] { (void)box.length(); },
        [&] { (void)box.add(1); },
        [&] { box.deleteAll({1}); },
        [&] { (void)box.clear(); },
        [&] { box.compact(); },
        [&] { auto s = box.watch({}); },
        [&] { (void)box.values(); },
        [&] { box.listenable()->addListener([] {}); },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const NuskError& e) {
            EXPECT_STREQ(e.what(), "NuskError: Box has already been closed.");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder() / "box.lock"));
}

// These keys are refused: -1, 2^32, a 256-character text and the one-byte text 0xFF. None of them
// leaves an entry or an event behind.
TEST_F(BoxTest, KeysOutsideTheLimitsAreRefusedAndChangeNothing)
{
    auto box = openUntyped();
    const Key bad[] = {Key(-1), Key(std::int64_t {4294967296}), Key(std::string(256, 'x')),
        Key(std::string("\xFF"))};
    for (const Key& k : bad) {
        SCOPED_TRACE(k.toString());
        EXPECT_THROW(box.put(k, 1), NuskError);
    }
    EXPECT_EQ(box.length(), 0U);
    EXPECT_EQ(runEvents(), 0U);
    // 2^32 − 1 is accepted and survives a reopen.
    box.put(std::int64_t {4294967295}, "max");
    reopenRoot();
    EXPECT_EQ(openUntyped().get(std::int64_t {4294967295}), Value("max"));
}

// impl() reaches the untyped put, where a plain text value in an IdName box throws NuskTypeError.
TEST_F(BoxTest, TypedBoxStoresRecordsAndRefusesOtherValues)
{
    auto names = root->openBox<IdName>("names", folder("names"));
    names.put(1, IdName {1, "one"});
    names.putAll({{2, IdName {2, "two"}}, {3, IdName {3, "three"}}});
    EXPECT_EQ(names.get(2)->name, "two");
    EXPECT_EQ(names.values().toList().size(), 3U);
    EXPECT_THROW(names.impl().put(4, Value("text")), NuskTypeError);
    reopenRoot();
    auto again = root->openBox<IdName>("names", folder("names"));
    EXPECT_EQ(again.get(3), (IdName {3, "three"}));
}

// Opening as IdName a file written by an untyped box succeeds and counts its entries. The type
// error comes only when get or toList decodes a value.
TEST_F(BoxTest, UntypedBoxHoldingOtherTypesFailsWhenTheValueIsReached)
{
    root->openBox<Value>("mixed", folder("mixed")).put(1, "text");
    reopenRoot();
    auto typed = root->openBox<IdName>("mixed", folder("mixed"));
    EXPECT_EQ(typed.length(), 1U);
    EXPECT_THROW((void)typed.get(1), NuskTypeError);
    EXPECT_THROW((void)typed.values().toList(), NuskTypeError);
}

// In each case the two-entry putAll fails. The memory changes are taken back and the file is cut
// back to its last good size. The events show the new values, then 2 restored and 3 deleted.
TEST_F(BoxTest, FailedWriteIsTakenBackAndCutAway)
{
    auto box = openUntyped();
    box.put(1, "kept");
    box.put(2, "old");
    runEvents();
    const auto goodSize = std::filesystem::file_size(boxFile());
    std::vector<BoxEvent> events;
    auto sub = box.watch([&](const BoxEvent& e) { events.push_back(e); });

    const struct {
        const char* name;
        test::FaultyFileSystem::Faults faults;
    } cases[] = {
        {"write fails", {.write = 1}},
        {"half written", {.partialWrite = 1}},
        {"sync fails", {.sync = 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        fs->fail = c.faults;
        EXPECT_THROW(box.putAll({{2, Value("new")}, {3, Value("added")}}), std::system_error);
        EXPECT_EQ(box.get(2), Value("old"));
        EXPECT_FALSE(box.containsKey(3));
        EXPECT_EQ(std::filesystem::file_size(boxFile()), goodSize);
        runEvents();
        EXPECT_THAT(events,
            ElementsAre(BoxEvent {2, Value("new")}, BoxEvent {3, Value("added")},
                BoxEvent {2, Value("old")}, BoxEvent {3, std::nullopt}));
    }
    box.put(4, "after");
    reopenRoot();
    auto again = openUntyped();
    // console must stay empty at reopen; front() is read only when it is not empty.
    EXPECT_TRUE(console.empty()) << console.front();
    EXPECT_EQ(again.get(4), Value("after"));
    EXPECT_EQ(again.get(2), Value("old"));
}

// What the box held before the write comes back, whichever of a key's values came last.
TEST_F(BoxTest, AFailedWriteOfAKeyGivenTwiceTakesBothValuesBack)
{
    auto box = openUntyped();
    box.put(1, "old");
    runEvents();
    std::vector<BoxEvent> events;
    auto sub = box.watch([&](const BoxEvent& e) { events.push_back(e); });

    // Only the first write call fails, and the whole four-entry putAll is taken back. Key 1 gets
    // its old value again, and key 2, absent before, is deleted. Each key gets one restore event
    // after the four write events.
    fs->fail.write = 1;
    EXPECT_THROW(box.putAll({{1, Value("first")}, {1, Value("second")}, {2, Value("first")},
                     {2, Value("second")}}),
        std::system_error);
    EXPECT_EQ(box.get(1), Value("old"));
    EXPECT_FALSE(box.containsKey(2));
    EXPECT_EQ(box.length(), 1U);
    runEvents();
    EXPECT_THAT(events,
        ElementsAre(BoxEvent {1, Value("first")}, BoxEvent {1, Value("second")},
            BoxEvent {2, Value("first")}, BoxEvent {2, Value("second")}, BoxEvent {1, Value("old")},
            BoxEvent {2, std::nullopt}));

    reopenRoot();
    auto again = openUntyped();
    EXPECT_EQ(again.get(1), Value("old"));
    EXPECT_FALSE(again.containsKey(2));
}

// The failed truncate leaves the half-written frame in the file. The box then refuses every later
// write, while reads from memory still work.
TEST_F(BoxTest, WriteWhoseCutFailsTooLeavesTheBoxRefusingWrites)
{
    auto box = openUntyped();
    box.put(1, "kept");
    fs->fail.partialWrite = 1;
    fs->fail.truncate = 1;
    EXPECT_THROW(box.put(2, "lost"), std::system_error);
    try {
        box.put(3, "refused");
        FAIL();
    } catch (const NuskError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("refuses writes"));
    }
    EXPECT_EQ(box.get(1), Value("kept"));
    reopenRoot();
    // The half frame is cut at the next open; the good entry survives.
    EXPECT_EQ(openUntyped().get(1), Value("kept"));
    EXPECT_FALSE(openUntyped().containsKey(2));
}

// A single put makes exactly one write and one sync of the box file before returning.
TEST_F(BoxTest, EveryWriteIsSyncedBeforeItReturns)
{
    auto box = openUntyped();
    fs->log.clear();
    box.put(1, "x");
    EXPECT_THAT(fs->log, ElementsAre("write box.nusk", "sync box.nusk"));
}

// These cases fix the edges: 61 deleted compacts with 400 entries but not with 407. 60 deleted
// does not compact with 10 or 0 entries, while 61 with 0 entries does.
TEST(CompactionRule, ThresholdsOfCountAndShare)
{
    const struct {
        std::int64_t entries;
        std::int64_t deleted;
        bool compacts;
    } cases[] = {{400, 61, true}, {407, 61, false}, {10, 60, false}, {0, 60, false}, {0, 61, true},
        {0, 0, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(defaultCompactionStrategy(c.entries, c.deleted), c.compacts)
            << c.entries << " entries, " << c.deleted << " deleted";
    }
}

TEST_F(BoxTest, PutThatSetsOffCompactionLeavesOneFramePerKey)
{
    auto box = openUntyped();
    // 100 puts, then 60 overwrites of keys 0 to 9, leave 60 obsolete frames.
    for (int k = 0; k < 100; ++k) {
        box.put(k, k);
    }
    for (int round = 0; round < 60; ++round) {
        box.put(round % 10, round);
    }
    EXPECT_EQ(box.impl().keystore().deletedEntries(), 60);
    // Sorting by offset gives the frames in their file order.
    auto byOffset = [&box] {
        auto frames = box.impl().keystore().frames();
        std::sort(frames.begin(), frames.end(),
            [](const FramePtr& a, const FramePtr& b) { return a->offset < b->offset; });
        return frames;
    };
    const auto before = byOffset();
    fs->log.clear();
    // Overwriting 99 makes 61 obsolete frames, which sets off compaction.
    box.put(99, "sets it off");
    box.awaitCompaction();
    EXPECT_EQ(box.impl().keystore().deletedEntries(), 0);
    // The compaction file is synced before the rename, the folder after it.
    EXPECT_THAT(fs->log,
        ElementsAre("write box.nusk", "sync box.nusk", "open box.nuskc", "write box.nuskc",
            "sync box.nuskc", "rename box.nuskc", "syncdir box", "open box.nusk"));
    // The current frames, in their old order, back to back from offset 0.
    const auto after = byOffset();
    ASSERT_EQ(after.size(), 100U);
    // The keys keep their old file order, with 99 moved to the end because its frame is the
    // newest.
    std::vector<Key> expectedOrder;
    for (const auto& f : before) {
        if (!(f->key == Key(99))) {
            expectedOrder.push_back(f->key);
        }
    }
    expectedOrder.push_back(99); // rewritten last
    const auto file = readAll(boxFile());
    std::size_t bytes = 0;
    // Each frame must start where the previous one ended and decode from the file to an equal
    // Frame. length is its size in bytes.
    for (std::size_t i = 0; i < after.size(); ++i) {
        const Frame& f = *after[i];
        EXPECT_EQ(f.key, expectedOrder[i]) << i;
        EXPECT_EQ(f.offset, static_cast<std::int64_t>(bytes));
        const auto rest = std::span<const std::uint8_t>(file).subspan(bytes);
        BinaryReader reader(rest, *root);
        auto decoded = reader.readFrame(f.offset);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, f);
        bytes += *f.length;
    }
    // No bytes follow the last frame.
    EXPECT_EQ(file.size(), bytes);
    reopenRoot();
    auto again = openUntyped();
    EXPECT_EQ(again.length(), 100U);
    // Key 9 was last written in round 59, since 59 % 10 is 9.
    EXPECT_EQ(again.get(9), Value(59));
    EXPECT_EQ(again.get(99), Value("sets it off"));
}

// The index keeps one place per key: a key written twice in one write takes
// its last frame's, which is the one a compaction must copy.
TEST_F(BoxTest, AKeyWrittenTwiceInOneWriteKeepsItsLastFrameThroughCompaction)
{
    auto box = openUntyped();
    box.putAll({{Key(1), Value("old")}, {Key("text"), Value("old")}, {Key(2), Value("kept")}});
    // Keys 1 and "text" each get two frames in this one write, and the second of each is the one
    // indexed.
    box.putAll({{Key(1), Value("first")}, {Key("text"), Value("first")}, {Key(1), Value("second")},
        {Key("text"), Value("second")}});
    box.compact();

    const auto file = readAll(boxFile());
    const auto frames = box.impl().keystore().frames();
    ASSERT_EQ(frames.size(), 3U);
    // Every indexed offset must point, in the compacted file, at a frame that decodes equal to the
    // indexed one.
    for (const FramePtr& frame : frames) {
        ASSERT_GE(frame->offset, 0);
        BinaryReader reader(std::span<const std::uint8_t>(file).subspan(frame->offset), *root);
        auto decoded = reader.readFrame(frame->offset);
        ASSERT_TRUE(decoded) << frame->key.toString();
        EXPECT_EQ(*decoded, *frame);
    }
    reopenRoot();
    auto again = openUntyped();
    EXPECT_EQ(again.get(1), Value("second"));
    EXPECT_EQ(again.get("text"), Value("second"));
    EXPECT_EQ(again.get(2), Value("kept"));
}

TEST_F(BoxTest, FailedCompactionKeepsTheWriteAndTheBoxWorking)
{
    // The write's own write and sync come first, then the compaction's.
    // Once the new file has replaced the old one, only the folder's sync failed: a later
    // write compacts again, which syncs the folder again.
    const struct {
        const char* name;
        test::FaultyFileSystem::Faults faults;
        bool compactsAgain;
    } cases[] = {
        {"compaction file write fails", {.write = 2}, false},
        {"compaction file sync fails", {.sync = 2}, false},
        {"rename fails", {.rename = 1}, false},
        {"folder sync fails", {.syncDirectory = 1}, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "box" + std::to_string(n++);
        auto box = root->openBox<Value>(name, folder(name));
        // 60 put and delete pairs on new keys leave obsolete frames and no live entry.
        for (int k = 0; k < 60; ++k) {
            box.put(k, k);
            box.deleteKey(k);
        }
        box.put(1000, "x"); // 60 obsolete frames: one more sets compaction off
        // Cleared so that only this case's compaction error counts.
        compactionErrors.clear();
        fs->fail = c.faults;
        // This overwrite starts a compaction that fails at the injected step, while the write
        // itself is kept.
        box.put(1000, "stored");
        box.awaitCompaction();
        EXPECT_EQ(compactionErrors.size(), 1U);
        EXPECT_EQ(box.get(1000), Value("stored"));
        fs->clearLog();
        box.put(1002, "later");
        box.deleteKey(1002);
        box.awaitCompaction();
        const auto log = fs->logCopy();
        EXPECT_EQ(std::count(log.begin(), log.end(), "rename " + name + ".nuskc"),
            c.compactsAgain ? 1 : 0);
        // The count is still one: the later write either did not compact or compacted without
        // error.
        EXPECT_EQ(compactionErrors.size(), 1U);
        box.put(1003, "last");
        reopenRoot();
        auto again = root->openBox<Value>(name, folder(name));
        EXPECT_EQ(again.get(1000), Value("stored"));
        EXPECT_EQ(again.get(1003), Value("last"));
        // Length 2 means keys 1000 and 1003; 1002 was deleted.
        EXPECT_EQ(again.length(), 2U);
        // No compaction file is left behind in any case.
        EXPECT_FALSE(std::filesystem::exists(folder(name) / (name + ".nuskc")));
    }
}

// The listenable holds one box subscription while it has any listener and calls listeners in the
// order they were added. It drops the subscription when the last listener is removed and takes a
// new one for the next listener.
TEST_F(BoxTest, ListenableHoldsOneSubscriptionForAllListeners)
{
    auto box = openUntyped();
    auto listenable = box.listenable();
    std::vector<std::string> calls;
    auto first = listenable->addListener([&] { calls.push_back("first"); });
    auto second = listenable->addListener([&] { calls.push_back("second"); });
    EXPECT_TRUE(listenable->hasSubscription());
    box.put(1, 1);
    runEvents();
    EXPECT_THAT(calls, ElementsAre("first", "second"));
    listenable->removeListener(first);
    listenable->removeListener(second);
    EXPECT_FALSE(listenable->hasSubscription());
    calls.clear();
    box.put(1, 2);
    runEvents();
    EXPECT_TRUE(calls.empty());
    listenable->addListener([&] { calls.push_back("again"); });
    box.put(1, 3);
    runEvents();
    EXPECT_THAT(calls, ElementsAre("again"));
    EXPECT_NE(box.listenable(), listenable);
}

} // namespace
} // namespace zorv::store

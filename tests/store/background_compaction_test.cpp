#include "store/binary/binary_reader.h"
#include "store_fixture.h"

#include <gmock/gmock.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace zorv::store {
namespace {

using test::readAll;

// Holds the compaction worker at its first write of the compaction file until
// release(), so a test can write to the box while the copy is under way.
class WorkerGate {
public:
    explicit WorkerGate(test::FaultyFileSystem& fs)
    {
        fs.onCall = [this](const std::string& call) {
            if (call != "write box.nuskc" || used_.exchange(true)) {
                return;
            }
            std::unique_lock lock(mutex_);
            held_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_; });
        };
    }
    // Waits (with a generous bound) until the worker stands at the gate.
    bool waitUntilHeld()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [this] { return held_; });
    }
    void release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::atomic<bool> used_ {false};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool released_ = false;
};

class BackgroundCompactionTest : public test::StoreFixture {
protected:
    ~BackgroundCompactionTest() override
    {
        if (gate_) {
            gate_->release(); // never leave a worker waiting
        }
        fs->onCall = {};
    }

    // From now on the worker stops at its first write until the gate is released.
    WorkerGate& holdTheWorker()
    {
        gate_ = std::make_unique<WorkerGate>(*fs);
        return *gate_;
    }

    // 100 keys, 60 of them overwritten: the next overwrite sets a compaction off.
    Box<Value> boxOnTheEdgeOfCompaction()
    {
        auto box = openUntyped();
        for (int k = 0; k < 100; ++k) {
            box.put(k, k);
        }
        for (int round = 0; round < 60; ++round) {
            box.put(round % 10, round);
        }
        return box;
    }

    std::unique_ptr<WorkerGate> gate_;
};

TEST_F(BackgroundCompactionTest, WritesDuringTheCopyAreCarriedOverInOrder)
{
    auto box = boxOnTheEdgeOfCompaction();
    auto& gate = holdTheWorker();
    box.put(99, "sets it off"); // returns while the worker is held at its first write
    ASSERT_TRUE(gate.waitUntilHeld());
    EXPECT_TRUE(box.impl().compactionRunning());

    // Reads come from memory, writes go on appending to the box file.
    EXPECT_EQ(box.get(5), Value(55));
    box.put(5, "during");
    box.put(200, "new during");
    box.deleteKey(7);
    box.put(99, "overwritten during");
    EXPECT_EQ(box.get(5), Value("during"));

    gate.release();
    box.awaitCompaction();
    EXPECT_FALSE(box.impl().compactionRunning());
    EXPECT_TRUE(compactionErrors.empty());
    // The four writes made while copying are still obsolete frames of the new file.
    EXPECT_EQ(box.impl().keystore().deletedEntries(), 3);

    // The in-memory offsets point at the frames in the new file.
    const auto file = readAll(boxFile());
    for (const FramePtr& frame : box.impl().keystore().frames()) {
        ASSERT_GE(frame->offset, 0);
        BinaryReader reader(std::span<const std::uint8_t>(file).subspan(frame->offset), *root);
        auto decoded = reader.readFrame(frame->offset);
        ASSERT_TRUE(decoded) << frame->key.toString();
        EXPECT_EQ(*decoded, *frame);
    }

    box.put(300, "after");
    reopenRoot();
    auto again = openUntyped();
    EXPECT_EQ(again.length(), 101U);
    EXPECT_EQ(again.get(5), Value("during"));
    EXPECT_EQ(again.get(200), Value("new during"));
    EXPECT_FALSE(again.containsKey(7));
    EXPECT_EQ(again.get(99), Value("overwritten during"));
    EXPECT_EQ(again.get(9), Value(59));
    EXPECT_EQ(again.get(300), Value("after"));
    EXPECT_FALSE(std::filesystem::exists(folder() / "box.nuskc"));
}

TEST_F(BackgroundCompactionTest, AFinishedCopyIsSwappedInByTheNextWrite)
{
    auto box = boxOnTheEdgeOfCompaction();
    auto& gate = holdTheWorker();
    box.put(99, "sets it off");
    ASSERT_TRUE(gate.waitUntilHeld());
    gate.release();
    ASSERT_TRUE(test::waitFor([&] { return box.impl().backend().compactionCopied(); }));
    fs->clearLog();
    box.put(1, "next");
    EXPECT_THAT(fs->logCopy(),
        ::testing::ElementsAre(
            "rename box.nuskc", "syncdir box", "open box.nusk", "write box.nusk", "sync box.nusk"));
    EXPECT_FALSE(box.impl().compactionRunning());
    reopenRoot();
    EXPECT_EQ(openUntyped().get(1), Value("next"));
}

TEST_F(BackgroundCompactionTest, TheWorkerPostSwapsTheCopyInWithoutAnotherWrite)
{
    // A post that a worker may call: the tasks wait until the test runs them.
    auto tasks = std::make_shared<std::pair<std::mutex, std::deque<std::function<void()>>>>();
    root->setWorkerPost([tasks](std::function<void()> task) {
        std::lock_guard lock(tasks->first);
        tasks->second.push_back(std::move(task));
    });
    auto box = boxOnTheEdgeOfCompaction();
    auto& gate = holdTheWorker();
    box.put(99, "sets it off");
    ASSERT_TRUE(gate.waitUntilHeld());
    gate.release();
    auto takeTask = [&]() -> std::function<void()> {
        std::lock_guard lock(tasks->first);
        if (tasks->second.empty()) {
            return {};
        }
        auto task = std::move(tasks->second.front());
        tasks->second.pop_front();
        return task;
    };
    std::function<void()> task;
    ASSERT_TRUE(test::waitFor([&] { return static_cast<bool>(task = takeTask()); }));
    task();
    EXPECT_FALSE(box.impl().compactionRunning());
    EXPECT_EQ(box.impl().keystore().deletedEntries(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder() / "box.nuskc"));
}

TEST_F(BackgroundCompactionTest, CloseWaitsForTheCopyAndSwapsItIn)
{
    auto box = boxOnTheEdgeOfCompaction();
    auto& gate = holdTheWorker();
    box.put(99, "sets it off");
    ASSERT_TRUE(gate.waitUntilHeld());
    box.put(42, "during");
    gate.release();
    const auto bytesBefore = readAll(boxFile()).size();
    box.close();
    EXPECT_LT(readAll(boxFile()).size(), bytesBefore);
    EXPECT_FALSE(std::filesystem::exists(folder() / "box.nuskc"));
    reopenRoot();
    auto again = openUntyped();
    EXPECT_EQ(again.length(), 100U);
    EXPECT_EQ(again.get(42), Value("during"));
}

TEST_F(BackgroundCompactionTest, ClearThrowsARunningCopyAway)
{
    auto box = boxOnTheEdgeOfCompaction();
    auto& gate = holdTheWorker();
    box.put(99, "sets it off");
    ASSERT_TRUE(gate.waitUntilHeld());
    gate.release();
    EXPECT_EQ(box.clear(), 100U);
    EXPECT_FALSE(box.impl().compactionRunning());
    EXPECT_FALSE(std::filesystem::exists(folder() / "box.nuskc"));
    box.put(1, "after clear");
    reopenRoot();
    auto again = openUntyped();
    EXPECT_EQ(again.length(), 1U);
    EXPECT_EQ(again.get(1), Value("after clear"));
}

TEST_F(BackgroundCompactionTest, AFailedCopyKeepsTheBoxFileAndIsReported)
{
    auto box = boxOnTheEdgeOfCompaction();
    fs->fail.write = 2; // the write's own, then the worker's first
    box.put(99, "sets it off");
    box.awaitCompaction();
    ASSERT_EQ(compactionErrors.size(), 1U);
    box.put(5, "after the failure");
    EXPECT_THAT(compactionErrors[0], ::testing::HasSubstr("injected write"));
    EXPECT_FALSE(std::filesystem::exists(folder() / "box.nuskc"));
    reopenRoot();
    auto again = openUntyped();
    EXPECT_EQ(again.get(99), Value("sets it off"));
    EXPECT_EQ(again.get(5), Value("after the failure"));
}

} // namespace
} // namespace zorv::store

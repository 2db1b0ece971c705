/*
 * Checks that a box never loses a write it has acknowledged when the writing process dies without
 * warning. A forked child runs writeUntilKilled and sends each finished put's counter over a pipe.
 * The parent keeps the last reported counter per key. The child is then killed, either from
 * outside at a random moment or by itself when FaultyFileSystem's onCall hook sees a chosen
 * compaction step. The parent reopens the box in its own process and checks that each reported key
 * holds that write or a later one, whole and belonging to that key.
 */
#include "faulty_file_system.h"
#include "store/nusk.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <map>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zorv::store {
namespace {

// Keys cycle through 0..69, so each key is rewritten every 70 writes and obsolete frames keep
// piling up for compaction.
constexpr int kKeys = 70;

std::string valueFor(std::uint32_t i)
{
    // The text always starts with the six characters "write ", which is why the tests parse the
    // counter back with substr(6); stoul stops at the first star. The i % 97 stars vary the frame
    // size, e.g. i = 100 gives "write 100***".
    return "write " + std::to_string(i) + std::string(i % 97, '*');
}

// Runs in the child: overwrites kKeys keys round-robin (so compactions run
// again and again) and reports each completed put over the pipe.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& folder, std::uint32_t first,
    int reportFd, std::shared_ptr<FileSystem> files = {})
{
    try {
        NuskImpl root(NuskOptions {.fileSystem = files, .console = [](const std::string&) {}});
        auto box = root.openBox<Value>("crash", folder);
        for (std::uint32_t i = first;; ++i) {
            // Every 13th counter writes two entries in one putAll: the key's text and an integer
            // under one of the keys t0..t6. This lets the kill also land inside a batch.
            if (i % 13 == 0) {
                box.putAll({{Key(i % kKeys), Value(valueFor(i))},
                    {Key("t" + std::to_string(i % 7)), Value(static_cast<std::int64_t>(i))}});
            } else {
                box.put(i % kKeys, valueFor(i));
            }
            // The counter is reported only after the put returned, so a report marks an
            // acknowledged write. A failed report ends the child with 3 and any exception with 2.
            // The parent counts either exit as a failure, because it expects a death by signal.
            if (::write(reportFd, &i, sizeof i) != sizeof i) {
                _exit(3);
            }
        }
    } catch (...) {
        _exit(2);
    }
}

TEST(CrashTest, EveryReportedWriteSurvivesSigkillAtRandomMoments)
{
    zorv::test::TempDir dir;
    const auto folder = dir / "crash";
    std::random_device seedSource;
    const unsigned seed = seedSource();
    // The seed differs each run, and SCOPED_TRACE prints it with any failure so the run can be
    // repeated.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    std::uint32_t next = 0;
    // Shared by all rounds, since every child writes to the same folder and later rounds must
    // still find earlier writes.
    std::map<std::int64_t, std::uint32_t> reported; // key -> last reported write
    constexpr int kRounds = 40;
    long totalReported = 0;
    for (int round = 1; round <= kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            // Each child starts counting at next, above anything an earlier child may have stored.
            writeUntilKilled(folder, next, fds[1]);
        }
        ::close(fds[1]);
        // The kill comes after a random number of reported writes, then a random short while
        // later, so it lands anywhere inside a put or a compaction however fast the machine is.
        const long reportsBeforeKill = static_cast<long>(random() % 40);
        const auto extraWait = std::chrono::microseconds(random() % 3000);
        std::uint32_t last = next;
        bool any = false;
        long reportsThisRound = 0;
        // Reads 4-byte counters until the pipe is empty. It waits up to timeoutMs only for the
        // first one, then switches to 0 so it returns as soon as nothing more is queued. A short
        // read ends it.
        auto drain = [&](int timeoutMs) {
            pollfd p {fds[0], POLLIN, 0};
            while (::poll(&p, 1, timeoutMs) > 0) {
                std::uint32_t i = 0;
                const ssize_t n = ::read(fds[0], &i, sizeof i);
                if (n != sizeof i) {
                    break;
                }
                reported[i % kKeys] = i;
                ++totalReported;
                ++reportsThisRound;
                last = i;
                any = true;
                timeoutMs = 0;
            }
        };
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Waits for the chosen number of reports but gives up after 60 seconds, so a stuck writer
        // fails the round instead of hanging the test.
        while (reportsThisRound < reportsBeforeKill && std::chrono::steady_clock::now() < giveUp) {
            drain(10);
        }
        ASSERT_GE(reportsThisRound, reportsBeforeKill) << "the writer stalled in round " << round;
        const auto killAt = std::chrono::steady_clock::now() + extraWait;
        // Draining while waiting keeps the pipe from filling, which would block the child in write
        // and make the kill always land there.
        while (std::chrono::steady_clock::now() < killAt) {
            drain(0);
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped by itself: " << WEXITSTATUS(status);
        // Counters written before the kill may still sit in the pipe after the child is gone.
        drain(0); // reports already in the pipe
        ::close(fds[0]);
        if (any) {
            // The child may have finished puts after the last one it reported, so the next round
            // starts 1000 counters higher. That keeps new values above any stored one, which the
            // >= check relies on. With no report, next stays put and the child rewrites the same
            // counters with the same texts.
            next = last + 1000; // beyond anything the child may have done unreported
        }

        // A plain root in the parent reads only what the killed child left on disk.
        NuskImpl root(NuskOptions {.console = [](const std::string&) {}});
        auto box = root.openBox<Value>("crash", folder);
        for (const auto& [key, i] : reported) {
            auto v = box.get(key);
            ASSERT_TRUE(v.has_value()) << "key " << key << " lost after round " << round;
            // The box may hold a later write than the last one reported.
            const std::string& text = v->asString();
            const auto stored = static_cast<std::uint32_t>(std::stoul(text.substr(6)));
            // A stored counter above the reported one is allowed: the child may have completed a
            // put it never got to report.
            EXPECT_GE(stored, i) << "key " << key;
            // A key may only hold counters that map to it, e.g. key 30 holds 30, 100, 170.
            EXPECT_EQ(stored % kKeys, static_cast<std::uint32_t>(key));
            // Comparing the whole text catches a torn or mixed-up value, not only a wrong counter.
            EXPECT_EQ(text, valueFor(stored));
        }
        // Closing releases the box before the next round's child opens it.
        root.close();
    }
    // Fewer than about 100 writes in 40 rounds would hardly have reached a compaction.
    EXPECT_GT(totalReported, 100) << "too few writes to have crossed compactions";
}

// The child kills itself at one step of a compaction while its main thread
// goes on writing; whatever was reported before must be there afterwards.
TEST(CrashTest, AKillAtAnyStepOfABackgroundCompactionLosesNoReportedWrite)
{
    // Each entry names a file call in the "op file-name" form that FaultyFileSystem logs, at which
    // the child kills itself.
    const struct {
        const char* step;
        const char* call; // the file call at which the child dies
        int occurrence; // the how-many-th such call, counted from the first compaction
        bool afterRename; // count only calls that come after a rename
    } steps[] = {
        {"while the worker opens the compaction file", "open crash.nuskc", 1, false},
        {"while the worker copies", "write crash.nuskc", 1, false},
        {"before the compaction file is synced", "sync crash.nuskc", 1, false},
        {"before the rename", "rename crash.nuskc", 1, false},
        {"after the rename, before the folder sync", "syncdir crash", 1, false},
        {"after the folder sync, before the box file is reopened", "open crash.nusk", 1, true},
        {"in the second compaction", "write crash.nuskc", 2, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        // A fresh folder and child per step, counting from 0, so no step sees another's files.
        zorv::test::TempDir dir;
        const auto folder = dir / "crash";
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            auto files = std::make_shared<test::FaultyFileSystem>();
            // The counters sit in shared_ptrs captured by value and are atomic, because the hook
            // runs on the compaction worker as well as on the writing thread.
            auto seen = std::make_shared<std::atomic<int>>(0);
            auto renamed = std::make_shared<std::atomic<bool>>(false);
            files->onCall = [step, seen, renamed](const std::string& call) {
                // Any rename sets the flag before the match below is checked.
                if (call.rfind("rename", 0) == 0) {
                    renamed->store(true);
                }
                // Only the occurrence-th matching call kills the child. With afterRename, calls
                // before any rename are not counted, so "open crash.nusk" matches a reopen after a
                // rename and not the box's first open.
                if (call == step.call && (!step.afterRename || renamed->load())
                    && ++*seen == step.occurrence) {
                    ::raise(SIGKILL);
                }
            };
            writeUntilKilled(folder, 0, fds[1], files);
        }
        ::close(fds[1]);
        std::map<std::int64_t, std::uint32_t> reported;
        std::uint32_t i = 0;
        // Reading stops at end of file, which comes only because the parent closed its own write
        // end; otherwise this loop would block after the child's death.
        while (::read(fds[0], &i, sizeof i) == sizeof i) {
            reported[i % kKeys] = i;
        }
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that ended through _exit(2) or _exit(3) fails here.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child did not reach the step";
        ASSERT_FALSE(reported.empty());

        std::vector<std::string> console;
        NuskImpl root(
            NuskOptions {.console = [&](const std::string& line) { console.push_back(line); }});
        auto box = root.openBox<Value>("crash", folder);
        for (const auto& [key, last] : reported) {
            auto v = box.get(key);
            ASSERT_TRUE(v.has_value()) << "key " << key << " lost";
            const auto stored = static_cast<std::uint32_t>(std::stoul(v->asString().substr(6)));
            EXPECT_GE(stored, last) << "key " << key;
            EXPECT_EQ(v->asString(), valueFor(stored));
        }
        // Opening after the crash must not leave the compaction file behind.
        EXPECT_FALSE(std::filesystem::exists(folder / "crash.nuskc"));
        root.close();
    }
}

} // namespace
} // namespace zorv::store

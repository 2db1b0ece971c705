#include "store_fixture.h"
#include "store_test_util.h"

#include <gmock/gmock.h>

#include <sys/wait.h>
#include <unistd.h>

namespace zorv::store {
namespace {

using test::readAll;
using test::writeAll;
using ::testing::ElementsAre;

class RecoveryTest : public test::StoreFixture {
protected:
    // Five frames of five keys "k0".."k4"; returns the file and the frame starts.
    std::pair<std::vector<std::uint8_t>, std::vector<std::size_t>> fiveFrames()
    {
        BinaryWriter w(*root);
        std::vector<std::size_t> starts;
        for (int i = 0; i < 5; ++i) {
            starts.push_back(w.size());
            w.writeFrame(Frame::valueFrame("k" + std::to_string(i), "value " + std::to_string(i)));
        }
        return {std::vector<std::uint8_t>(w.toBytes().begin(), w.toBytes().end()), starts};
    }

    std::vector<std::filesystem::path> sideFiles() const
    {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(folder())) {
            if (e.path().filename().string().rfind("box.nusk.cutoff-", 0) == 0) {
                out.push_back(e.path());
            }
        }
        return out;
    }
};

TEST_F(RecoveryTest, DamagedTailsAreCutAndTheCutBytesKept)
{
    const auto [good, starts] = fiveFrames();
    const struct {
        const char* name;
        std::function<std::vector<std::uint8_t>()> damage;
        std::size_t keptFrames;
        std::size_t cutAt;
    } cases[] = {
        {"last byte lost",
         [&] { return std::vector<std::uint8_t>(good.begin(), good.end() - 1); }, 4, starts[4]},
        {"flipped byte in frame 2 of 5",
         [&] {
             auto b = good;
             b[starts[1] + 6] ^= 0x40;
             return b;
         },
         1, starts[1]},
        {"zero-filled tail",
         [&] {
             auto b = good;
             b.insert(b.end(), 4096, 0);
             return b;
         },
         5, good.size()},
        {"length running past the end",
         [&] {
             auto b = good;
             for (std::uint8_t x : test::hexBytes("FF FF 00 00 01 01 61")) {
                 b.push_back(x);
             }
             return b;
         },
         5, good.size()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root->close();
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        const auto damaged = c.damage();
        writeAll(boxFile(), damaged);
        console.clear();

        auto box = openUntyped();
        EXPECT_THAT(console, ElementsAre("Recovering corrupted box."));
        EXPECT_EQ(box.length(), c.keptFrames);
        EXPECT_EQ(std::filesystem::file_size(boxFile()), c.cutAt);
        const auto sides = sideFiles();
        ASSERT_EQ(sides.size(), 1U);
        EXPECT_EQ(readAll(sides[0]),
                  std::vector<std::uint8_t>(damaged.begin() + static_cast<long>(c.cutAt),
                                            damaged.end()));
        // The next write starts at the cut.
        box.put("new", 1);
        reopenRoot();
        auto again = openUntyped();
        EXPECT_EQ(again.length(), c.keptFrames + 1);
        EXPECT_EQ(again.get("new"), Value(1));
    }
}

TEST_F(RecoveryTest, FilesLargerThanTheReadBufferReplayAcrossItsBorders)
{
    {
        auto box = openUntyped();
        std::vector<std::pair<Key, Value>> many;
        for (int i = 0; i < 3000; ++i) {
            many.emplace_back(i, std::string(997 + i % 13, 'v'));
        }
        box.putAll(std::move(many));
        box.put("huge", std::string(1536 * 1024, 'h')); // larger than the buffer
        box.put("after", "tail");
    }
    root->close();
    const auto whole = readAll(boxFile());
    ASSERT_GT(whole.size(), 4U << 20);
    auto again = openUntyped();
    EXPECT_EQ(again.length(), 3002U);
    EXPECT_EQ(again.get("huge")->asString().size(), 1536U * 1024);
    EXPECT_TRUE(console.empty());
    root->close();

    // A damaged frame far into the file is found after several refills.
    auto damaged = whole;
    damaged[damaged.size() - 3] ^= 0x01;
    writeAll(boxFile(), damaged);
    auto cut = openUntyped();
    EXPECT_EQ(cut.length(), 3001U);
    EXPECT_FALSE(cut.containsKey("after"));
    EXPECT_THAT(console, ElementsAre("Recovering corrupted box."));
}

TEST_F(RecoveryTest, EmptyFileOpensWithoutRecovery)
{
    std::filesystem::create_directories(folder());
    writeAll(boxFile(), {});
    EXPECT_EQ(openUntyped().length(), 0U);
    EXPECT_TRUE(console.empty());
    EXPECT_TRUE(sideFiles().empty());
}

TEST_F(RecoveryTest, LeftOverFilesAreTidiedUnderTheLock)
{
    const auto [good, starts] = fiveFrames();
    const auto compactFile = folder() / "box.nuskc";
    const auto lockFile = folder() / "box.lock";
    const struct {
        const char* name;
        bool boxFile;
        bool compaction;
        bool staleLock;
        std::size_t entries;
        std::vector<std::string> console;
    } cases[] = {
        {"box and compaction file", true, true, false, 5, {}},
        {"only a compaction file", false, true, false, 5, {"Restoring compacted file."}},
        {"stale lock file", true, false, true, 5, {}},
        {"nothing at all", false, false, false, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root->close();
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        if (c.boxFile) {
            writeAll(boxFile(), good);
        }
        if (c.compaction) {
            // A compaction file that differs from the box file, so we see which is used.
            writeAll(compactFile, c.boxFile ? std::vector<std::uint8_t>(good.begin(),
                                                                        good.begin() + 3)
                                            : good);
        }
        if (c.staleLock) {
            writeAll(lockFile, test::hexBytes("01 02 03"));
        }
        console.clear();
        fs->log.clear();
        auto box = openUntyped();
        EXPECT_EQ(box.length(), c.entries);
        EXPECT_EQ(console, c.console);
        EXPECT_FALSE(std::filesystem::exists(compactFile));
        EXPECT_TRUE(std::filesystem::exists(boxFile()));
        EXPECT_EQ(std::filesystem::file_size(lockFile), 0U);
        EXPECT_EQ(fs->log.front(), "lock box.lock");
    }
}

TEST_F(RecoveryTest, FolderIsCreatedWithItsParents)
{
    const auto deep = dir / "a" / "b" / "c";
    auto box = root->openBox<Value>("deep", deep);
    EXPECT_TRUE(std::filesystem::exists(deep / "deep.nusk"));
    EXPECT_TRUE(std::filesystem::exists(deep / "deep.lock"));
    box.put(1, 1);
    // A trailing separator names the same folder.
    root->close();
    EXPECT_EQ(root->openBox<Value>("deep", deep.string() + "/").get(1), Value(1));
}

TEST_F(RecoveryTest, SecondOpenerFailsAtTheLockAndLeavesTheHoldersLockFile)
{
    auto box = openUntyped();
    box.put(1, "held");
    const auto lockFile = folder() / "box.lock";

    // Another process tries to open the same box.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 0;
        try {
            NuskImpl other(NuskOptions{.console = [](const std::string&) {}});
            other.openBox<Value>("box", folder());
            code = 1; // opened: wrong
        } catch (const std::system_error&) {
            code = 0;
        } catch (...) {
            code = 2;
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the second opener got the box";
    EXPECT_TRUE(std::filesystem::exists(lockFile));

    // In this process too, a second root cannot take it.
    NuskImpl other(NuskOptions{.console = [](const std::string&) {}});
    EXPECT_THROW(other.openBox<Value>("box", folder()), std::system_error);
    EXPECT_TRUE(std::filesystem::exists(lockFile));
    box.put(2, "still writable");
    root->close();
    EXPECT_FALSE(std::filesystem::exists(lockFile));
    EXPECT_EQ(other.openBox<Value>("box", folder()).length(), 2U);
}

} // namespace
} // namespace zorv::store

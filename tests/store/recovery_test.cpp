/*
 * Tests that opening a box file recovers from damage. Each case writes chosen bytes as the box
 * file and opens it. It then checks the console message, the entries left, the rewritten or
 * truncated file, the single "box.nusk.cutoff-" side file and the one record in root->repairs().
 * It then writes once more and reopens to show the box is usable. Looped cases reset between runs
 * by closing the root, taking the repairs and recreating the folder, so nothing carries over.
 * Later tests cover leftover compaction and lock files, nested folder creation and exclusive
 * locking across roots and processes.
 */
#include "store_fixture.h"
#include "store_test_util.h"
#include "utils/platform/compiler_warnings.h"

#include <gmock/gmock.h>

#include <sys/wait.h>
#include <unistd.h>

namespace zorv::store {
namespace {

using test::readAll;
using test::writeAll;
using ::testing::ElementsAre;

// Fixture helpers: a known five-frame file with its frame offsets, and a listing of the side files
// that recovery leaves next to the box file.
class RecoveryTest : public test::StoreFixture {
protected:
    // Five frames of five keys "k0".."k4"; returns the file and the frame starts.
    std::pair<std::vector<std::uint8_t>, std::vector<std::size_t>> fiveFrames()
    {
        // The writer uses the root's registry, so these bytes encode frames as the box itself
        // would.
        BinaryWriter w(*root);
        std::vector<std::size_t> starts;
        for (int i = 0; i < 5; ++i) {
            // The offset is taken before each write, so starts[i] is where frame i begins and
            // frame i ends at starts[i + 1], or at the end of the file for the last frame.
            starts.push_back(w.size());
            ZORV_GCC12_FALSE_COPY_WARNINGS_OFF
            w.writeFrame(Frame::valueFrame("k" + std::to_string(i), "value " + std::to_string(i)));
            ZORV_GCC12_FALSE_COPY_WARNINGS_ON
        }
        return {std::vector<std::uint8_t>(w.toBytes().begin(), w.toBytes().end()), starts};
    }

    std::vector<std::filesystem::path> sideFiles() const
    {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(folder())) {
            // rfind with position 0 only matches at the start, so this is a prefix test; any
            // suffix after the prefix is accepted.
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
    // keptFrames is the expected entry count, and cutAt is both the expected box file size after
    // repair and where the side file's bytes begin in the damaged input.
    const struct {
        const char* name;
        std::function<std::vector<std::uint8_t>()> damage;
        std::size_t keptFrames;
        std::size_t cutAt;
    } cases[] = {
        {"last byte lost", [&] { return std::vector<std::uint8_t>(good.begin(), good.end() - 1); },
            4, starts[4]},
        {"tail cut inside frame 3 of 5",
            [&] { return std::vector<std::uint8_t>(good.begin(), good.begin() + starts[2] + 5); },
            2, starts[2]},
        {"flipped byte in the last frame",
            [&] {
                auto b = good;
                // One byte inside the last frame changes, so that frame fails and the cut falls at
                // its start: four kept, file cut to starts[4].
                b[starts[4] + 7] ^= 0x40;
                return b;
            },
            4, starts[4]},
        {"zero-filled tail",
            [&] {
                auto b = good;
                // 4096 zero bytes after five sound frames are not taken for frames; all five stay
                // and the cut falls at good.size().
                b.insert(b.end(), 4096, 0);
                return b;
            },
            5, good.size()},
        {"length running past the end",
            [&] {
                auto b = good;
                // The appended bytes begin with a length far larger than what follows, so they
                // form a torn tail and are cut at good.size().
                for (std::uint8_t x : test::hexBytes("FF FF 00 00 01 01 61")) {
                    b.push_back(x);
                }
                return b;
            },
            5, good.size()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing first releases the box, and takeRepairs empties the list, so the size-1 checks
        // below count only this case's repair.
        root->close();
        root->takeRepairs();
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        const auto damaged = c.damage();
        writeAll(boxFile(), damaged);
        // Cleared after writing the file, so only messages from the open below are compared.
        console.clear();

        auto box = openUntyped();
        EXPECT_THAT(console, ElementsAre("Recovering corrupted box."));
        EXPECT_EQ(box.length(), c.keptFrames);
        // Example: "last byte lost" writes good.size() - 1 bytes, and the file shrinks to
        // starts[4], dropping the torn fifth frame whole.
        EXPECT_EQ(std::filesystem::file_size(boxFile()), c.cutAt);
        const auto sides = sideFiles();
        ASSERT_EQ(sides.size(), 1U);
        // The side file must hold exactly the bytes removed from the damaged file, from cutAt to
        // its end.
        const std::vector<std::uint8_t> cutOff(
            damaged.begin() + static_cast<long>(c.cutAt), damaged.end());
        EXPECT_EQ(readAll(sides[0]), cutOff);
        ASSERT_EQ(root->repairs().size(), 1U);
        const BoxRepair& repair = root->repairs()[0];
        EXPECT_TRUE(repair.tornTail);
        EXPECT_EQ(repair.damaged, (std::vector<DamagedStretch> {{c.cutAt, cutOff.size()}}));
        EXPECT_EQ(repair.recordsKept, c.keptFrames);
        EXPECT_EQ(repair.sideFile, sides[0]);
        // The next write starts at the cut.
        box.put("new", 1);
        // Reopening reads the new frame back from disk, showing it was appended right after the
        // kept frames.
        reopenRoot();
        auto again = openUntyped();
        EXPECT_EQ(again.length(), c.keptFrames + 1);
        EXPECT_EQ(again.get("new"), Value(1));
    }
}

// Damage between sound frames costs only the damaged frames: the replay
// finds the next sound frame and goes on, the damaged bytes go to the side
// file, and the box file is written back without them.
TEST_F(RecoveryTest, DamageBetweenSoundFramesLosesOnlyTheDamagedFrames)
{
    const auto [good, starts] = fiveFrames();
    // Bytes of sound frame i as written; the last frame runs to good.size().
    auto frameBytes = [&](std::size_t i) {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : good.size();
        return std::vector<std::uint8_t>(
            good.begin() + static_cast<long>(starts[i]), good.begin() + static_cast<long>(end));
    };
    // lostFrames are zero-based frame indices, setAside is the count the repair is expected to
    // report, and exact is whether it reports that count as exact.
    const struct {
        const char* name;
        std::function<std::vector<std::uint8_t>()> damage;
        std::vector<std::size_t> lostFrames;
        std::size_t setAside;
        bool exact;
    } cases[] = {
        {"flipped byte in frame 2 of 5",
            [&] {
                auto b = good;
                b[starts[1] + 6] ^= 0x40;
                return b;
            },
            {1}, 1, true},
        {"flipped byte in the length of frame 4 of 5",
            [&] {
                auto b = good;
                // The first byte of a frame is part of its length, so flipping its low bit moves
                // frame 3's claimed end by one; only frame 3 is lost and the count stays exact.
                b[starts[3]] ^= 0x01;
                return b;
            },
            {3}, 1, true},
        {"run of zeros over frames 2 and 3",
            [&] {
                auto b = good;
                // The zeros span the end of frame 1 and the start of frame 2, and the repair is
                // expected to report one frame, not as exact, though two are lost.
                std::fill(b.begin() + static_cast<long>(starts[1] + 3),
                    b.begin() + static_cast<long>(starts[2] + 9), 0);
                return b;
            },
            {1, 2}, 1, false},
        {"frame 1 and frame 3 damaged, and a cut tail",
            [&] {
                // Two damaged frames plus a torn last frame; tornTail is still expected false
                // below, as in every case of this test.
                auto b = good;
                b[starts[0] + 9] ^= 0x01;
                b[starts[2] + 9] ^= 0x01;
                b.resize(good.size() - 2);
                return b;
            },
            {0, 2, 4}, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root->close();
        root->takeRepairs();
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        const auto damaged = c.damage();
        writeAll(boxFile(), damaged);
        console.clear();

        // What stays: the sound frames, back to back in their old order; the
        // damaged bytes, in file order, in the side file.
        std::vector<std::uint8_t> kept;
        std::vector<std::string> keptKeys;
        std::vector<std::uint8_t> setAside;
        // Builds the expected box file from sound frames and the expected side file from damaged
        // bytes. Each lost frame's range is clamped to the damaged size: in the cut case frame 4
        // contributes starts[4] to good.size() - 2.
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const bool lost
                = std::find(c.lostFrames.begin(), c.lostFrames.end(), i) != c.lostFrames.end();
            auto bytes = frameBytes(i);
            if (lost) {
                const std::size_t end = std::min(starts[i] + bytes.size(), damaged.size());
                setAside.insert(setAside.end(), damaged.begin() + static_cast<long>(starts[i]),
                    damaged.begin() + static_cast<long>(end));
            } else {
                kept.insert(kept.end(), bytes.begin(), bytes.end());
                keptKeys.push_back("k" + std::to_string(i));
            }
        }

        auto box = openUntyped();
        EXPECT_THAT(console, ElementsAre("Recovering corrupted box."));
        std::vector<std::string> keys;
        for (const Key& k : box.keys()) {
            keys.push_back(k.asString());
        }
        EXPECT_EQ(keys, keptKeys);
        for (const std::string& k : keptKeys) {
            // Keys "kN" hold "value N", so the digit is taken from the key after its first
            // character.
            EXPECT_EQ(box.get(k), Value("value " + k.substr(1)));
        }
        // The box file is written back as the kept frames with no gap where lost frames were.
        EXPECT_EQ(readAll(boxFile()), kept);
        const auto sides = sideFiles();
        ASSERT_EQ(sides.size(), 1U);
        EXPECT_EQ(readAll(sides[0]), setAside);
        ASSERT_EQ(root->repairs().size(), 1U);
        const BoxRepair& repair = root->repairs()[0];
        EXPECT_FALSE(repair.tornTail);
        EXPECT_EQ(repair.recordsKept, keptKeys.size());
        EXPECT_EQ(repair.recordsSetAside, c.setAside);
        EXPECT_EQ(repair.setAsideExact, c.exact);
        EXPECT_EQ(repair.bytesSetAside, setAside.size());
        EXPECT_TRUE(repair.writeBackError.empty()) << repair.writeBackError;

        // Writes go on after the last frame, and the next open finds no damage.
        box.put("new", 1);
        reopenRoot();
        console.clear();
        auto again = openUntyped();
        // A second open after the write-back finds nothing to repair: no message and no repair
        // record.
        EXPECT_TRUE(console.empty());
        EXPECT_TRUE(root->repairs().empty());
        EXPECT_EQ(again.length(), keptKeys.size() + 1);
        EXPECT_EQ(again.get("new"), Value(1));
        // The earlier side file is kept, and no new one is made.
        EXPECT_EQ(sideFiles().size(), 1U);
    }
}

// A stored text may hold the bytes of a whole frame (a name typed in the back office can).
// When the frame of that text is damaged, its own length says where the next frame starts:
// the frame inside the text is no entry of the box, and the whole damaged frame is set aside.
TEST_F(RecoveryTest, AFrameInsideADamagedTextIsNoEntry)
{
    // A frame whose every byte is ASCII, so that it is a valid part of a UTF-8 text.
    std::vector<std::uint8_t> inner;
    // Tries "admin1", "admin2", … until one frame's bytes are all below 0x80; the loop only ends
    // when such a frame is found.
    for (int i = 1; inner.empty(); ++i) {
        BinaryWriter w(*root);
        w.writeFrame(Frame::valueFrame("admin" + std::to_string(i), true));
        const std::vector<std::uint8_t> bytes(w.toBytes().begin(), w.toBytes().end());
        if (std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b < 0x80; })) {
            inner = bytes;
        }
    }
    // The frame bytes sit inside the text unchanged, between ordinary words.
    const std::string name = "Do'kon " + std::string(inner.begin(), inner.end()) + " nomi";

    const struct {
        const char* name;
        bool textFrameLast;
    } cases[] = {{"the text between two sound frames", false}, {"the text last", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root->close();
        root->takeRepairs();
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());

        BinaryWriter w(*root);
        w.writeFrame(Frame::valueFrame("k0", "value 0"));
        const std::size_t textStart = w.size();
        w.writeFrame(Frame::valueFrame("name", name));
        const std::size_t textEnd = w.size();
        if (!c.textFrameLast) {
            w.writeFrame(Frame::valueFrame("k2", "value 2"));
        }
        const std::vector<std::uint8_t> good(w.toBytes().begin(), w.toBytes().end());
        writeAll(boxFile(), good);
        {
            // Scoped so the sound box is released before close; it shows the undamaged file stores
            // the text intact.
            auto sound = openUntyped();
            ASSERT_EQ(sound.get("name"), Value(name)) << "the text is a sound value";
        }
        root->close();

        auto damaged = good;
        damaged[textStart + 20] ^= 0x01; // inside "Do'kon", before the frame it holds
        writeAll(boxFile(), damaged);
        console.clear();
        auto box = openUntyped();
        EXPECT_THAT(console, ElementsAre("Recovering corrupted box."));
        std::vector<std::string> keys;
        for (const Key& k : box.keys()) {
            keys.push_back(k.asString());
        }
        const std::vector<std::string> kept = {"k0", "k2"};
        // The bool subtracts 0 or 1: with the text last, k2 was never written, so only "k0" is
        // expected.
        EXPECT_EQ(keys, std::vector<std::string>(kept.begin(), kept.end() - c.textFrameLast));

        // Expected box file: the original bytes with just the text frame removed, so the frame
        // held in the text never becomes an entry.
        std::vector<std::uint8_t> left(good.begin(), good.begin() + static_cast<long>(textStart));
        left.insert(left.end(), good.begin() + static_cast<long>(textEnd), good.end());
        EXPECT_EQ(readAll(boxFile()), left);
        const auto sides = sideFiles();
        ASSERT_EQ(sides.size(), 1U);
        EXPECT_EQ(readAll(sides[0]),
            std::vector<std::uint8_t>(damaged.begin() + static_cast<long>(textStart),
                damaged.begin() + static_cast<long>(textEnd)));
        ASSERT_EQ(root->repairs().size(), 1U);
        const BoxRepair& repair = root->repairs()[0];
        // The damaged frame counts as a torn tail only when it is the last frame in the file.
        EXPECT_EQ(repair.tornTail, c.textFrameLast);
        EXPECT_EQ(repair.recordsSetAside, 1U);
        EXPECT_TRUE(repair.setAsideExact);
    }
}

TEST_F(RecoveryTest, KeysHandedOutAfterARepairStayAboveEveryKeyKept)
{
    BinaryWriter w(*root);
    std::vector<std::size_t> starts;
    for (int key = 0; key < 5; ++key) {
        starts.push_back(w.size());
        w.writeFrame(Frame::valueFrame(key, "sale " + std::to_string(key)));
    }
    auto bytes = std::vector<std::uint8_t>(w.toBytes().begin(), w.toBytes().end());
    bytes[starts[2] + 12] ^= 0x08; // the sale under key 2
    std::filesystem::create_directories(folder());
    writeAll(boxFile(), bytes);

    auto box = openUntyped();
    EXPECT_EQ(box.length(), 4U);
    EXPECT_EQ(box.get(4), Value("sale 4"));
    // Four entries remain, yet add returns 5, one above the highest kept key 4, so no kept key is
    // handed out again.
    EXPECT_EQ(box.add("next"), 5);
    reopenRoot();
    // After reopening, the count continues from the stored keys: 6.
    EXPECT_EQ(openUntyped().add("after that"), 6);
}

TEST_F(RecoveryTest, ABoxFileThatCannotBeWrittenBackStillOpensAndIsRepairedAgainNextTime)
{
    const auto [good, starts] = fiveFrames();
    auto damaged = good;
    damaged[starts[2] + 6] ^= 0x40;
    std::filesystem::create_directories(folder());
    writeAll(boxFile(), damaged);

    fs->fail.rename = 1;
    auto box = openUntyped();
    EXPECT_EQ(box.length(), 4U);
    ASSERT_EQ(root->repairs().size(), 1U);
    EXPECT_FALSE(root->repairs()[0].writeBackError.empty());
    // The write-back failed, so the file still holds the damaged bytes, while the open box has
    // four entries and still accepts a write.
    EXPECT_EQ(readAll(boxFile()), damaged);
    box.put("new", 1);

    // The next open meets the same damage, repairs again and now writes back, keeping the entry
    // added before.
    reopenRoot();
    auto again = openUntyped();
    EXPECT_EQ(again.length(), 5U);
    EXPECT_EQ(again.get("new"), Value(1));
    ASSERT_EQ(root->repairs().size(), 1U);
    EXPECT_TRUE(root->repairs()[0].writeBackError.empty());
}

TEST_F(RecoveryTest, FilesLargerThanTheReadBufferReplayAcrossItsBorders)
{
    {
        auto box = openUntyped();
        std::vector<std::pair<Key, Value>> many;
        for (int i = 0; i < 3000; ++i) {
            // Value sizes cycle through 997..1009 bytes, so frame starts fall at irregular offsets
            // relative to buffer refills.
            many.emplace_back(i, std::string(997 + i % 13, 'v'));
        }
        box.putAll(std::move(many));
        box.put("huge", std::string(1536 * 1024, 'h')); // larger than the buffer
        box.put("after", "tail");
    }
    root->close();
    const auto whole = readAll(boxFile());
    // 4U << 20 is 4 MiB.
    ASSERT_GT(whole.size(), 4U << 20);
    auto again = openUntyped();
    // 3000 numbered entries plus "huge" and "after" make 3002.
    EXPECT_EQ(again.length(), 3002U);
    EXPECT_EQ(again.get("huge")->asString().size(), 1536U * 1024);
    EXPECT_TRUE(console.empty());
    root->close();

    // A damaged frame far into the file is found after several refills.
    auto damaged = whole;
    // Three bytes from the end lies inside the last frame, written for "after", so only that entry
    // is cut.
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
    // A zero-byte file holds no frames and no damage, so it opens empty, with no message and no
    // side file.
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
            writeAll(compactFile,
                c.boxFile ? std::vector<std::uint8_t>(good.begin(), good.begin() + 3) : good);
        }
        if (c.staleLock) {
            writeAll(lockFile, test::hexBytes("01 02 03"));
        }
        console.clear();
        // Log cleared so its first entry is the first file operation of this open: the lock is
        // taken before any tidying.
        fs->log.clear();
        auto box = openUntyped();
        // The box file wins over a compaction file when both exist: the 3-byte compaction file is
        // dropped and five entries remain.
        EXPECT_EQ(box.length(), c.entries);
        EXPECT_EQ(console, c.console);
        EXPECT_FALSE(std::filesystem::exists(compactFile));
        EXPECT_TRUE(std::filesystem::exists(boxFile()));
        // In every case the lock file exists and is empty after opening, so a stale lock's bytes
        // are gone.
        EXPECT_EQ(std::filesystem::file_size(lockFile), 0U);
        EXPECT_EQ(fs->log.front(), "lock box.lock");
    }
}

TEST_F(RecoveryTest, FolderIsCreatedWithItsParents)
{
    const auto deep = dir / "a" / "b" / "c";
    // Missing parents a/b/c are created, and the box files are named after the box: deep.nusk and
    // deep.lock.
    auto box = root->openBox<Value>("deep", deep);
    EXPECT_TRUE(std::filesystem::exists(deep / "deep.nusk"));
    EXPECT_TRUE(std::filesystem::exists(deep / "deep.lock"));
    box.put(1, 1);
    // A trailing separator names the same folder.
    root->close();
    // Reopening with "/" appended finds the entry written before, so both paths name one box.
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
    // In the child: exit 0 means the open threw std::system_error as expected, 1 means it opened,
    // and 2 means another exception. _exit skips atexit handlers and stdio flushing in the forked
    // copy.
    if (child == 0) {
        int code = 0;
        try {
            NuskImpl other(NuskOptions {.console = [](const std::string&) {}});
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
    // A failed attempt leaves the holder's lock file in place.
    EXPECT_TRUE(std::filesystem::exists(lockFile));

    // In this process too, a second root cannot take it.
    NuskImpl other(NuskOptions {.console = [](const std::string&) {}});
    // A second root in the same process is refused too, so the lock is not per-process only.
    EXPECT_THROW(other.openBox<Value>("box", folder()), std::system_error);
    EXPECT_TRUE(std::filesystem::exists(lockFile));
    box.put(2, "still writable");
    root->close();
    // Closing the holder removes the lock file, and only then can the other root open the box,
    // seeing both entries.
    EXPECT_FALSE(std::filesystem::exists(lockFile));
    EXPECT_EQ(other.openBox<Value>("box", folder()).length(), 2U);
}

} // namespace
} // namespace zorv::store

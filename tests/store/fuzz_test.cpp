/*
 * Damages a real box file at random and checks that loading it fails only in expected ways.
 * realBoxFile writes a box holding each kind of value, an overwrite and a deletion, and returns
 * its bytes. mutate applies one to four random edits. One test feeds 4000 mutants straight to
 * FrameIoHelper::framesFromBytes with a fresh Keystore and checks the damaged stretches it
 * reports. The other writes 120 mutants as box files and opens them through the root. Both accept
 * only the exception types listed in expectOnlyDocumentedErrors.
 */
#include "store/backend/frame_io.h"
#include "store_fixture.h"
#include "store_test_util.h"

#include <gtest/gtest.h>

#include <random>

namespace zorv::store {
namespace {

using test::NoBox;

// A real box file with every kind of value, overwrites and deletions.
std::vector<std::uint8_t> realBoxFile(NuskImpl& root, const std::filesystem::path& folder)
{
    auto box = root.openBox<Value>("fuzz", folder);
    box.put(0, Value());
    box.put(1, -7);
    box.put("real", 2.5);
    box.put("flag", true);
    box.put("text", "héllo");
    box.put(2, Bytes {1, 2, 3});
    box.put(3, IntList {1, 2, 3});
    box.put(4, DoubleList {0.5});
    box.put(5, BoolList {true, false});
    box.put(6, StringList {"a", "bc"});
    box.put(7, List {Value(1), Value("x"), Value(List {Value()})});
    box.put(8, Map {{Value("k"), Value(1)}, {Value(2), Value(Map {})}});
    box.put(9, Value::record(IdName {7, "A"}));
    box.put(10, Value::record(DateTime {123456000, true}));
    box.put(11, Value::record(DateTimeWithoutTZ(99000)));
    box.put(12, Value::record(BigInt::parse("-98765432109876543210")));
    box.put(13, List {Value::record(IdName {1, "x"}), Value::record(IdName {2, "y"})});
    // Overwriting key 1 and deleting "flag" put an obsolete frame and a deletion frame into the
    // file.
    box.put(1, 8);
    box.deleteKey("flag");
    // Closing first means the file is complete on disk before its bytes are read.
    root.close();
    return test::readAll(folder / "fuzz.nusk");
}

std::vector<std::uint8_t> mutate(std::vector<std::uint8_t> bytes, std::mt19937& random)
{
    // One to four edits; the loop stops early if a cut has emptied the bytes.
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
        const std::size_t at = random() % bytes.size();
        switch (random() % 6) {
        case 0: // flip a bit
            bytes[at] ^= static_cast<std::uint8_t>(1U << (random() % 8));
            break;
        case 1: // random byte
            bytes[at] = static_cast<std::uint8_t>(random());
            break;
        case 2: // cut the tail
            // Keeps only the bytes before at, which may leave nothing when at is 0.
            bytes.resize(at);
            break;
        case 3: // insert bytes
            bytes.insert(bytes.begin() + static_cast<long>(at), 1 + random() % 8,
                static_cast<std::uint8_t>(random()));
            break;
        case 4: // an extreme 32-bit count
            for (int i = 0; i < 4 && at + static_cast<std::size_t>(i) < bytes.size(); ++i) {
                // Each of up to four bytes becomes 0xFF or 0x7F, so a count or length read there
                // is very large.
                bytes[at + static_cast<std::size_t>(i)] = random() % 2 ? 0xFF : 0x7F;
            }
            break;
        default: // duplicate a chunk
        {
            // Copies up to 32 bytes starting at at, clipped at the end (10 bytes with at 8 give at
            // most 2), and inserts them at a random position.
            const std::size_t len = std::min<std::size_t>(bytes.size() - at, 1 + random() % 32);
            std::vector<std::uint8_t> chunk(
                bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + len));
            bytes.insert(bytes.begin() + static_cast<long>(random() % bytes.size()), chunk.begin(),
                chunk.end());
        }
        }
    }
    return bytes;
}

// Only the engine's documented errors may come out of a damaged file.
void expectOnlyDocumentedErrors(const std::function<void()>& run)
{
    try {
        run();
    } catch (const NuskError&) {
    } catch (const NuskTypeError&) {
    } catch (const std::out_of_range&) {
    } catch (const std::invalid_argument&) {
    } catch (const std::exception& e) {
        // Any other std::exception is recorded as a failure and the loop goes on. Exceptions not
        // derived from std::exception are not caught here.
        ADD_FAILURE() << "unexpected error: " << e.what();
    }
}

class FuzzTest : public test::StoreFixture { };

TEST_F(FuzzTest, MutatedBoxFilesReplayWithOnlyDocumentedErrors)
{
    const auto good = realBoxFile(*root, folder("source"));
    const unsigned seed = std::random_device {}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    NoBox box {"fuzz"};
    for (int i = 0; i < 4000; ++i) {
        const auto bytes = mutate(good, random);
        // The post function drops every task, so no change event ever runs during replay.
        ChangeNotifier notifier([](std::function<void()>) {});
        // A fresh keystore per mutant keeps one mutant's entries from hiding another's damage.
        Keystore keystore(box, notifier);
        expectOnlyDocumentedErrors([&] {
            const ReplayResult replayed
                = FrameIoHelper::framesFromBytes(bytes, keystore, *root, "fuzz");
            // The damaged stretches lie in order inside the bytes, apart.
            std::uint64_t previousEnd = 0;
            for (const DamagedStretch& d : replayed.damaged) {
                EXPECT_GT(d.length, 0U);
                // Each stretch must start at or after the previous end, and strictly after it once
                // a stretch ended, so stretches never touch or overlap. Only the first may start
                // at offset 0.
                EXPECT_TRUE(
                    d.offset >= previousEnd && (previousEnd == 0 || d.offset > previousEnd));
                previousEnd = d.end();
            }
            // No stretch may reach past the bytes that were given.
            EXPECT_LE(previousEnd, bytes.size());
            // Rendering each replayed value walks every decoded part, so damage that decoded into
            // a broken value shows up here.
            for (auto it = keystore.begin(); it; ++it) {
                (void)it.value().value.toString();
            }
        });
    }
}

TEST_F(FuzzTest, MutatedBoxFilesOpenOrFailCleanly)
{
    const auto good = realBoxFile(*root, folder("source"));
    makeRoot();
    const unsigned seed = std::random_device {}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int i = 0; i < 120; ++i) {
        const auto bytes = mutate(good, random);
        // Each mutant gets an empty folder, so no lock or compaction file from the previous one is
        // left.
        std::filesystem::remove_all(folder("fuzz"));
        std::filesystem::create_directories(folder("fuzz"));
        test::writeAll(boxFile("fuzz"), bytes);
        expectOnlyDocumentedErrors([&] {
            auto b = root->openBox<Value>("fuzz", folder("fuzz"));
            // Whatever survived can be written to and read back.
            const std::size_t n = b.length();
            const bool had = b.containsKey("after");
            b.put("after", 1);
            root->close();
            auto again = root->openBox<Value>("fuzz", folder("fuzz"));
            EXPECT_EQ(again.length(), n + (had ? 0 : 1));
            EXPECT_EQ(again.get("after"), Value(1));
            root->close();
        });
        // Closing again covers an open that threw, after which no lock file may remain.
        root->close();
        EXPECT_FALSE(std::filesystem::exists(folder("fuzz") / "fuzz.lock"));
    }
}

} // namespace
} // namespace zorv::store

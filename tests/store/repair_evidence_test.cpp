#include "store/backend/frame_io.h"
#include "store/binary/crc32.h"
#include "store_fixture.h"
#include "store_test_util.h"
#include "utils/platform/compiler_warnings.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <random>

namespace zorv::store {
namespace {

using test::NoBox;
using test::readAll;
using test::writeAll;
using ::testing::ElementsAre;

// A box file built frame by frame, with where each frame lies: what a test
// damages, and what it checks the repair against.
struct Layout {
    struct Written {
        Key key;
        std::optional<Value> value; // none: a deletion
        std::size_t start = 0;
        std::size_t end = 0;
    };
    std::vector<std::uint8_t> bytes;
    std::vector<Written> frames;

    std::size_t put(const TypeRegistryImpl& registry, Key key, Value value)
    {
        return append(registry, Frame::valueFrame(key, value), key, value);
    }
    std::size_t remove(const TypeRegistryImpl& registry, Key key)
    {
        return append(registry, Frame::deletion(key), key, std::nullopt);
    }
    const Written& operator[](std::size_t i) const { return frames[i]; }
    std::size_t size() const { return bytes.size(); }

private:
    std::size_t append(
        const TypeRegistryImpl& registry, const Frame& frame, Key key, std::optional<Value> value)
    {
        BinaryWriter w(registry);
        w.writeFrame(frame);
        Written written {std::move(key), std::move(value), bytes.size(), 0};
        bytes.insert(bytes.end(), w.toBytes().begin(), w.toBytes().end());
        written.end = bytes.size();
        frames.push_back(std::move(written));
        return frames.size() - 1;
    }
};

// A whole frame whose every byte is ASCII, so that a text can hold it as it is: the kind of
// name a back office could send. With `leadAtTheEnd`, its last byte instead starts a two-byte
// character, which the text that holds it completes after it.
std::vector<std::uint8_t> asciiFrame(const TypeRegistryImpl& registry, const Key& key,
    const std::string& value, bool leadAtTheEnd = false)
{
    for (int i = 0;; ++i) {
        BinaryWriter w(registry);
        w.writeFrame(Frame::valueFrame(key, value + std::to_string(i)));
        const std::vector<std::uint8_t> bytes(w.toBytes().begin(), w.toBytes().end());
        const auto last = leadAtTheEnd ? bytes.end() - 1 : bytes.end();
        if (std::all_of(bytes.begin(), last, [](std::uint8_t b) { return b < 0x80; })
            && (!leadAtTheEnd || (bytes.back() >= 0xC2 && bytes.back() <= 0xDF))) {
            return bytes;
        }
    }
}

std::string textOf(const std::vector<std::uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

std::string describe(const Key& key)
{
    return (key.isInt() ? "int " : "text ") + key.toString();
}

// What a box holds, key by key, in a form that compares and prints.
using Entries = std::map<std::string, std::string>;

Entries entriesOf(Box<Value>& box)
{
    Entries out;
    for (const Key& key : box.keys()) {
        out[describe(key)] = box.get(key)->typeName() + " " + box.get(key)->toString();
    }
    return out;
}

Entries entriesOf(const Keystore& keystore)
{
    Entries out;
    for (const Key& key : keystore.keys()) {
        const Value& value = keystore.get(key)->value;
        out[describe(key)] = value.typeName() + " " + value.toString();
    }
    return out;
}

// What a sound repair of `damaged` gives, worked out from what was written: a frame is lost
// exactly when the damage changed one of its bytes or the file no longer holds all of them;
// every other frame is applied in file order.
struct Truth {
    Entries entries;
    std::vector<std::size_t> lost;
    std::vector<std::uint8_t> setAside; // the bytes of the lost frames the file still holds
};

Truth truthOf(const Layout& layout, const std::vector<std::uint8_t>& damaged)
{
    Truth truth;
    std::map<std::string, std::string> entries;
    for (std::size_t i = 0; i < layout.frames.size(); ++i) {
        const Layout::Written& f = layout[i];
        const bool whole = damaged.size() >= f.end;
        const bool same = whole
            && std::equal(layout.bytes.begin() + static_cast<long>(f.start),
                layout.bytes.begin() + static_cast<long>(f.end),
                damaged.begin() + static_cast<long>(f.start));
        if (!same) {
            truth.lost.push_back(i);
            const std::size_t end = std::min(f.end, damaged.size());
            if (f.start < end) {
                truth.setAside.insert(truth.setAside.end(),
                    damaged.begin() + static_cast<long>(f.start),
                    damaged.begin() + static_cast<long>(end));
            }
            continue;
        }
        if (f.value) {
            truth.entries[describe(f.key)] = f.value->typeName() + " " + f.value->toString();
        } else {
            truth.entries.erase(describe(f.key));
        }
    }
    return truth;
}

// The count a repair tells holds for what was lost: exact only when it is the number, and
// otherwise a lower bound ("at least").
void expectCountHolds(std::size_t told, bool exact, std::size_t lost)
{
    EXPECT_GE(told, 1U);
    if (exact) {
        EXPECT_EQ(told, lost) << "told as exact";
    } else {
        EXPECT_LE(told, lost) << "told as at least " << told;
    }
}

class RepairEvidenceTest : public test::StoreFixture {
protected:
    std::vector<std::filesystem::path> sideFiles(const std::string& box) const
    {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(folder(box))) {
            if (e.path().filename().string().rfind(box + ".nusk.cutoff-", 0) == 0) {
                out.push_back(e.path());
            }
        }
        return out;
    }

    // Opens `damaged` as the box file of `box` and checks the repair against the truth: what
    // the box holds, the side file, the counts told, and a clean open after it.
    void expectSoundRepair(const std::string& box, const Layout& layout,
        const std::vector<std::uint8_t>& damaged, std::optional<bool> countExact)
    {
        const Truth truth = truthOf(layout, damaged);
        ASSERT_FALSE(truth.lost.empty()) << "the damage changed nothing";
        root->close();
        root->takeRepairs();
        std::filesystem::remove_all(folder(box));
        std::filesystem::create_directories(folder(box));
        writeAll(boxFile(box), damaged);
        console.clear();

        auto opened = openUntyped(box);
        EXPECT_THAT(console, ElementsAre("Recovering corrupted box."));
        EXPECT_EQ(entriesOf(opened), truth.entries);
        const auto sides = sideFiles(box);
        ASSERT_EQ(sides.size(), 1U);
        EXPECT_EQ(test::hexOf(readAll(sides[0])), test::hexOf(truth.setAside));
        ASSERT_EQ(root->repairs().size(), 1U);
        const BoxRepair& repair = root->repairs()[0];
        EXPECT_EQ(repair.recordsKept, truth.entries.size());
        EXPECT_EQ(repair.bytesSetAside, truth.setAside.size());
        expectCountHolds(repair.recordsSetAside, repair.setAsideExact, truth.lost.size());
        if (countExact) {
            EXPECT_EQ(repair.setAsideExact, *countExact);
        }
        EXPECT_TRUE(repair.writeBackError.empty()) << repair.writeBackError;

        reopenRoot();
        console.clear();
        auto again = openUntyped(box);
        EXPECT_TRUE(console.empty());
        EXPECT_TRUE(root->repairs().empty());
        EXPECT_EQ(entriesOf(again), truth.entries);
    }
};

void setLength(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t length)
{
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(length >> (8 * i));
    }
}

std::uint32_t lengthAt(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        length |= std::uint32_t(bytes[at + i]) << (8 * i);
    }
    return length;
}

// Each single damage below once made an entry of a frame hidden in a stored text, or set
// aside frames it never touched, or told a wrong count.
TEST_F(RepairEvidenceTest, AimedDamagesNeitherInventNorLoseRecords)
{
    // The hidden frame would change a record that is kept, and add one.
    const auto hidden = asciiFrame(*root, "k0", "forged ");
    const auto hiddenNew = asciiFrame(*root, "admin", "yes ");
    const std::string name = "Do'kon " + textOf(hidden) + " nomi " + textOf(hiddenNew) + " tugadi";
    const std::size_t hiddenInText = std::string("Do'kon ").size();

    // k0, k1, the text, k2, k3; or with the text last.
    auto withText = [&](bool textLast) {
        Layout l;
        l.put(*root, "k0", "value 0");
        l.put(*root, "k1", "value 1");
        if (textLast) {
            l.put(*root, "k2", "value 2");
            l.put(*root, "k3", "value 3");
        }
        l.put(*root, "name", name);
        if (!textLast) {
            l.put(*root, "k2", "value 2");
            l.put(*root, "k3", "value 3");
        }
        return l;
    };
    // Where the hidden frame starts in the file: after the frame's length, key kind, key
    // ("name"), tag and text count.
    auto hiddenAt = [&](const Layout& l, std::size_t text) {
        return l[text].start + 4 + 1 + 1 + 4 + 1 + 4 + hiddenInText;
    };
    auto fiveRecords = [&] {
        Layout l;
        for (int i = 0; i < 5; ++i) {
            ZORV_GCC12_FALSE_COPY_WARNINGS_OFF
            l.put(*root, "k" + std::to_string(i), "value " + std::to_string(i));
            ZORV_GCC12_FALSE_COPY_WARNINGS_ON
        }
        return l;
    };

    // Text entries, written in this order.
    auto texts = [this](std::vector<std::pair<std::string, std::string>> entries) {
        return [this, entries] {
            Layout l;
            for (const auto& [key, value] : entries) {
                l.put(*root, key, value);
            }
            return l;
        };
    };
    auto fiveIntKeys = [&] {
        Layout l;
        for (int i = 0; i < 5; ++i) {
            l.put(*root, Key(i), Value(static_cast<std::int64_t>(100 + i)));
        }
        return l;
    };
    // Bytes [from, from + mask.size()) of frame `f` XORed with `mask`, as a failing sector or a
    // bad copy leaves a few bytes together; it checks that the length then claims more than the
    // file has.
    auto xored = [&](std::size_t f, std::size_t from, std::vector<std::uint8_t> mask) {
        return [=](const Layout& l) {
            auto b = l.bytes;
            for (std::size_t i = 0; i < mask.size(); ++i) {
                b[l[f].start + from + i] ^= mask[i];
            }
            EXPECT_GT(lengthAt(b, l[f].start), b.size() - l[f].start);
            return b;
        };
    };

    // A last write whose text holds a frame, torn just after it, and whose key makes the bytes
    // before that frame, read with the other key kind, pass for one whole frame: a byte list
    // that ends where the hidden frame starts, after a checksum the text holds. The key's bytes
    // 3 to 7 are the other kind's type tag and count.
    auto otherKindTrap = [&] {
        const auto hidden = asciiFrame(*root, "k0", "forged ");
        const std::string key("pri\x05\x0F\0\0\0", 8);
        for (int i = 1000;; ++i) {
            const std::string before = "Kassa " + std::to_string(i);
            const std::string text = before + "0000" + textOf(hidden) + " tugadi";
            BinaryWriter w(*root);
            w.writeFrame(Frame::valueFrame(key, text));
            std::vector<std::uint8_t> asOther(w.toBytes().begin(), w.toBytes().end());
            // length, kind, key count and key, tag, text count, then the text
            const std::size_t checksumAt = 4 + 1 + 1 + key.size() + 1 + 4 + before.size();
            setLength(asOther, 0, static_cast<std::uint32_t>(checksumAt + 4));
            asOther[4] = 0;
            const std::uint32_t crc = Crc32::compute(asOther, 0, checksumAt);
            std::string checksum(4, ' ');
            for (std::size_t b = 0; b < 4; ++b) {
                checksum[b] = static_cast<char>(crc >> (8 * b));
            }
            if (std::all_of(checksum.begin(), checksum.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
                Layout l;
                l.put(*root, "k0", "value 0");
                l.put(*root, "k1", "value 1");
                l.put(*root, key, before + checksum + textOf(hidden) + " tugadi");
                return std::make_pair(l, l[2].start + checksumAt + 4 + hidden.size());
            }
        }
    };

    struct Case {
        const char* name;
        std::function<Layout()> layout;
        std::function<std::vector<std::uint8_t>(const Layout&)> damage;
        std::optional<bool> countExact;
    };
    const std::vector<Case> cases = {
        {"the text's length made larger than the file", [&] { return withText(false); },
            [&](const Layout& l) {
                auto b = l.bytes;
                setLength(b, l[2].start, static_cast<std::uint32_t>(b.size() + 1000));
                return b;
            },
            true},
        {"the text's length zeroed", [&] { return withText(false); },
            [&](const Layout& l) {
                auto b = l.bytes;
                setLength(b, l[2].start, 0);
                return b;
            },
            true},
        {"the text's length made too short, onto the hidden frame", [&] { return withText(false); },
            [&](const Layout& l) {
                auto b = l.bytes;
                setLength(b, l[2].start, static_cast<std::uint32_t>(hiddenAt(l, 2) - l[2].start));
                return b;
            },
            true},
        {"the text's length overwritten onto the hidden frame, and its key kind too",
            [&] { return withText(false); },
            [&](const Layout& l) {
                auto b = l.bytes;
                setLength(b, l[2].start, static_cast<std::uint32_t>(hiddenAt(l, 2) - l[2].start));
                b[l[2].start + 4] = 0x7F;
                return b;
            },
            std::nullopt},
        {"the last frame's length overwritten onto the hidden frame, and its key kind too",
            [&] { return withText(true); },
            [&](const Layout& l) {
                auto b = l.bytes;
                setLength(b, l[4].start, static_cast<std::uint32_t>(hiddenAt(l, 4) - l[4].start));
                b[l[4].start + 4] = 0x7F;
                return b;
            },
            std::nullopt},
        {"the text's length made too short, into the text before the hidden frame",
            [&] { return withText(false); },
            [&](const Layout& l) {
                auto b = l.bytes;
                setLength(
                    b, l[2].start, static_cast<std::uint32_t>(hiddenAt(l, 2) - 2 - l[2].start));
                return b;
            },
            true},
        {"one bit of the last frame's length flipped, into its text",
            [&] { return withText(true); },
            [&](const Layout& l) {
                auto b = l.bytes;
                const std::uint32_t length = lengthAt(b, l[4].start);
                setLength(b, l[4].start, length & ~std::bit_floor(length));
                const std::size_t leadsTo = l[4].start + lengthAt(b, l[4].start);
                EXPECT_GT(leadsTo, hiddenAt(l, 4) - hiddenInText);
                EXPECT_LT(leadsTo, l[4].end - 4);
                return b;
            },
            true},
        {"a torn last write that ends just after the hidden frame", [&] { return withText(true); },
            [&](const Layout& l) {
                auto b = l.bytes;
                b.resize(hiddenAt(l, 4) + hidden.size());
                return b;
            },
            std::nullopt},
        {"a torn last write that ends just after the second hidden frame",
            [&] { return withText(true); },
            [&](const Layout& l) {
                auto b = l.bytes;
                b.resize(l[4].end - 4 - std::string(" tugadi").size());
                return b;
            },
            std::nullopt},
        {"a torn last write that ends just after a hidden frame, inside a character",
            [&] {
                Layout l;
                l.put(*root, "k0", "value 0");
                l.put(*root, "k1", "value 1");
                l.put(*root, "name",
                    "Do'kon " + textOf(asciiFrame(*root, "k0", "forged ", true)) + "\xA9 nomi");
                return l;
            },
            [&](const Layout& l) {
                auto b = l.bytes;
                b.resize(l[2].end - 4 - std::string("\xA9 nomi").size());
                return b;
            },
            std::nullopt},
        {"a torn last write that ends just after a hidden frame, whose bytes before it read "
         "with the other key kind as one whole frame",
            [&] { return otherKindTrap().first; },
            [&](const Layout& l) {
                auto b = l.bytes;
                b.resize(otherKindTrap().second);
                return b;
            },
            std::nullopt},
        {"zeros from inside the text, after the hidden frame, into the next frame's length",
            [&] { return withText(false); },
            [&](const Layout& l) {
                auto b = l.bytes;
                std::fill(b.begin() + static_cast<long>(hiddenAt(l, 2) + hidden.size() + 1),
                    b.begin() + static_cast<long>(l[3].start + 2), 0);
                return b;
            },
            std::nullopt},
        {"zeros from inside the text into the length of the last frame",
            [&] {
                Layout l;
                l.put(*root, "k0", "value 0");
                l.put(*root, "name", name);
                l.put(*root, "k2", "value 2");
                return l;
            },
            [&](const Layout& l) {
                auto b = l.bytes;
                std::fill(b.begin() + static_cast<long>(hiddenAt(l, 1) + hidden.size() + 2),
                    b.begin() + static_cast<long>(l[2].start + 1), 0);
                return b;
            },
            std::nullopt},
        {"a length that lands exactly on a later frame", fiveRecords,
            [&](const Layout& l) {
                auto b = l.bytes;
                setLength(b, l[1].start, static_cast<std::uint32_t>(l[3].start - l[1].start));
                return b;
            },
            true},
        {"a length that lands exactly on the end of the file", fiveRecords,
            [&](const Layout& l) {
                auto b = l.bytes;
                setLength(b, l[1].start, static_cast<std::uint32_t>(l.size() - l[1].start));
                return b;
            },
            true},
        {"one flipped bit that makes a length land exactly on a later frame",
            [&] {
                // k1 is 26 bytes long and k1 and k2 together 58: bit 5 of k1's length leads
                // to k3.
                Layout l;
                l.put(*root, "k0", "value 0");
                l.put(*root, "k1", std::string(9, 'a'));
                l.put(*root, "k2", std::string(15, 'b'));
                l.put(*root, "k3", "value 3");
                l.put(*root, "k4", "value 4");
                EXPECT_EQ(l[1].end - l[1].start, 26U);
                EXPECT_EQ(l[3].start - l[1].start, 26U + 32U);
                return l;
            },
            [&](const Layout& l) {
                auto b = l.bytes;
                b[l[1].start] ^= 0x20;
                return b;
            },
            true},
        {"the upper bytes of the second frame's length and its key kind XORed", fiveRecords,
            xored(1, 2, {0x5A, 0x2B, 0x77}), true},
        {"the upper bytes of the second frame's length and its key kind XORed, integer keys",
            fiveIntKeys, xored(1, 2, {0x74, 0x2B, 0x40}), true},
        {"the upper bytes of the second frame's length XORed and its text key kind made the "
         "integer kind",
            fiveRecords, xored(1, 2, {0x01, 0x80, 0x01}), true},
        {"the upper bytes of the text's length and its key kind XORed, the hidden frames after "
         "them",
            [&] { return withText(false); }, xored(2, 2, {0x5A, 0x2B, 0x77}), true},
        {"the upper bytes of the last frame's length and its key kind XORed, the hidden frames "
         "after them",
            [&] { return withText(true); }, xored(4, 2, {0x5A, 0x2B, 0x77}), true},
        {"the upper bytes of the fourth frame's length XORed, its integer key kind made the text "
         "kind and its key made a count that runs past the end",
            fiveIntKeys, xored(3, 2, {0x74, 0x2B, 0x01, 0x7C}), std::nullopt},
        {"the upper bytes of the second frame's length XORed, its text key kind made the integer "
         "kind and its key damaged: the rest reads as a list longer than the frame claims",
            texts({{"k0", "value 0"}, {"k1", "safauhescc"}, {"k2", "value 2"}, {"k3", "value 3"}}),
            xored(1, 2, {0xDD, 0x45, 0x01, 0xA1}), std::nullopt},
        {"the upper bytes of the second frame's length, its key kind and its key XORed",
            fiveRecords, xored(1, 2, {0x5A, 0x2B, 0x77, 0x33, 0x10}), std::nullopt},
        {"the upper bytes of the text's length, its key kind and its key XORed, the hidden "
         "frames after them",
            [&] { return withText(false); }, xored(2, 2, {0x5A, 0x2B, 0x77, 0x33, 0x10}),
            std::nullopt},
        {"zeros over the last two frames, which held newer values of two keys",
            texts({{"lang", "uz"}, {"token", "old token"}, {"shift", "open"}, {"lang", "ru"},
                {"token", "new token"}}),
            [&](const Layout& l) {
                auto b = l.bytes;
                std::fill(b.begin() + static_cast<long>(l[3].start), b.end(), 0);
                return b;
            },
            std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Layout layout = c.layout();
        expectSoundRepair("box", layout, c.damage(layout), c.countExact);
    }
}

// The till's preferences are one untyped box of texts; a preference may hold a text from
// outside. A power cut in the write of such a text must not let a frame inside it change
// the token the till signs its requests with.
TEST_F(RepairEvidenceTest, ATornPreferenceWriteCannotSetTheTokenHiddenInItsText)
{
    const auto forged = asciiFrame(*root, "current_token_for_headers", "forged-token-");
    Layout layout;
    layout.put(*root, "current_token_for_headers", "the real token");
    layout.put(*root, "language", "uz");
    const std::size_t note
        = layout.put(*root, "printer_location", "Kassa " + textOf(forged) + " 2");
    const std::size_t hiddenAt = layout[note].start + 4 + 1 + 1
        + std::string("printer_location").size() + 1 + 4 + std::string("Kassa ").size();
    for (const std::size_t cut :
        {hiddenAt + forged.size(), hiddenAt + forged.size() + 1, hiddenAt + forged.size() - 1}) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        auto damaged = layout.bytes;
        damaged.resize(cut);
        expectSoundRepair("prefs", layout, damaged, std::nullopt);
        auto prefs = openUntyped("prefs");
        EXPECT_EQ(prefs.get("current_token_for_headers"), Value("the real token"));
        EXPECT_FALSE(prefs.containsKey("printer_location"));
    }
}

// One random single damage to a box file whose texts and byte arrays hold whole frames:
// the kinds a disk or a power cut deals.
struct RandomCase {
    Layout layout;
    std::vector<std::uint8_t> damaged;
    std::string what;
};

class RandomBoxes {
public:
    RandomBoxes(const TypeRegistryImpl& registry, unsigned seed)
        : registry_(registry)
        , random_(seed)
    {
        // Frames that would change, add or remove entries were they taken for entries.
        for (const Key& key : keys_) {
            asciiFrames_.push_back(asciiFrame(registry, key, "forged "));
            BinaryWriter w(registry);
            w.writeFrame(Frame::valueFrame(key, Value(IntList {7, 8})));
            binaryFrames_.emplace_back(w.toBytes().begin(), w.toBytes().end());
        }
    }

    RandomCase next()
    {
        for (;;) {
            RandomCase c;
            c.layout = layout();
            c.damaged = damage(c.layout, c.what);
            if (c.damaged != c.layout.bytes && !truncatedAtAFrameStart(c)) {
                return c;
            }
        }
    }

private:
    std::size_t below(std::size_t n) { return n == 0 ? 0 : random_() % n; }

    std::string letters(std::size_t most)
    {
        std::string out(below(most + 1), ' ');
        for (char& ch : out) {
            ch = static_cast<char>('a' + below(26));
        }
        return out;
    }

    // A text of letters and whole frames: up to two, side by side or apart, maybe at its end.
    std::string textWithFrames()
    {
        std::string text = letters(12);
        const std::size_t frames = 1 + below(2);
        for (std::size_t i = 0; i < frames; ++i) {
            text += textOf(asciiFrames_[below(asciiFrames_.size())]);
            if (below(2) == 0) {
                text += letters(12);
            }
        }
        return text;
    }

    Value value()
    {
        switch (below(6)) {
        case 0:
        case 1:
            return Value(textWithFrames());
        case 2: {
            Bytes bytes(below(8), 0x5A);
            const auto& frame = binaryFrames_[below(binaryFrames_.size())];
            bytes.insert(bytes.end(), frame.begin(), frame.end());
            bytes.resize(bytes.size() + below(8), 0xA5);
            return Value(bytes);
        }
        case 3:
            return Value(StringList {letters(6), textWithFrames()});
        case 4:
            return Value(static_cast<std::int64_t>(below(1000)));
        default:
            return Value(letters(30));
        }
    }

    Layout layout()
    {
        Layout l;
        const std::size_t frames = 4 + below(8);
        for (std::size_t i = 0; i < frames; ++i) {
            const Key& key = keys_[below(keys_.size())];
            if (below(8) == 0) {
                l.remove(registry_, key);
            } else {
                l.put(registry_, key, value());
            }
        }
        return l;
    }

    // Where inside frame `f` a whole frame lies, if one does.
    std::optional<std::size_t> hiddenIn(const Layout& l, std::size_t f) const
    {
        const auto from = l.bytes.begin() + static_cast<long>(l[f].start + 5);
        const auto to = l.bytes.begin() + static_cast<long>(l[f].end);
        for (const auto* frames : {&asciiFrames_, &binaryFrames_}) {
            for (const auto& frame : *frames) {
                const auto at = std::search(from, to, frame.begin(), frame.end());
                if (at != to) {
                    return static_cast<std::size_t>(at - l.bytes.begin());
                }
            }
        }
        return std::nullopt;
    }

    std::vector<std::uint8_t> damage(Layout& l, std::string& what)
    {
        auto b = l.bytes;
        const std::size_t f = below(l.frames.size());
        switch (below(7)) {
        case 0: {
            const std::size_t at = below(b.size());
            const int bit = static_cast<int>(below(8));
            b[at] ^= static_cast<std::uint8_t>(1U << bit);
            what = "bit " + std::to_string(bit) + " of byte " + std::to_string(at) + " flipped";
            break;
        }
        case 1: {
            const std::size_t at = below(b.size());
            const std::size_t n = std::min(1 + below(48), b.size() - at);
            std::fill(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n), 0);
            what = std::to_string(n) + " zeros from byte " + std::to_string(at);
            break;
        }
        case 2: {
            const std::size_t at = 1 + below(b.size() - 1);
            b.resize(at);
            what = "cut at byte " + std::to_string(at);
            break;
        }
        case 3: {
            // A last write torn by a power cut: cut short, often just after a frame its text
            // holds, or with the file system's zeros over its end.
            const std::size_t torn = l.put(registry_, keys_[below(keys_.size())], textWithFrames());
            b = l.bytes;
            const std::size_t start = l[torn].start;
            const std::size_t length = l[torn].end - start;
            const std::optional<std::size_t> hidden = hiddenIn(l, torn);
            if (below(3) == 0) {
                const std::size_t kept = 1 + below(length - 1);
                std::fill(b.begin() + static_cast<long>(start + kept), b.end(), 0);
                what = "torn write of " + std::to_string(length) + " bytes, zeros after "
                    + std::to_string(kept);
            } else {
                std::size_t cut = start + 1 + below(length - 1);
                if (hidden && below(2) == 0) {
                    const std::size_t end = *hidden + lengthAt(b, *hidden);
                    cut = end < l[torn].end ? end : cut;
                }
                b.resize(cut);
                what = "torn write of " + std::to_string(length) + " bytes, cut after "
                    + std::to_string(cut - start);
            }
            break;
        }
        case 4: {
            const std::size_t start = l[f].start;
            const std::size_t length = l[f].end - start;
            std::uint64_t to = 0;
            switch (below(8)) {
            case 0:
                to = 0;
                break;
            case 1:
                to = 1 + below(7);
                break;
            case 2:
                to = 8 + below(length - 8);
                break;
            case 3:
                to = hiddenIn(l, f) ? *hiddenIn(l, f) - start : 8 + below(length - 8);
                break;
            case 4: {
                const std::size_t later = f + 1 + below(l.frames.size() - f);
                to = (later < l.frames.size() ? l[later].start : b.size()) - start;
                break;
            }
            case 5:
                to = b.size() - start;
                break;
            case 6:
                to = b.size() - start + 1 + below(100000);
                break;
            default:
                to = random_();
                break;
            }
            setLength(b, start, static_cast<std::uint32_t>(to));
            what = "length of frame " + std::to_string(f) + " set to " + std::to_string(to);
            break;
        }
        case 5: {
            // Bytes from the upper bytes of a frame's length on XORed together, as a failing
            // sector or a bad copy leaves them: the length claims far more than the file has,
            // and the key kind, maybe the key, is damaged too.
            const std::size_t n = 2 + below(4);
            for (std::size_t i = 0; i < n; ++i) {
                b[l[f].start + 2 + i] ^= static_cast<std::uint8_t>(1 + below(255));
            }
            what = "bytes 2 to " + std::to_string(1 + n) + " of frame " + std::to_string(f)
                + " XORed";
            break;
        }
        default: {
            const std::size_t bit = below(32);
            b[l[f].start + bit / 8] ^= static_cast<std::uint8_t>(1U << (bit % 8));
            what = "bit " + std::to_string(bit) + " of frame " + std::to_string(f)
                + "'s length flipped";
            break;
        }
        }
        return b;
    }

    // A file cut where a frame starts reads as a sound, shorter box: no repair can see it.
    static bool truncatedAtAFrameStart(const RandomCase& c)
    {
        return c.damaged.size() < c.layout.size()
            && std::any_of(
                c.layout.frames.begin(), c.layout.frames.end(), [&](const Layout::Written& f) {
                    return f.start == c.damaged.size()
                        && std::equal(c.damaged.begin(), c.damaged.end(), c.layout.bytes.begin());
                });
    }

    const TypeRegistryImpl& registry_;
    std::mt19937 random_;
    const std::vector<Key> keys_ = {"k0", "k1", "k2", "token", Key(0), Key(1), Key(2)};
    std::vector<std::vector<std::uint8_t>> asciiFrames_;
    std::vector<std::vector<std::uint8_t>> binaryFrames_;
};

// Single damages drawn from a fixed seed: every repair keeps exactly the frames the damage
// did not touch, sets aside exactly the bytes of those it touched, and tells a count that
// holds. Every sixteenth case is opened as a box too, side file and all.
TEST_F(RepairEvidenceTest, SeededSingleDamagesNeitherInventNorLoseRecords)
{
    RandomBoxes boxes(*root, 20261216U);
    NoBox box {"random"};
    for (int i = 0; i < 1040; ++i) {
        const RandomCase c = boxes.next();
        SCOPED_TRACE("case " + std::to_string(i) + ": " + c.what);
        const Truth truth = truthOf(c.layout, c.damaged);
        ChangeNotifier notifier([](std::function<void()>) {});
        Keystore keystore(box, notifier);
        const ReplayResult replayed
            = FrameIoHelper::framesFromBytes(c.damaged, keystore, *root, "random");
        EXPECT_EQ(entriesOf(keystore), truth.entries);
        const std::uint64_t from = c.layout[truth.lost.front()].start;
        EXPECT_EQ(replayed.damaged, (std::vector<DamagedStretch> {{from, truth.setAside.size()}}));
        expectCountHolds(replayed.framesSetAside, replayed.setAsideExact, truth.lost.size());
        if (i % 16 == 0) {
            expectSoundRepair("box", c.layout, c.damaged, std::nullopt);
        }
        if (HasFailure()) {
            break;
        }
    }
}

} // namespace
} // namespace zorv::store

/*
 * Tests for the root that opens, finds and closes boxes by name. Names are lower-cased before any
 * lookup or file name is made, so different spellings reach one box. A box asked for under another
 * record type, or a name never opened, is refused with a NuskError whose exact text is fixed here.
 * Closing the root closes every box and deletes its lock file. A failed open leaves the box file
 * unchanged, writes nothing to the console and holds no lock.
 */
#include "store_fixture.h"
#include "store_test_util.h"

#include <gmock/gmock.h>

namespace zorv::store {
namespace {

using test::errorOf;

class NuskRootTest : public test::StoreFixture { };

TEST_F(NuskRootTest, NamesAreLowerCasedEverywhere)
{
    auto orders = root->openBox<IdName>("Orders", folder("orders"));
    orders.put(1, IdName {1, "a"});
    auto same = root->box<IdName>("orders");
    EXPECT_EQ(same.implPtr(), orders.implPtr());
    // A name already open returns that box as is, even when another folder is given.
    EXPECT_EQ(root->openBox<IdName>("ORDERS", folder("elsewhere")).implPtr(), orders.implPtr());
    EXPECT_TRUE(root->isBoxOpen("oRdErS"));
    EXPECT_TRUE(std::filesystem::exists(folder("orders") / "orders.nusk"));
    // The lock file exists only while the box is open.
    EXPECT_TRUE(std::filesystem::exists(folder("orders") / "orders.lock"));
}

TEST_F(NuskRootTest, NamesAreLowerCasedAsUnicodeText)
{
    const struct {
        const char* opened;
        const char* asked;
        const char* file;
    } cases[] = {
        {"\xC3\x84pfel", "\xC3\xA4PFEL", "\xC3\xA4pfel.nusk"}, // Äpfel
        {"\xD0\x94\xD0\x9E\xD0\xA0", "\xD0\xB4\xD0\xBE\xD1\x80",
            "\xD0\xB4\xD0\xBE\xD1\x80.nusk"}, // ДОР
        {"\xCE\xA3\xCE\x9F", "\xCF\x83\xCE\xBF", "\xCF\x83\xCE\xBF.nusk"}, // ΣΟ
        {"O\xCA\xBBZBEK", "o\xCA\xBBzbek", "o\xCA\xBBzbek.nusk"}, // Oʻ stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        // Each case opens under one spelling and asks under another. Both must reach the same box,
        // and the file takes the lowered name in that folder.
        auto box = root->openBox<IdName>(c.opened, folder(c.asked));
        EXPECT_EQ(root->box<IdName>(c.asked).implPtr(), box.implPtr());
        EXPECT_TRUE(std::filesystem::exists(folder(c.asked) / c.file));
    }
    // A name that is not valid UTF-8 is refused with a NuskError, even by a mere query.
    EXPECT_EQ(errorOf([&] { (void)root->isBoxOpen("\xC3\x28"); }),
        "NuskError: Malformed UTF-8 in a box name.");
}

TEST_F(NuskRootTest, WrongRecordTypeOrUnknownNameIsRefused)
{
    root->openBox<IdName>("names", folder("names"));
    root->openBox<Value>("prefs", folder("prefs"));
    EXPECT_EQ(errorOf([&] { root->box<Printer>("names"); }),
        "NuskError: The box \"names\" is already open and of type Box<IdName>.");
    EXPECT_EQ(errorOf([&] { root->openBox<Value>("Names", folder("names")); }),
        "NuskError: The box \"names\" is already open and of type Box<IdName>.");
    // An untyped Value box is reported as Box<dynamic>.
    EXPECT_EQ(errorOf([&] { root->box<IdName>("prefs"); }),
        "NuskError: The box \"prefs\" is already open and of type Box<dynamic>.");
    EXPECT_EQ(errorOf([&] { root->box<IdName>("never"); }),
        "NuskError: Box not found. Did you forget to call Nusk.openBox()?");
}

TEST_F(NuskRootTest, CloseClosesEveryBoxAndReleasesTheLocks)
{
    auto a = root->openBox<Value>("a", folder("a"));
    auto b = root->openBox<Value>("b", folder("b"));
    root->close();
    EXPECT_FALSE(root->isBoxOpen("a"));
    EXPECT_FALSE(root->isBoxOpen("b"));
    EXPECT_FALSE(a.isOpen());
    EXPECT_FALSE(std::filesystem::exists(folder("a") / "a.lock"));
    EXPECT_EQ(errorOf([&] { root->box<Value>("a"); }),
        "NuskError: Box not found. Did you forget to call Nusk.openBox()?");
    // A closed name opens again as a new box.
    EXPECT_NE(root->openBox<Value>("a", folder("a")).implPtr(), a.implPtr());
}

TEST_F(NuskRootTest, UndecodableFrameFailsTheOpenNamingBoxFileAndOffset)
{
    {
        auto box = root->openBox<IdName>("names", folder("names"));
        box.put(1, IdName {1, "one"});
        box.put(2, IdName {2, "two"});
    }
    root->close();
    const auto before = test::readAll(boxFile("names"));
    // A new root without the record's adapter cannot decode the frames.
    NuskOptions options;
    options.console = [this](const std::string& line) { console.push_back(line); };
    NuskImpl bare(options);
    const std::string error = errorOf([&] { bare.openBox<IdName>("names", folder("names")); });
    EXPECT_THAT(error, ::testing::HasSubstr("Box \"names\""));
    EXPECT_THAT(error, ::testing::HasSubstr(boxFile("names").string()));
    // Offset 0: the very first frame already fails.
    EXPECT_THAT(error, ::testing::HasSubstr("offset 0"));
    EXPECT_THAT(error, ::testing::HasSubstr("Cannot read, unknown typeId: 55"));
    EXPECT_FALSE(bare.isBoxOpen("names"));
    // A failed open must not rewrite or cut the box file.
    EXPECT_EQ(test::readAll(boxFile("names")), before);
    EXPECT_TRUE(console.empty());
    EXPECT_FALSE(std::filesystem::exists(folder("names") / "names.lock"));
    // After the failure the name starts from scratch.
    bare.registerAdapter<IdName>(std::make_shared<IdNameAdapter>());
    // Registering the adapter afterwards lets the same root open the untouched file with both
    // entries.
    EXPECT_EQ(bare.openBox<IdName>("names", folder("names")).length(), 2U);
}

TEST_F(NuskRootTest, SetPostReachesBoxesAlreadyOpen)
{
    auto box = openUntyped();
    std::vector<std::function<void()>> posted;
    // setPost is called after the box was opened and must still reroute that box's events.
    root->setPost([&](std::function<void()> task) { posted.push_back(std::move(task)); });
    int delivered = 0;
    auto sub = box.watch([&](const BoxEvent&) { ++delivered; });
    box.put(1, 1);
    // The put yields one posted task, and the watcher is called only when that task runs.
    EXPECT_EQ(posted.size(), 1U);
    EXPECT_EQ(delivered, 0);
    posted.front()();
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(runEvents(), 0U);
}

} // namespace
} // namespace zorv::store

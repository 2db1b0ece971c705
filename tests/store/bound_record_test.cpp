/*
 * Tests how a stored record instance is bound to one box and one key, and how a NuskList of keys
 * resolves against a box by name. The fixture opens a typed printers box and builds lists over it
 * through the root. The tests check binding on add and put, and unbinding on overwrite, delete and
 * clear. They also check that records replayed after reopenRoot are bound, that each record counts
 * its links per list, and the list's byte encoding. The list's box must be open, and stay open,
 * for the list to be used.
 */
#include "store/object/nusk_list.h"
#include "store_fixture.h"
#include "store_test_util.h"

#include <gmock/gmock.h>

namespace zorv::store {
namespace {

using test::errorOf;

class BoundRecordTest : public test::StoreFixture {
protected:
    // This initializer runs after StoreFixture is built, so root already exists and every test
    // starts with an open printers box.
    Box<Printer> printers = root->openBox<Printer>("printers", folder("printers"));

    // The list keeps only the box name and the keys, and resolves them later through the raw root
    // pointer, so the root must outlive the list.
    NuskListPtr listOf(std::vector<Key> keys)
    {
        return std::make_shared<NuskListImpl>("printers", std::move(keys), root.get());
    }
};

// add gives the instance key 0. Adding the same shared_ptr again would need key 1, so it throws
// and leaves the length at 1. A put under its own key is accepted and keeps the binding.
TEST_F(BoundRecordTest, AnInstanceIsBoundToOneBoxAndOneKey)
{
    auto p = std::make_shared<Printer>("front");
    const auto key = printers.impl().add(Value::record(p));
    EXPECT_EQ(p->box(), &printers.impl());
    EXPECT_EQ(p->key(), Key(key));
    EXPECT_EQ(errorOf([&] { printers.impl().add(Value::record(p)); }),
        "NuskError: The same instance of an NuskObject cannot be stored with two different "
        "keys (\"0\" and \"1\").");
    EXPECT_EQ(printers.length(), 1U);
    printers.put(key, p);
    EXPECT_EQ(p->key(), Key(key));

    // A record already bound to printers is refused even by an untyped box, which stays empty.
    auto other = root->openBox<Value>("other", folder("other"));
    EXPECT_EQ(errorOf([&] { other.put(1, Value::record(p)); }),
        "NuskError: The same instance of an NuskObject cannot be stored in two different "
        "boxes.");
    EXPECT_EQ(other.length(), 0U);
}

TEST_F(BoundRecordTest, DeleteClearAndOverwriteUnbind)
{
    auto a = std::make_shared<Printer>("a");
    auto b = std::make_shared<Printer>("b");
    printers.put(1, a);
    printers.put(1, a); // the same instance again stays bound
    EXPECT_EQ(a->key(), Key(1));
    printers.put(1, b); // another instance unbinds the first
    EXPECT_EQ(a->box(), nullptr);
    // key() tests false once the instance is unbound.
    EXPECT_FALSE(a->key());
    printers.put(2, a);
    // Deleting the key unbinds a, just as the overwrite did.
    printers.deleteKey(2);
    EXPECT_EQ(a->box(), nullptr);
    // clear unbinds b, which was still stored at key 1.
    printers.clear();
    EXPECT_EQ(b->box(), nullptr);
    // An unbound instance can be bound again, here under a text key.
    printers.put("any", b);
    EXPECT_EQ(b->key(), Key("any"));
}

// After reopenRoot the record is decoded from the file, and the decoded instance is bound to the
// new box and its key.
TEST_F(BoundRecordTest, ReplayedRecordsAreBound)
{
    printers.put(3, Printer("stored"));
    reopenRoot();
    auto again = root->openBox<Printer>("printers", folder("printers"));
    auto p = again.getShared(3);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, "stored");
    EXPECT_EQ(p->key(), Key(3));
    EXPECT_EQ(p->box(), &again.impl());
}

// Key 2 is absent, so the list holds the two present records, and each record counts one link to
// it.
TEST_F(BoundRecordTest, ListResolvesPresentKeysAndCountsLinks)
{
    printers.put(1, Printer("one"));
    printers.put(3, Printer("three"));
    auto list = listOf({1, 2, 3});
    ASSERT_EQ(list->length(), 2U);
    auto one = printers.getShared(1);
    auto three = printers.getShared(3);
    EXPECT_EQ(one->nuskListCount(*list), 1);
    EXPECT_EQ(three->nuskListCount(*list), 1);

    // Adding a record that is already linked raises its count to 2. remove takes away one of those
    // links, so the record stays in the list once.
    list->add(Value::record(one));
    EXPECT_EQ(one->nuskListCount(*list), 2);
    list->remove(Value::record(one));
    EXPECT_EQ(one->nuskListCount(*list), 1);
    EXPECT_EQ(list->length(), 2U);
}

// The list was built before the delete, yet key 2 drops out of it at once and out of its encoding.
TEST_F(BoundRecordTest, RecordsLeavingTheBoxDropOutOfTheList)
{
    printers.put(1, Printer("one"));
    printers.put(2, Printer("two"));
    printers.put(3, Printer("three"));
    auto list = listOf({1, 2, 3});
    ASSERT_EQ(list->length(), 3U);
    printers.deleteKey(2);
    EXPECT_EQ(list->length(), 2U);

    BinaryWriter w(*root);
    w.write(Value(list));
    // tag 12, two keys, "printers", int keys 1 and 3
    EXPECT_EQ(test::hexOf(w.toBytes()),
        "0C 02 00 00 00 08 70 72 69 6E 74 65 72 73 00 01 00 00 00 00 03 00 00 00");
    const std::vector<std::uint8_t> bytes(w.toBytes().begin(), w.toBytes().end());
    BinaryReader r(bytes, *root);
    Value back = r.read();
    EXPECT_EQ(back.asNuskList()->length(), 2U);
}

// The lambda writes a list with no keys under the given name and returns the bytes. The name is
// written one byte per character, so it may hold at most 255 characters, each up to U+00FF.
TEST_F(BoundRecordTest, AListsBoxNameIsStoredOneBytePerCharacter)
{
    auto written = [&](const std::string& name) {
        BinaryWriter w(*root);
        w.write(Value(std::make_shared<NuskListImpl>(name, std::vector<Key> {}, root.get())));
        return std::vector<std::uint8_t>(w.toBytes().begin(), w.toBytes().end());
    };
    // "é" is the one byte E9; it reads back as "é".
    auto accented = root->openBox<Printer>("\xC3\xA9", folder("accented"));
    const auto bytes = written("\xC3\xA9");
    EXPECT_EQ(test::hexOf(bytes), "0C 00 00 00 00 01 E9");
    BinaryReader r(bytes, *root);
    EXPECT_EQ(r.read().asNuskList()->boxName(), "\xC3\xA9");

    std::string tooLong;
    // The limit counts characters, not UTF-8 bytes: 128 repeats of two characters is 256, one over
    // the limit.
    for (int i = 0; i < 128; ++i) {
        tooLong += "\xC3\xA9"
                   "e"; // 256 characters in 384 bytes of UTF-8
    }
    EXPECT_EQ(errorOf([&] { written(tooLong); }),
        "NuskError: The box name of a list can be at most 255 characters long.");
    EXPECT_EQ(errorOf([&] { written("\xD0\x96"); }), // Ж
        "NuskError: The box name of a list can hold only characters up to U+00FF.");
}

// A record from outside the box is refused, a list over an unopened box fails on first use, and a
// list whose box is closed after it resolved fails as well.
TEST_F(BoundRecordTest, ListRefusesForeignRecordsAndClosedBoxes)
{
    printers.put(1, Printer("one"));
    auto list = listOf({1});
    EXPECT_EQ(errorOf([&] { list->add(Value::record(Printer("loose"))); }),
        "NuskError: NuskObjects needs to be in the box \"printers\".");
    EXPECT_EQ(list->length(), 1U);

    auto early = std::make_shared<NuskListImpl>("missing", std::vector<Key> {1}, root.get());
    EXPECT_EQ(errorOf([&] { (void)early->length(); }),
        "NuskError: To use this list, you have to open the box \"missing\" first.");

    auto unresolved = listOf({1});
    (void)unresolved->box();
    printers.close();
    EXPECT_EQ(
        errorOf([&] { (void)unresolved->length(); }), "NuskError: Box has already been closed.");
}

} // namespace
} // namespace zorv::store

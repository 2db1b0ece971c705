// The preference store over the untyped box "prefs".
#include "features/common/data/models/id_name_model.h"
#include "model/pref_fixture.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

TEST_F(PrefFixture, EachKindGivesItsDefaultWhenAbsent)
{
    // An absent bool reads as false; getBool takes no default from the caller, unlike the int and
    // string readers.
    EXPECT_FALSE(Pref::getBool(PrefKeys::authentication_bool));
    // The int and string readers return the caller's default unchanged when the key has no entry,
    // whether it is a PrefDefaults constant (here 1 and 0) or a literal.
    EXPECT_EQ(Pref::getInt(PrefKeys::language_key, PrefDefaults::language_keyAtStart), 1);
    EXPECT_EQ(Pref::getInt(PrefKeys::check_no, PrefDefaults::check_no), 0);
    EXPECT_EQ(Pref::getString(PrefKeys::cashBoxName, "given default"), "given default");
    EXPECT_EQ(Pref::getString(PrefKeys::thanks, PrefDefaults::thanks), "Xaridingiz uchun rahmat!");
}

TEST_F(PrefFixture, ValuesSurviveClosingAndReopeningTheBox)
{
    // One write of each kind, including a negative int and non-ASCII text, must still read back
    // after reopen() closes the box and opens it again on the same folder.
    Pref::setBool(PrefKeys::shift_opened, true);
    Pref::setInt(PrefKeys::check_no, 41);
    Pref::setInt(PrefKeys::current_store_id, -7);
    Pref::setString(PrefKeys::get_last_update, "2024-05-01 09:05:07.000");
    Pref::setString(PrefKeys::current_cashier_name, "Анна");
    reopen();
    EXPECT_TRUE(Pref::getBool(PrefKeys::shift_opened));
    EXPECT_EQ(Pref::getInt(PrefKeys::check_no, 0), 41);
    EXPECT_EQ(Pref::getInt(PrefKeys::current_store_id, -1), -7);
    // The key is given here as literal text, so this check holds only while
    // PrefKeys::get_last_update spells exactly this text.
    EXPECT_EQ(Pref::getString("get_last-update", ""), "2024-05-01 09:05:07.000");
    EXPECT_EQ(Pref::getString(PrefKeys::current_cashier_name, ""), "Анна");
}

TEST_F(PrefFixture, LaterWriteReplacesAndEmptyTextIsNotAbsent)
{
    Pref::setString(PrefKeys::cashBoxName, "Till");
    // The empty text replaces "Till" as a real value, so the reader returns "" and not its default
    // "default".
    Pref::setString(PrefKeys::cashBoxName, "");
    EXPECT_EQ(Pref::getString(PrefKeys::cashBoxName, "default"), "");
    Pref::setBool(PrefKeys::askForCount, true);
    // A later false replaces the earlier true, so the stored false reads the same as an absent
    // bool.
    Pref::setBool(PrefKeys::askForCount, false);
    EXPECT_FALSE(Pref::getBool(PrefKeys::askForCount));
}

// A value of another kind (another version's, a file put back from elsewhere) reads as absent,
// for every reader's kind, and a later write of the right kind is read again.
TEST_F(PrefFixture, ValueOfAnotherKindReadsAsTheDefault)
{
    struct Case {
        const char* key;
        store::Value stored;
    };
    // Each case stores through the box itself, not through Pref, a value of a kind that the key's
    // own typed reader does not expect.
    const Case cases[] = {{PrefKeys::language_key, store::Value(std::string("1"))},
        {PrefKeys::check_no, store::Value(1.0)}, // a real number is not an integer
        {PrefKeys::authentication_bool, store::Value(std::string("true"))},
        {PrefKeys::shift_opened, store::Value(std::int64_t {1})},
        {PrefKeys::cashBoxName, store::Value(true)},
        {PrefKeys::current_cashier_name, store::Value(std::int64_t {7})}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        box().put(c.key, c.stored);
        // Each reader gives the stored value only when the kind is its own, else its default; e.g.
        // check_no holds 1.0, so getInt gives 41, getBool false and getString "given".
        EXPECT_EQ(Pref::getInt(c.key, 41), c.stored.isInt() ? c.stored.asInt() : 41);
        EXPECT_EQ(Pref::getBool(c.key), c.stored.isBool() && c.stored.asBool());
        EXPECT_EQ(
            Pref::getString(c.key, "given"), c.stored.isString() ? c.stored.asString() : "given");
    }
    // language_key still holds the text "1", so getInt returns the caller's 1, not the text's
    // number; the setInt below replaces it, and 0 then reads back.
    EXPECT_EQ(Pref::getInt(PrefKeys::language_key, 1), 1);
    Pref::setInt(PrefKeys::language_key, 0);
    EXPECT_EQ(Pref::getInt(PrefKeys::language_key, 1), 0);
    Pref::setBool(PrefKeys::authentication_bool, true);
    EXPECT_TRUE(Pref::getBool(PrefKeys::authentication_bool));
}

TEST_F(PrefFixture, ClearedBoxReadsDefaultsAgain)
{
    Pref::setBool(PrefKeys::authentication_bool, true);
    Pref::setInt(PrefKeys::language_key, 0);
    // Clearing removes every entry, so both keys fall back to their defaults as if never written.
    box().clear();
    EXPECT_FALSE(Pref::getBool(PrefKeys::authentication_bool));
    EXPECT_EQ(Pref::getInt(PrefKeys::language_key, 1), 1);
}

// A plain TEST without the fixture, so the box "prefs" is not open here, and both a read and a
// write must throw.
TEST(PrefWithoutBox, UseBeforeTheBoxIsOpenFails)
{
    EXPECT_ANY_THROW(Pref::getBool(PrefKeys::shift_opened));
    EXPECT_ANY_THROW(Pref::setInt(PrefKeys::check_no, 1));
}

TEST_F(PrefFixture, CurrentCashierAndCashBoxFromThePreferences)
{
    // With neither key written, both helpers fall back to id -1 and a fixed name.
    EXPECT_EQ(IdNameModel::getCashier(), (IdNameModel {-1, "default cashier"}));
    EXPECT_EQ(IdNameModel::getCashBox(), (IdNameModel {-1, "default cash box name"}));
    Pref::setInt(PrefKeys::current_cashier_id, 5);
    Pref::setString(PrefKeys::current_cashier_name, "");
    Pref::setInt(PrefKeys::cashBoxId, 9);
    Pref::setString(PrefKeys::cashBoxName, "Till 1");
    // The empty cashier name comes back as it is, not replaced by the default name.
    EXPECT_EQ(IdNameModel::getCashier(), (IdNameModel {5, ""}));
    EXPECT_EQ(IdNameModel::getCashBox(), (IdNameModel {9, "Till 1"}));
}

} // namespace
} // namespace zorv

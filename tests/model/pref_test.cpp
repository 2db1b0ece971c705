// The preference store over the untyped box "prefs".
#include "features/common/data/models/id_name_model.h"
#include "model/pref_fixture.h"
#include "store/binary/errors.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

TEST_F(PrefFixture, EachKindGivesItsDefaultWhenAbsent)
{
    EXPECT_FALSE(Pref::getBool(PrefKeys::authentication_bool));
    EXPECT_EQ(Pref::getInt(PrefKeys::language_key, PrefDefaults::language_keyAtStart), 1);
    EXPECT_EQ(Pref::getInt(PrefKeys::check_no, PrefDefaults::check_no), 0);
    EXPECT_EQ(Pref::getString(PrefKeys::cashBoxName, "given default"), "given default");
    EXPECT_EQ(Pref::getString(PrefKeys::thanks, PrefDefaults::thanks), "Xaridingiz uchun rahmat!");
}

TEST_F(PrefFixture, ValuesSurviveClosingAndReopeningTheBox)
{
    Pref::setBool(PrefKeys::shift_opened, true);
    Pref::setInt(PrefKeys::check_no, 41);
    Pref::setInt(PrefKeys::current_store_id, -7);
    Pref::setString(PrefKeys::get_last_update, "2024-05-01 09:05:07.000");
    Pref::setString(PrefKeys::current_cashier_name, "Анна");
    reopen();
    EXPECT_TRUE(Pref::getBool(PrefKeys::shift_opened));
    EXPECT_EQ(Pref::getInt(PrefKeys::check_no, 0), 41);
    EXPECT_EQ(Pref::getInt(PrefKeys::current_store_id, -1), -7);
    EXPECT_EQ(Pref::getString("get_last-update", ""), "2024-05-01 09:05:07.000");
    EXPECT_EQ(Pref::getString(PrefKeys::current_cashier_name, ""), "Анна");
}

TEST_F(PrefFixture, LaterWriteReplacesAndEmptyTextIsNotAbsent)
{
    Pref::setString(PrefKeys::cashBoxName, "Till");
    Pref::setString(PrefKeys::cashBoxName, "");
    EXPECT_EQ(Pref::getString(PrefKeys::cashBoxName, "default"), "");
    Pref::setBool(PrefKeys::askForCount, true);
    Pref::setBool(PrefKeys::askForCount, false);
    EXPECT_FALSE(Pref::getBool(PrefKeys::askForCount));
}

TEST_F(PrefFixture, ValueOfAnotherKindIsATypeError)
{
    Pref::setString(PrefKeys::language_key, "1");
    EXPECT_THROW(Pref::getInt(PrefKeys::language_key, 1), store::NuskTypeError);
    EXPECT_THROW(Pref::getBool(PrefKeys::language_key), store::NuskTypeError);
    Pref::setInt(PrefKeys::authentication_bool, 1);
    EXPECT_THROW(Pref::getBool(PrefKeys::authentication_bool), store::NuskTypeError);
    EXPECT_THROW(Pref::getString(PrefKeys::authentication_bool, ""), store::NuskTypeError);
    box().put(PrefKeys::check_no, store::Value(1.0)); // a real number is not an integer
    EXPECT_THROW(Pref::getInt(PrefKeys::check_no, 0), store::NuskTypeError);
}

TEST_F(PrefFixture, ClearedBoxReadsDefaultsAgain)
{
    Pref::setBool(PrefKeys::authentication_bool, true);
    Pref::setInt(PrefKeys::language_key, 0);
    box().clear();
    EXPECT_FALSE(Pref::getBool(PrefKeys::authentication_bool));
    EXPECT_EQ(Pref::getInt(PrefKeys::language_key, 1), 1);
}

TEST(PrefWithoutBox, UseBeforeTheBoxIsOpenFails)
{
    EXPECT_ANY_THROW(Pref::getBool(PrefKeys::shift_opened));
    EXPECT_ANY_THROW(Pref::setInt(PrefKeys::check_no, 1));
}

TEST_F(PrefFixture, CurrentCashierAndCashBoxFromThePreferences)
{
    EXPECT_EQ(IdNameModel::getCashier(), (IdNameModel {-1, "default cashier"}));
    EXPECT_EQ(IdNameModel::getCashBox(), (IdNameModel {-1, "default cash box name"}));
    Pref::setInt(PrefKeys::current_cashier_id, 5);
    Pref::setString(PrefKeys::current_cashier_name, "");
    Pref::setInt(PrefKeys::cashBoxId, 9);
    Pref::setString(PrefKeys::cashBoxName, "Till 1");
    EXPECT_EQ(IdNameModel::getCashier(), (IdNameModel {5, ""}));
    EXPECT_EQ(IdNameModel::getCashBox(), (IdNameModel {9, "Till 1"}));
}

} // namespace
} // namespace zorv

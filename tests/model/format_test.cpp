// Formatting, input masks and sizing.
#include "utils/format/form_validator.h"
#include "utils/format/num_extensions.h"
#include "utils/format/shared_enums.h"
#include "utils/format/size_config.h"
#include "utils/format/text_extensions.h"
#include "utils/format/time_string.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>

namespace zorv {
namespace {

TEST(ThousandsSeparated, GroupsIntegersFromTheRightWithTheSignInFront)
{
    const struct {
        std::int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {123, "123"},
        {999, "999"},
        {1000, "1 000"},
        {100000, "100 000"},
        {1234567, "1 234 567"},
        {-123, "-123"},
        {-1234, "-1 234"},
        {std::numeric_limits<std::int64_t>::min(), "-9 223 372 036 854 775 808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(thousandsSeparated(c.value), c.text) << c.value;
    }
}

TEST(ThousandsSeparated, ShowsRealNumbersWithTwoDecimals)
{
    EXPECT_EQ(thousandsSeparated(1234.5), "1 234.50");
    EXPECT_EQ(thousandsSeparated(-1234.5), "-1 234.50");
    EXPECT_EQ(thousandsSeparated(0.125), "0.12");
    EXPECT_EQ(thousandsSeparated(999999.996), "1 000 000.00");
}

// Every screen and the receipt show an amount to the hundredth: the whole units grouped, the
// hundredths after a point when there are any.
TEST(Money, ShowsTheAmountToTheHundredth)
{
    const struct {
        std::int64_t hundredths;
        const char* withHundredths;
    } cases[] = {
        {0, "0"},
        {1, "0.01"},
        {30864, "308.64"},
        {30800, "308"},
        {30801, "308.01"},
        {30860, "308.60"},
        {5, "0.05"},
        {-5, "-0.05"},
        {-2036, "-20.36"},
        {-2000, "-20"},
        {123456789, "1 234 567.89"},
        {123456789012345, "1 234 567 890 123.45"},
        {std::numeric_limits<std::int64_t>::max(), "92 233 720 368 547 758.07"},
        {std::numeric_limits<std::int64_t>::min(), "-92 233 720 368 547 758.08"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hundredths);
        EXPECT_EQ(toSumWithHundredths(c.hundredths), c.withHundredths);
    }
}

TEST(Money, RefusesAMultiplicationThatWouldOverflow)
{
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(toTiyin(1500), 150000);
    EXPECT_EQ(toTiyin(-3), -300);
    EXPECT_EQ(toTiyin(max / 100), max / 100 * 100);
    EXPECT_THROW(toTiyin(max / 100 + 1), std::overflow_error);
    EXPECT_THROW(checkedMul(-(max / 2) - 2, 2), std::overflow_error);
    EXPECT_THROW(checkedAdd(max, 1), std::overflow_error);
    EXPECT_EQ(checkedAdd(max - 1, 1), max);
}

TEST(TimeTexts, PadsHourMinuteAndDayMonth)
{
    const LocalDateTime t {2024, 3, 5, 9, 7, 2, 0};
    EXPECT_EQ(MyTimeStringHelper::getHourMinute(t), "09:07");
    EXPECT_EQ(MyTimeStringHelper::getDayMonthYearWithSlash(t), "05/03/2024");
    const LocalDateTime late {987, 12, 25, 23, 59, 0, 0};
    EXPECT_EQ(MyTimeStringHelper::getHourMinute(late), "23:59");
    EXPECT_EQ(MyTimeStringHelper::getDayMonthYearWithSlash(late), "25/12/987");
}

TEST(TimeTexts, StandardAndIsoFormsOfALocalDateTime)
{
    EXPECT_EQ((LocalDateTime {2024, 5, 1, 9, 5, 7, 0}.toString()), "2024-05-01 09:05:07.000");
    EXPECT_EQ(
        (LocalDateTime {2024, 5, 1, 9, 5, 7, 123000}.toIso8601String()), "2024-05-01T09:05:07.123");
    EXPECT_EQ(
        (LocalDateTime {2024, 5, 1, 9, 5, 7, 123456}.toString()), "2024-05-01 09:05:07.123456");
}

TEST(TimeTexts, FormattedDateTimeWithHoursCutsBothForms)
{
    const struct {
        const char* input;
        bool dots;
        const char* output;
    } cases[] = {
        {"", false, ""},
        {"", true, ""},
        {"2024-05-01T09:05:07.000", false, "2024-05-01 09:05:07"},
        {"2024-05-01T09:05:07.000", true, "2024.05.01 09:05:07"},
        {"2024-05-01 09:05:07.123456", false, "2024-05-01 09:05:07"},
        {"2024-05-01T09:05:07Z", false, "2024-05-01 09:05:07"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppFunctions::getFormattedDateTimeWithHours(c.input, c.dots), c.output)
            << c.input;
    }
    EXPECT_THROW(AppFunctions::getFormattedDateTimeWithHours("2024-05-01"), std::invalid_argument);
}

TEST(TimeTexts, LogDateIsTheLocalTimeUnpadded)
{
    const std::regex unpadded("([1-9]?[0-9]):([1-9]?[0-9]):([1-9]?[0-9])");
    EXPECT_TRUE(std::regex_match(Log::date(), unpadded)) << Log::date();
}

// Characters, not bytes: a letter of another alphabet is one character of two or more bytes.
TEST(PhoneNumbers, FormatsExactlyTwelveCharacters)
{
    const std::pair<std::string, std::string> cases[] = {
        {"998901234567", "+998 90 123 45 67"},
        {"99890123456", "99890123456"},
        {"9989012345678", "9989012345678"},
        {"", ""},
        // Twelve characters of more than twelve bytes.
        {"99890ёё12233", "+998 90 ёё1 22 33"},
        {"тел901234567", "+тел 90 123 45 67"},
        {"99890123456€", "+998 90 123 45 6€"},
        {"9989012345😀7", "+998 90 123 45 😀7"},
        // Twelve bytes of fewer than twelve characters: returned whole, never cut in a letter.
        {"9989012345ё", "9989012345ё"},
        {"ёёёёёё", "ёёёёёё"},
        // Not UTF-8: returned as it is.
        {std::string("99890123456\xff", 12), std::string("99890123456\xff", 12)},
    };
    for (const auto& [phone, shown] : cases) {
        EXPECT_EQ(AppFunctions::getFormattedPhoneNumber(phone), shown) << phone;
    }
}

TEST(PhoneNumbers, ClearedNumberKeepsDigitsBehindTheCountryCode)
{
    EXPECT_EQ(getClearedPhoneNumber("(90) 123-45-67"), "998901234567");
    EXPECT_EQ(getClearedPhoneNumber(""), "998");
    EXPECT_EQ(getClearedPhoneNumber("a1 b2"), "99812");
}

// Each step is the field's text after one more keystroke (the previous output
// with the key appended, or with its last character removed).
TEST(InputMasks, PhoneMaskAppliedKeystrokeByKeystroke)
{
    const auto& mask = FormValidator::phoneFormatter();
    const char* expected[] = {"(9", "(90", "(90) 1", "(90) 12", "(90) 123", "(90) 123-4",
        "(90) 123-45", "(90) 123-45-6", "(90) 123-45-67", "(90) 123-45-67"};
    std::string text;
    const std::string keys = "9012345678"; // the tenth digit has no place left
    for (std::size_t i = 0; i < keys.size(); ++i) {
        text = mask.format(text + keys[i]);
        EXPECT_EQ(text, expected[i]) << "after key " << i;
    }
    EXPECT_EQ(mask.unmasked(text), "901234567");
    // Backspace removes the last digit and the literal in front of it.
    text = mask.format(text.substr(0, text.size() - 1));
    EXPECT_EQ(text, "(90) 123-45-6");
    text = mask.format(text.substr(0, text.size() - 1));
    EXPECT_EQ(text, "(90) 123-45");
    EXPECT_EQ(mask.format("(90) 12x"), "(90) 12");
    EXPECT_EQ(mask.format("+998 (90) 1"), "(99) 890-1");
}

// A whole number pasted with its country code is taken without it, in every way it is written;
// a number without it, or of another length, is taken as the mask takes any text.
TEST(InputMasks, APastedNumberWithItsCountryCodeLosesIt)
{
    const auto& mask = FormValidator::phoneFormatter();
    const std::pair<const char*, const char*> cases[] = {
        {"+998 90 123 45 67", "(90) 123-45-67"},
        {"998901234567", "(90) 123-45-67"},
        {"+998 (90) 123-45-67", "(90) 123-45-67"},
        {"+998-97-700-11-22", "(97) 700-11-22"},
        {"901234567", "(90) 123-45-67"},
        {"90 123 45 67", "(90) 123-45-67"},
        // Not the country code, or not a whole number: the first nine digits, as typed.
        {"997901234567", "(99) 790-12-34"},
        {"99890123456", "(99) 890-12-34"},
        {"9989012345678", "(99) 890-12-34"},
    };
    for (const auto& [pasted, shown] : cases) {
        EXPECT_EQ(mask.format(pasted), shown) << pasted;
        EXPECT_EQ(getClearedPhoneNumber(mask.format(pasted)).size(), 12u) << pasted;
    }
    EXPECT_EQ(getClearedPhoneNumber(mask.format("+998 90 123 45 67")), "998901234567");
}

TEST(InputMasks, ThousandsGroupsWholeUnitsKeystrokeByKeystroke)
{
    const auto& mask = FormValidator::thousands();
    const char* expected[]
        = {"1", "12", "125", "1 250", "12 500", "125 000", "1 250 000", "12 500 000"};
    std::string text;
    const std::string keys = "12500000";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        text = mask.format(text + keys[i]);
        EXPECT_EQ(text, expected[i]) << "after key " << i;
    }
    EXPECT_EQ(mask.unmasked(text), "12500000");
    EXPECT_EQ(mask.format("1 50"), "150");
    EXPECT_EQ(mask.format("1500.5"), "15 005"); // no fraction: the point is dropped
    EXPECT_EQ(mask.format("00"), "0");
    EXPECT_EQ(mask.format("0015"), "15");
    EXPECT_EQ(mask.format(""), "");
    EXPECT_EQ(mask.format("abc"), "");
    EXPECT_EQ(mask.format("12345678901234567890"), "1 234 567 890 123")
        << "thirteen digits at most";
}

// A form that refuses what is no whole amount sees it as typed: only digits and blanks are
// grouped.
TEST(InputMasks, AmountOrAsTypedGroupsAWholeAmountAndLeavesAnyOtherTextAsTyped)
{
    const auto& mask = FormValidator::amountOrAsTyped();
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"12500", "12 500"},
        {"1 50", "150"},
        {"0015", "15"},
        {"", ""},
        {"12345678901234567890", "1 234 567 890 123"},
        {"12.50", "12.50"},
        {"1,5", "1,5"},
        {"-5", "-5"},
        {"1e5", "1e5"},
        {"abc", "abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mask.format(c.typed), c.shown) << c.typed;
    }
}

TEST(InputMasks, CodeMaskTakesAtMostItsDigits)
{
    const auto code = FormValidator::codeFormatterMethod(6);
    EXPECT_EQ(code.format("12a34"), "1234");
    EXPECT_EQ(code.format("12345678"), "123456");
    EXPECT_EQ(FormValidator::codeFormatterMethod(17).mask().size(), 17u);
    EXPECT_THROW(FormValidator::codeFormatterMethod(18), std::invalid_argument);
}

TEST(Capitalize, UpperFirstLowerRest)
{
    EXPECT_EQ(capitalize("pRODUCTS"), "Products");
    EXPECT_EQ(capitalize("a"), "A");
    EXPECT_EQ(capitalize(""), "");
}

TEST(SizeConfig, ScalesFromTheDesignCanvasToTheWindow)
{
    SizeConfig::init(1920, 1080);
    EXPECT_DOUBLE_EQ(getH(16), 24);
    EXPECT_DOUBLE_EQ(getV(52), 54.84375);
    EXPECT_DOUBLE_EQ(SizeConfig::instance().h() * 28, 537.6);
    EXPECT_DOUBLE_EQ(SizeConfig::instance().v(), 10.8);
    // The values follow the window when it is resized.
    SizeConfig::init(1280, 1024);
    EXPECT_DOUBLE_EQ(getH(16), 16);
    EXPECT_DOUBLE_EQ(getV(52), 52);
    const SizeConfig half(640, 512);
    EXPECT_DOUBLE_EQ(half.getH(100), 50);
    EXPECT_DOUBLE_EQ(half.getV(100), 50);
}

TEST(SharedEnums, TextFormIsTypeDotValue)
{
    EXPECT_EQ(toString(SubmissionStatus::success), "SubmissionStatus.success");
    EXPECT_EQ(toString(SubmissionStatus::inProgress), "SubmissionStatus.inProgress");
    EXPECT_EQ(toString(StateStatus::someFailSomeSuccess), "StateStatus.someFailSomeSuccess");
    EXPECT_EQ(toString(ArrowTo::right), "ArrowTo.right");
    EXPECT_EQ(toString(DrawerItemEnum::notifications), "DrawerItemEnum.notifications");
    EXPECT_EQ(toString(DrawerItemEnum::about), "DrawerItemEnum.about");
}

} // namespace
} // namespace zorv

// The exception report text.
#include "features/common/data/models/exception_model.h"
#include "model/pref_fixture.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

// The texts hold '<', '&' and '>' so the escaping rules show in the report.
ExceptionModel sample()
{
    ExceptionModel e;
    e.time = {2024, 3, 5, 9, 7, 2, 500000};
    e.exception = "a<b&c > d";
    e.fileName = "main.cpp";
    e.codeLine = 78;
    e.functionName = "async error hook";
    e.stackTrace = "#0 f<int>() & g > h";
    return e;
}

TEST(ExceptionReport, TextByteForByte)
{
    // The time is printed as day.month.year and h : m : s without padding, and the microseconds
    // are left out. In the exception and stack trace, '<' and '&' become '^' while '>' stays. The
    // report ends with '!' after the stack trace.
    EXPECT_EQ(sample().reportText("Org LLC", "Main", "Till 1", "Ann"),
        "<b>\xF0\x9F\x95\x92 When :</b> 5.3.2024 / 9 : 7 : 2 \n\n"
        "<b>\xF0\x9F\x8F\xB0 Organization:</b> Org LLC\n\n"
        "<b>\xF0\x9F\x8E\xAF Store:</b> Main\n\n"
        "<b>\xF0\x9F\x8E\xB0 Cash box:</b> Till 1\n\n"
        "<b>\xF0\x9F\x91\xA4\xEF\xB8\x8F Employee:</b> Ann\n\n"
        "<b>\xF0\x9F\x8F\xB9 Function:</b> async error hook\n\n"
        "<b>\xF0\x9F\x91\x89 Code line:</b> 78\n\n"
        "<b>\xF0\x9F\x93\x81 File name:</b> main.cpp\n\n"
        "<b>\xF0\x9F\xA7\xA8 Exception:</b> a^b^c > d\n"
        "\n<b>\xF0\x9F\xA7\xAD StackTrace:</b> #0 f^int>() ^ g > h!");
}

TEST(ExceptionReport, AbsentTextsAndUnescapedNames)
{
    ExceptionModel e = sample();
    e.exception.reset();
    e.stackTrace.reset();
    e.functionName = "<hook&>";
    // The organization, store, cash box and employee names and the function name are printed
    // unescaped.
    const std::string text = e.reportText("<o>", "s", "c", "");
    EXPECT_NE(text.find("Function:</b> <hook&>\n"), std::string::npos);
    EXPECT_NE(text.find("Organization:</b> <o>\n"), std::string::npos);
    EXPECT_NE(text.find("Employee:</b> \n"), std::string::npos);
    const std::string ending = "Exception:</b> -\n";
    ASSERT_GE(text.size(), ending.size());
    // An absent exception prints as "-". With no stack trace, its whole section, including the
    // closing '!', is left out and the text ends after the exception.
    EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
    EXPECT_EQ(text.find('!'), std::string::npos);
}

TEST(ExceptionReport, EscapeReplacesOnlyLessThanAndAmpersand)
{
    EXPECT_EQ(reportEscape(std::string("a<b&c")), "a^b^c");
    EXPECT_EQ(reportEscape(std::string("x > y")), "x > y");
    EXPECT_EQ(reportEscape(std::string("")), "");
    // An absent text becomes "-", while an empty text stays empty.
    EXPECT_EQ(reportEscape(std::nullopt), "-");
}

TEST_F(PrefFixture, ReportNamesThePreferencesOrTheirFallbacks)
{
    const ExceptionModel e = sample();
    // With no preferences set, toApi uses the four fallback names.
    EXPECT_EQ(e.toApi(),
        e.reportText(
            "org default name", "store def name", "cash box def name", "cashier box def name"));
    Pref::setString(PrefKeys::organizationLegalName, "Org LLC");
    Pref::setString(PrefKeys::current_store_name, "Main");
    Pref::setString(PrefKeys::cashBoxName, "Till 1");
    Pref::setString(PrefKeys::current_cashier_name, "");
    // A cashier name set to empty is printed as empty rather than replaced by its fallback.
    EXPECT_EQ(e.toApi(), e.reportText("Org LLC", "Main", "Till 1", ""));
}

} // namespace
} // namespace zorv

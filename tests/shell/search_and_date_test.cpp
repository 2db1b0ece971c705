/*
 * Checks the search dialog's search row in Uzbek and in Russian, chosen by the test's bool
 * parameter (true is Uzbek). One test sets the current localizations, builds the row with two
 * callbacks that count what they receive, and shows it. It then checks the placeholder and button
 * label in that language, the focus on first show, and the widths of field and button. Last it
 * checks that each keystroke reaches onChanged, that Enter searches nothing, and that a tap on the
 * button searches once.
 */
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/search_field_of_search_dialog.h"

#include "l10n/app_localizations.h"
#include "shell_test_support.h"
#include "utils/format/size_config.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

namespace zorv {
namespace {

class SearchFieldTest : public ::testing::TestWithParam<bool> {
protected:
    // Sizes are set up before any widget is built, so the row measures itself against a 1280 by
    // 1024 screen.
    void SetUp() override { SizeConfig::init(1280, 1024); }
    // The localizations made in the test body are locals that are gone once it returns, so the
    // current pointer is cleared rather than left pointing at them.
    void TearDown() override { setCurrentLocalizations(nullptr); }
};

TEST_P(SearchFieldTest, SpeaksTheLanguageAndRunsItsActions)
{
    const bool uzbek = GetParam();
    AppLocalizationsUz uz;
    AppLocalizationsRu ru;
    setCurrentLocalizations(uzbek ? static_cast<const AppLocalizations*>(&uz) : &ru);
    QStringList changes;
    int searches = 0;
    SearchFieldOfSearchDialog row(
        {.onChanged = [&](const QString& t) { changes << t; }, .onSearch = [&] { ++searches; }});
    row.resize(1000, 80);
    row.show();
    row.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&row));

    const QString word = uzbek ? "Qidirish" : "Поиск";
    EXPECT_EQ(row.field()->placeholderText(), word + "...");
    EXPECT_EQ(row.button()->params().label, word);
    EXPECT_TRUE(row.field()->hasFocus()) << "takes the focus when first shown";
    // The row is 1000 wide; the field should take about four times the button's width, within 2
    // pixels.
    EXPECT_NEAR(row.field()->width(), 4.0 * row.button()->width(), 2) << "four shares to one";

    QTest::keyClicks(row.field(), "non");
    // onChanged fires once for each key, with the whole text so far.
    EXPECT_EQ(changes, (QStringList {"n", "no", "non"}));
    QTest::keyClick(row.field(), Qt::Key_Return);
    EXPECT_EQ(searches, 0) << "Enter runs nothing of its own";
    QTest::mouseClick(row.button()->tap(), Qt::LeftButton);
    EXPECT_EQ(searches, 1);
}

INSTANTIATE_TEST_SUITE_P(Languages, SearchFieldTest, ::testing::Bool(),
    [](const auto& info) { return info.param ? "Uzbek" : "Russian"; });

} // namespace
} // namespace zorv

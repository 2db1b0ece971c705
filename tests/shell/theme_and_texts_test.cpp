// The light theme as screens see it, and the texts of the two languages.
#include "app/theme/app_colors.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_mode_bloc.h"
#include "l10n/app_localizations.h"
#include "l10n/text_pair.h"
#include "utils/format/size_config.h"

#include "shell_test_support.h"
#include "support/build_folders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace zorv {
namespace {

// Applies a theme for one test and restores the application's look afterwards.
class ThemeTest : public ::testing::Test {
protected:
    // The theme changes application-wide font, palette and style sheet, so their previous values
    // are kept here and put back in TearDown.
    void SetUp() override
    {
        font_ = QApplication::font();
        palette_ = QApplication::palette();
        AppTheme::apply(*qApp, AppTheme::lightTheme(), SizeConfig(1280, 1024));
    }
    void TearDown() override
    {
        // Clears the style sheet the theme installed, so tests run later in the same process start
        // unthemed.
        qApp->setStyleSheet(QString());
        QApplication::setPalette(palette_);
        QApplication::setFont(font_);
    }

    // The colour in the middle of the widget's top border, as drawn.
    static QColor topBorder(QWidget& w) { return w.grab().toImage().pixelColor(w.width() / 2, 0); }
    // Inside the background, clear of the corners and the centred label.
    static QColor background(QWidget& w)
    {
        // x = 10 stays clear of the rounded corners, and the vertical middle avoids the centred
        // label horizontally.
        return w.grab().toImage().pixelColor(10, w.height() / 2);
    }

    QFont font_;
    QPalette palette_;
};

TEST_F(ThemeTest, ScreensGetInterAndThePageBackground)
{
    QWidget page;
    page.resize(200, 100);
    page.show();
    // QFontInfo reports the font actually matched, so this fails when Inter is unavailable, not
    // just when it is not requested.
    EXPECT_EQ(QFontInfo(page.font()).family(), QStringLiteral("Inter"));
    EXPECT_EQ(page.palette().color(QPalette::Window), AppColors::pageBackground);
    EXPECT_EQ(AppTheme::current().pageBackground, QColor(0xFFF7F7F8u));
    EXPECT_EQ(AppTheme::current().primary, QColor(0xFF3B81F4u));
}

TEST_F(ThemeTest, ADisabledRaisedButtonShowsGreyOnLightGrey)
{
    QPushButton button(QStringLiteral("Ok"));
    // A dynamic property set before polishing, so the style sheet's rules can match it on the
    // first polish.
    button.setProperty("raised", true);
    button.resize(200, 52);
    // Applies the style sheet now, so grab() draws the themed look.
    button.ensurePolished();
    EXPECT_EQ(background(button), QColor(0xFF3B81F4u));
    button.setEnabled(false);
    // The enabled state is a pseudo-state the style sheet follows without re-polishing.
    EXPECT_EQ(background(button), QColor(0xFFE0E3E6u));
    const auto& b = AppTheme::current().raisedButton;
    EXPECT_EQ(b.disabledLabel, QColor(0xFF99A0A8u));
}

TEST_F(ThemeTest, AFieldStandsExactlyItsDesignHeightOutlineIncluded)
{
    // Re-applies the theme for each screen size; the expected height is SizeConfig's scaled 52,
    // rounded to whole pixels.
    for (const auto& [width, height] : {std::pair {1280, 1024}, std::pair {1920, 1080}}) {
        const SizeConfig size(width, height);
        AppTheme::apply(*qApp, AppTheme::lightTheme(), size);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new QLineEdit;
        layout->addWidget(field);
        window.show();
        EXPECT_EQ(field->height(), std::lround(size.getV(52))) << width << "x" << height;
    }
    // Puts back the size SetUp used, so the last loop size does not carry over to TearDown.
    AppTheme::apply(*qApp, AppTheme::lightTheme(), SizeConfig(1280, 1024));
}

TEST_F(ThemeTest, InputOutlineFollowsFocusAndError)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit;
    auto* field = new QLineEdit;
    layout->addWidget(other);
    layout->addWidget(field);
    window.show();
    // Focus, and with it the focused outline, only takes effect in the active window.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    // Unfocused, the outline matches the page background asserted in the first test.
    EXPECT_EQ(topBorder(*field), QColor(0xFFF7F7F8u));
    field->setFocus();
    // Focused, the outline takes the theme's primary colour.
    EXPECT_EQ(topBorder(*field), QColor(0xFF3B81F4u));
    field->setProperty("error", true);
    // A style sheet does not re-evaluate property selectors on its own, so unpolish then polish
    // makes the "error" rule take effect.
    field->style()->unpolish(field);
    field->style()->polish(field);
    EXPECT_EQ(topBorder(*field), QColor(0xFFEB4143u));
}

TEST(ThemeModeBloc, StartsFromTheStoredDarkModeFlag)
{
    // The constructor argument is the stored flag, and the initial state mirrors it.
    EXPECT_FALSE(ThemeModeBloc(false).state().isDark);
    EXPECT_TRUE(ThemeModeBloc(true).state().isDark);
}

TEST(AppLocalizations, NamedTextsInBothLanguages)
{
    struct Row {
        // A pointer to a member getter, so one loop checks every named text in both languages.
        QString (AppLocalizations::*getter)() const;
        const char* uz;
        const char* ru;
    };
    const Row rows[] = {
        {&AppLocalizations::out_of_stock, "Bu mahsulot omborda qolmagan",
            "Этот товара нет на складе"},
        {&AppLocalizations::sure_to_remove_tab, "Mijozni o'chirimoqchimisiz?",
            "Вы хотите удалить клиента?"},
        {&AppLocalizations::cancel, "Bekor qilish", "Отмена"},
        {&AppLocalizations::ochirish, "O'chirish", "Удалить"},
        {&AppLocalizations::bu_belgi_bilan_mahsulot_mavjud_emas,
            "Ushbu shtrix-kodli mahsulot mavjud emas", "Нет продукта с этим штрих-кодом"},
    };
    const auto uz = lookupAppLocalizations(QLocale(QStringLiteral("uz")));
    const auto ru = lookupAppLocalizations(QLocale(QStringLiteral("ru")));
    for (const auto& row : rows) {
        // `.*` calls the row's getter on the looked-up localizations.
        EXPECT_EQ(((*uz).*row.getter)(), QString::fromUtf8(row.uz));
        EXPECT_EQ(((*ru).*row.getter)(), QString::fromUtf8(row.ru));
    }
    // pick returns its first argument for Uzbek and its second for Russian.
    EXPECT_EQ(uz->pick("Kassa", "Касса"), QStringLiteral("Kassa"));
    EXPECT_EQ(ru->pick("Kassa", "Касса"), QStringLiteral("Касса"));
}

TEST(AppLocalizations, SupportsRussianAndUzbekOnly)
{
    EXPECT_TRUE(AppLocalizations::isSupported(QLocale(QStringLiteral("ru_RU"))));
    EXPECT_TRUE(AppLocalizations::isSupported(QLocale(QStringLiteral("uz"))));
    EXPECT_FALSE(AppLocalizations::isSupported(QLocale(QStringLiteral("en"))));
    // An unsupported locale throws std::invalid_argument. Only the message's start is checked, so
    // text after it may vary.
    try {
        lookupAppLocalizations(QLocale(QStringLiteral("en")));
        // Reached only if the lookup did not throw.
        FAIL() << "an unsupported locale must fail";
    } catch (const std::invalid_argument& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with(
            "AppLocalizations.delegate failed to load unsupported locale \"en\"."))
            << e.what();
    }
}

TEST(AppLocalizations, WithoutAFrameTheChoiceIsRussian)
{
    // With no current localizations, of() is null and text() falls back to its Russian argument.
    setCurrentLocalizations(nullptr);
    EXPECT_EQ(AppLocalizations::of(), nullptr);
    EXPECT_EQ(AppLocalizations::text("Kassa", "Касса"), QStringLiteral("Касса"));
}

TEST(AppLocalizations, APairFollowsTheLanguageOfTheMomentOfUse)
{
    const TextPair pair {"Kassa", "Касса"};
    const auto uz = lookupAppLocalizations(QLocale(QStringLiteral("uz")));
    const auto ru = lookupAppLocalizations(QLocale(QStringLiteral("ru")));
    const struct {
        const AppLocalizations* current;
        const char* expected;
    } rows[] = {{nullptr, "Касса"}, {uz.get(), "Kassa"}, {ru.get(), "Касса"}, {uz.get(), "Kassa"}};
    for (const auto& row : rows) {
        setCurrentLocalizations(row.current);
        EXPECT_EQ(localized(pair), QString::fromUtf8(row.expected));
    }
    // Reset, so no later test sees a current language left over from this one.
    setCurrentLocalizations(nullptr);
    // pick(pair) uses its own language and ignores the current one.
    EXPECT_EQ(uz->pick(pair), QStringLiteral("Kassa"));
    EXPECT_EQ(ru->pick(pair), QStringLiteral("Касса"));
}

// Reads every pair written in the text headers, keyed "header:name", straight from the sources,
// so a new entry is checked without being listed here.
std::map<QString, std::pair<QString, QString>> pairsInTheTextHeaders()
{
    // Matches either `TextPair name {` or a QString function whose body reaches `({`. It then
    // captures two runs of adjacent string literals separated by a comma and closed by `}`. Group
    // 1 or 2 is the name, and groups 3 and 4 are the two texts.
    const QRegularExpression entry(QStringLiteral(
        R"re((?:TextPair (\w+)\s*\{|QString (\w+)\([^)]*\)\s*\{[^}]*?\(\{)\s*((?:"(?:[^"\\]|\\.)*"\s*)+),)re"
        R"re(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\})re"));
    // Concatenates the contents of each literal in a run, without quotes and with escapes left as
    // written: `"Bu " "mahsulot"` gives `Bu mahsulot`.
    const auto joined = [](const QString& text) {
        QString out;
        const QRegularExpression one(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
        for (auto it = one.globalMatch(text); it.hasNext();) {
            out += it.next().captured(1);
        }
        return out;
    };
    std::map<QString, std::pair<QString, QString>> pairs;
    const QDir dir(
        QString::fromStdString((test::sourceFolder() / "src" / "l10n" / "texts").string()));
    for (const QString& name : dir.entryList({QStringLiteral("*.h")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        // EXPECT rather than ASSERT, so an unreadable header is reported and the others are still
        // read.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString source = QString::fromUtf8(file.readAll());
        for (auto it = entry.globalMatch(source); it.hasNext();) {
            const auto m = it.next();
            // Only one of groups 1 and 2 matches in each entry, so joining them yields the name,
            // e.g. "sell.h:kVat".
            const QString key = name + QLatin1Char(':') + m.captured(1) + m.captured(2);
            // A name defined twice in one header is reported, and the later texts overwrite the
            // earlier ones.
            EXPECT_FALSE(pairs.contains(key)) << key.toStdString();
            pairs[key] = {joined(m.captured(3)), joined(m.captured(4))};
        }
    }
    return pairs;
}

TEST(AppLocalizations, EveryNamedPairHasTwoTextsAndOnlyOneName)
{
    // The texts that read the same in both languages today, as the screens have always shown them.
    const std::set<QString> sameInBoth
        = {QStringLiteral("client.h:kExistingUsers"), QStringLiteral("sell.h:kVat")};
    const auto pairs = pairsInTheTextHeaders();
    // Guards against a wrong folder or a regex that matches nothing, which would leave the map
    // empty and let the loop below pass vacuously.
    ASSERT_GT(pairs.size(), 150u) << "the text headers were not read";
    std::map<std::pair<QString, QString>, QString> named;
    for (const auto& [name, texts] : pairs) {
        const std::string where = name.toStdString();
        EXPECT_FALSE(texts.first.trimmed().isEmpty()) << where;
        EXPECT_FALSE(texts.second.trimmed().isEmpty()) << where;
        // Equal texts are allowed exactly for the listed names, and a listed name whose texts
        // differ fails too.
        EXPECT_EQ(texts.first == texts.second, sameInBoth.contains(name)) << where;
        // Keyed by the pair of texts, so emplace fails when another name already holds the same
        // pair. `it` then names the one found first in name order.
        const auto [it, fresh] = named.emplace(texts, name);
        EXPECT_TRUE(fresh) << where << " repeats " << it->second.toStdString();
    }
}

} // namespace
} // namespace zorv

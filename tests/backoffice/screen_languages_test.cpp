// After every change of language each name, description and visible text of every screen and
// dialog is in the screen's language, on each of them as a cashier reaches it. The records hold
// Latin texts that read the same in both languages, so a Cyrillic letter on an Uzbek screen, or
// a Latin word on a Russian one, is a text of the screen left in the other language.
#include "screen_tour.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace zorv {
namespace {

using namespace test;

// Texts the screens show the same in both languages: the sign-in texts given once for both
// languages, the program's names, the language names each in its own language, units, keys and
// the fixed texts given once (a tab's "Tab ", the drawer's "ID: ").
const QStringList& sameInBothLanguages()
{
    static const QStringList same = {QStringLiteral("Telefon raqamingizni kiriting"),
        QStringLiteral("Tasdiqlash kodi"), QStringLiteral("Maxfiy so‘zni kiriting"),
        QStringLiteral("Kiriting"), QStringLiteral("Developer"), QStringLiteral("Stage"),
        QStringLiteral("Sotuv jarayonini boshqarish va hisobot dasturi"), QStringLiteral("Tovren"),
        QStringLiteral("POS"), QStringLiteral("Русский"), QStringLiteral("O'zbek"),
        QStringLiteral("UZS"), QStringLiteral("Onlayn"), QStringLiteral("Oflayn"),
        QStringLiteral("Ндс"), QStringLiteral("X - "), QStringLiteral("Z - "),
        QStringLiteral("(F5)"), QStringLiteral("Tab "), QStringLiteral("ID: "),
        QStringLiteral("semanticsHint")};
    return same;
}

// What is left of a text once the records, the program's own queue names and the texts the
// same in both languages are taken out.
QString ownText(QString text, const QStringList& sameHere)
{
    for (const QString& record : tourRecordTexts()) {
        text.remove(record);
    }
    for (const QString& same : sameHere + sameInBothLanguages()) {
        text.remove(same);
    }
    static const QRegularExpression zorv(QStringLiteral("Zorv\\w*"));
    text.remove(zorv);
    // A keypad's clear key is the letter C in both languages.
    return text.trimmed() == QStringLiteral("C") ? QString() : text;
}

bool isCyrillic(QChar c)
{
    return c.script() == QChar::Script_Cyrillic;
}
bool isLatin(QChar c)
{
    return c.isLetter() && c.script() == QChar::Script_Latin;
}

void expectInLanguage(
    TourStage& t, int language, const QStringList& sameHere, const std::string& when)
{
    const bool uz = language == kUzbek;
    int seen = 0;
    for (const auto& [text, at] : textsOnScreen(t)) {
        const QString own = ownText(text, sameHere);
        ++seen;
        const bool other = std::any_of(
            own.cbegin(), own.cend(), [&](QChar c) { return uz ? isCyrillic(c) : isLatin(c); });
        EXPECT_FALSE(other) << "\"" << text.toStdString() << "\" stays in "
                            << (uz ? "Russian" : "Uzbek") << " " << when << " (" << at.toStdString()
                            << ")";
    }
    EXPECT_GT(seen, 0) << "the walk reached the screen";
}

class EveryScreen : public ::testing::TestWithParam<TourStop> { };

// The screen opened in Uzbek, then the language changed to Russian and back while it stays.
TEST_P(EveryScreen, EveryNameAndTextFollowsAChangeOfLanguage)
{
    TourStage t(kUzbek);
    GetParam().open(t);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    t.till.settle();
    QWidget* shown = t.top();
    ASSERT_NE(shown, nullptr);
    expectInLanguage(t, kUzbek, GetParam().sameInBoth, "as opened");
    for (const int language : {kRussian, kUzbek}) {
        LanguageProvider::instance()->changeLanguage(language);
        t.till.settle();
        ASSERT_EQ(t.top(), shown) << "the screen stays through the change";
        const std::string when
            = language == kRussian ? "after a change to Russian" : "after a change back to Uzbek";
        expectInLanguage(t, language, GetParam().sameInBoth, when);
        saveToGallery(t.till.window().grab().toImage(),
            QStringLiteral("tour_%1_%2")
                .arg(QString::fromLatin1(GetParam().name), languageName(language)));
    }
}

INSTANTIATE_TEST_SUITE_P(Tour, EveryScreen, ::testing::ValuesIn(tourStops()), tourStopName);

} // namespace
} // namespace zorv

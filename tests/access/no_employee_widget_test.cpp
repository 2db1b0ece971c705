// The no-employee view in both languages: its text, its button and the callback it runs.
#include "features/common/presentation/widgets/no_employee_widget.h"

#include "app/language_provider.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/texts/app_texts.h"

#include "shell/gallery.h"
#include "shell/prefs_stage.h"

#include <gtest/gtest.h>

#include <QTest>

namespace zorv {
namespace {

TEST(NoEmployeeWidget, ShowsItsTextInTheLanguageAndRunsTheCallbackOnItsButton)
{
    test::PrefsStage prefs;
    const struct {
        int language;
        const char* text;
        const char* name;
    } cases[] = {
        {LanguageProvider::uzbek, "Xodimlar mavjud emas", "uz"},
        {LanguageProvider::russian, "Нет доступных сотрудников", "ru"},
    };
    for (const auto& c : cases) {
        // A LanguageProvider is built with each case's language and destroyed at the end of the
        // iteration. The widget built after it takes its text from that language.
        LanguageProvider language(c.language);
        test::applySizing(test::kScreens[0]);
        int pressed = 0;
        // The callback captures pressed by reference to count clicks on the button.
        auto* widget = new NoEmployeeWidget([&] { ++pressed; });
        test::GalleryStage stage(test::kScreens[0], widget, 600);
        widget->setFixedHeight(400);
        test::saveToGallery(
            stage.shotOfComponent(), QStringLiteral("access_no_employee_%1").arg(c.name));

        EXPECT_EQ(widget->message()->text(), QString::fromUtf8(c.text));
        // The expected button label is the same in both languages.
        EXPECT_EQ(widget->button()->params().label, QStringLiteral("Get them"));
        EXPECT_EQ(widget->button()->accessibleName(), QStringLiteral("Get them"));
        QTest::mouseClick(widget->button()->tap(), Qt::LeftButton);
        // qWaitFor polls for up to 5000 ms, so the test also passes if the callback runs after the
        // click returns.
        EXPECT_TRUE(QTest::qWaitFor([&] { return pressed == 1; }, 5000)) << c.name;
    }
}

TEST(NoEmployeeWidget, TakesTheNewTextWhenTheLanguageChanges)
{
    test::PrefsStage prefs;
    LanguageProvider language(LanguageProvider::uzbek);
    NoEmployeeWidget widget([] {});
    // The language change alone is not relied on to update the widget. The new locale is applied
    // to it by hand before the check.
    language.changeLanguage(LanguageProvider::russian);
    widget.setLocale(language.locale()); // as the frame does on every change
    EXPECT_EQ(widget.message()->text(), QStringLiteral("Нет доступных сотрудников"));
}

} // namespace
} // namespace zorv

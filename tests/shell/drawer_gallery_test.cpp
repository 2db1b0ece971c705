// Pictures of the open drawer and of the feedback dialog, in both languages and at both
// window sizes; the drawer's share of the window checked on the picture.
#include "features/common/presentation/widgets/drawer/app_drawer.h"
#include "features/common/presentation/widgets/feed_back_dialog/feed_back_dialog_widget.h"
#include "l10n/app_localizations.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include "navigator_stage.h"
#include "prefs_stage.h"
#include "shell/languages.h"

#include <gtest/gtest.h>

#include <QTextDocument>

namespace zorv {
namespace {

using test::Awaited;
using test::NavigatorStage;
using test::ScreenSize;

using test::kRu;
using test::kUz;

// Pairs a language's texts with drawer items whose titles are written here in that language, not
// read from the texts.
struct DrawerLanguage {
    const char* name;
    const AppLocalizations* texts;
    std::vector<DrawerItem> items;
};

// Builds the same seven kinds of items for Uzbek and Russian. Each entry has a tap callback that
// does nothing and an icon path of the form ":/assets/icons/<name>.svg".
std::vector<DrawerLanguage> languages()
{
    auto entry = [](DrawerItemEnum kind, const char* title, const char* icon) {
        return DrawerItem {kind, [](DrawerItemEnum) {}, QString::fromUtf8(title),
            QStringLiteral(":/assets/icons/%1.svg").arg(QLatin1String(icon))};
    };
    using K = DrawerItemEnum;
    return {{"uz", &kUz,
                {entry(K::notifications, "Bildirishnomalar", "notification"),
                    entry(K::settings, "Sozlamalar", "setting"), entry(K::update, "Update", "sync"),
                    entry(K::finance, "Moliya", "finance"), entry(K::checks, "Cheklar", "receipt"),
                    entry(K::feedback, "Izoh jo'natish", "feedback"),
                    entry(K::about, "Dastur haqida", "info_circle")}},
        {"ru", &kRu,
            {entry(K::notifications, "Уведомления", "notification"),
                entry(K::settings, "Настройки", "setting"), entry(K::update, "Обновить", "sync"),
                entry(K::finance, "Финансы", "finance"), entry(K::checks, "Чеки", "receipt"),
                entry(K::feedback, "Обратная связь", "feedback"),
                entry(K::about, "О программе", "info_circle")}}};
}

// The fixture's PrefsStage lives for the whole test, so the values stored in it hold across both
// languages and both pictures.
class DrawerGallery : public ::testing::TestWithParam<ScreenSize> {
protected:
    void TearDown() override { setCurrentLocalizations(nullptr); }
    test::PrefsStage prefs;
};

TEST_P(DrawerGallery, DrawerAndFeedbackDialog)
{
    const ScreenSize screen = GetParam();
    // These names are stored once, before any stage is made, so every picture in both languages
    // sees the same values.
    Pref::setString(PrefKeys::current_cashier_name, "Dilnoza Karimova");
    Pref::setString(PrefKeys::organizationLegalName, "OOO Zorv Savdo");
    Pref::setString(PrefKeys::cashBoxName, "Kassa 1");
    for (const DrawerLanguage& language : languages()) {
        setCurrentLocalizations(language.texts);
        {
            NavigatorStage stage(screen);
            Awaited opened;
            opened.start(AppNavigation::openEndDrawer(new AppDrawer(language.items)));
            stage.settle();
            const QImage shot = stage.window().grab().toImage();
            test::saveToGallery(shot,
                QStringLiteral("drawer_%1_%2").arg(QLatin1String(language.name), screen.name()));
            // Near the foot, the white panel runs from 72 % of the width to the right edge.
            const int y = screen.height - 10;
            // For a 1280-wide window this is lround(921.6) = 922. The pixel 2 px right of it and
            // the one 2 px from the right edge must be opaque white, while the one 3 px left of it
            // must not be.
            const int start = static_cast<int>(std::lround(screen.width * 0.72));
            EXPECT_EQ(test::pixelAt(shot, {start + 2.0, double(y)}).rgba(), 0xFFFFFFFFu);
            EXPECT_EQ(test::pixelAt(shot, {screen.width - 2.0, double(y)}).rgba(), 0xFFFFFFFFu);
            EXPECT_NE(test::pixelAt(shot, {start - 3.0, double(y)}).rgba(), 0xFFFFFFFFu)
                << "the barrier left of the drawer";
        }
        {
            NavigatorStage stage(screen);
            // The feedback dialog is given an empty QTextDocument as its controller.
            QTextDocument controller;
            Awaited shown;
            shown.start(AppNavigation::showPlainDialog(new FeedBackDialogWidget(&controller)));
            stage.settle();
            test::saveToGallery(stage.window().grab().toImage(),
                QStringLiteral("feedback_dialog_%1_%2")
                    .arg(QLatin1String(language.name), screen.name()));
        }
    }
}

// Runs once for each screen in kScreens, with the test named after the screen's name().
INSTANTIATE_TEST_SUITE_P(Screens, DrawerGallery, ::testing::ValuesIn(test::kScreens),
    [](const auto& info) { return info.param.name().toStdString(); });

} // namespace
} // namespace zorv

// Pictures of the standard dialogs over the dimmed screen, in both languages and at both
// window sizes, with the barrier's darkening and the card's share of the window checked.
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/common/presentation/widgets/yes_no_dialog/yes_no_dialog.h"
#include "l10n/app_localizations.h"
#include "l10n/storage_error_text.h"
#include "l10n/texts/sell.h"

#include "navigator_stage.h"
#include "shell/languages.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <functional>
#include <system_error>

namespace zorv {
namespace {

using test::Awaited;
using test::NavigatorStage;
using test::ScreenSize;

struct Language {
    const char* name;
    const AppLocalizations* texts;
};

using test::kRu;
using test::kUz;
const Language kLanguages[] = {{"uz", &kUz}, {"ru", &kRu}};

struct DialogExhibit {
    const char* name;
    std::function<QWidget*()> make;
};

const DialogExhibit kDialogs[] = {
    {"info_dialog",
        [] {
            return new AppInfoDialog(AppLocalizations::text(
                QStringLiteral("Printer topilmadi. Sozlamalarda printerni tanlang"),
                QStringLiteral("Принтер не найден. Выберите принтер в настройках")));
        }},
    {"yes_no_dialog",
        [] { return new YesNoDialog(AppLocalizations::of()->sure_to_remove_tab(), [] {}); }},
    // The longest message a full disk brings, with its cause.
    {"full_disk_dialog",
        [] {
            const std::system_error full(
                std::make_error_code(std::errc::no_space_on_device), "write");
            return new AppInfoDialog(
                localized(texts::kBasketsNotSavedOnlyOnScreen) + storageErrorText(full));
        }},
};

// Whether every text of the dialog has the height its lines need at its width.
bool everyTextShownWhole(QWidget* dialog)
{
    for (auto* label : dialog->findChildren<QLabel*>()) {
        if (label->isVisible() && label->wordWrap()
            && label->height() < label->heightForWidth(label->width())) {
            return false;
        }
    }
    for (auto* text : dialog->findChildren<AppBaseText*>()) {
        if (text->isVisible() && text->hasHeightForWidth()
            && text->height() < text->heightForWidth(text->width())) {
            return false;
        }
    }
    return true;
}

// The run of white card pixels across the middle row of the picture.
int cardWidthAt(const QImage& shot, int y)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < shot.width(); ++x) {
        if (shot.pixelColor(x, y) == QColor(Qt::white)) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

class DialogsGallery : public ::testing::TestWithParam<ScreenSize> {
protected:
    void TearDown() override { setCurrentLocalizations(nullptr); }
};

TEST_P(DialogsGallery, DialogsSitCentredOnTheDarkenedScreen)
{
    const ScreenSize screen = GetParam();
    for (const Language& language : kLanguages) {
        setCurrentLocalizations(language.texts);
        for (const DialogExhibit& exhibit : kDialogs) {
            NavigatorStage stage(screen);
            QWidget* dialog = exhibit.make();
            Awaited shown;
            shown.start(appShowDialog(dialog));
            stage.settle();
            const QImage shot = stage.window().grab().toImage();
            test::saveToGallery(shot,
                QStringLiteral("dialogs_%1_%2_%3")
                    .arg(QLatin1String(exhibit.name), QLatin1String(language.name), screen.name()));

            // The page (0xF7F7F8) under black at 71 %: each channel at 29 %.
            const QColor barrier = test::pixelAt(shot, {5, 5});
            EXPECT_NEAR(barrier.red(), 0xF7 * 0.29, 2) << exhibit.name;
            EXPECT_NEAR(barrier.green(), 0xF7 * 0.29, 2);
            EXPECT_NEAR(barrier.blue(), 0xF8 * 0.29, 2);

            const QRect card = dialog->geometry();
            EXPECT_NEAR(card.width(), 0.4 * screen.width, 1) << exhibit.name;
            EXPECT_NEAR(card.center().x(), screen.width / 2.0, 1);
            EXPECT_NEAR(card.center().y(), screen.height / 2.0, 1);
            // On the picture too: the card's white spans 40 % of the window below the circle
            // (left of the message's first line, the card is white edge to edge).
            const int y = card.top() + 20;
            EXPECT_NEAR(cardWidthAt(shot, y), 0.4 * screen.width, 2) << exhibit.name;
            EXPECT_TRUE(everyTextShownWhole(dialog)) << exhibit.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DialogsGallery, ::testing::ValuesIn(test::kScreens),
    [](const auto& info) { return info.param.name().toStdString(); });

} // namespace
} // namespace zorv
